/*
 * Starts Qt's GUI layer for drawing without a window and filters its messages. TQuietQt installs
 * PassOnlyErrors and puts the earlier handler back when it ends, so nested objects must end in
 * reverse order of their making.
 */
#include "gui_application.h"

#include <cstdio>

namespace {

QtMessageHandler PreviousMessageHandler = nullptr;

void PassOnlyErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) {
    return;
  }
  if (PreviousMessageHandler != nullptr) {
    PreviousMessageHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
}

} // namespace

std::unique_ptr<QGuiApplication> StartGuiApplication() {
  if (QGuiApplication::instance() != nullptr) {
    return nullptr;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
  // and outlast this call.
  static int argc = 1;
  static char name[] = "fizeau-trace";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

TQuietQt::TQuietQt() : Previous(qInstallMessageHandler(PassOnlyErrors)) {
  // Inside another TQuietQt the handler it passes errors on to stays.
  if (Previous != PassOnlyErrors) {
    PreviousMessageHandler = Previous;
  }
}

TQuietQt::~TQuietQt() { qInstallMessageHandler(Previous); }
