// Program entry: the application, the window, the animation inside the
// window's creation handler, and the end.
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "main_window.h"

namespace {

// Qt aborts with a long message when it finds no display; say it in one line.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "fizeau: no display to open the window on (DISPLAY is not set); "
                         "without a screen, run it under Xvfb (apt-get install xvfb xauth): xvfb-run -a %s\n",
                 argc > 0 ? argv[0] : "fizeau");
    return 1;
  }
  QApplication application(argc, argv);
  // The loop runs inside the window's creation handler, before the event
  // loop starts; the program decides itself when it ends.
  QApplication::setQuitOnLastWindowClosed(false);

  TForm1 window;
  Form1 = &window;
  if (window.FormCreate()) {
    // Stopped by an error: the window stays, without frames, until it is closed.
    return QApplication::exec();
  }
  return 0;
}
