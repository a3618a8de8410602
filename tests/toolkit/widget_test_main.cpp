// Entry point of the widget tests: a QApplication on the offscreen platform
// (unless another one is asked for) with the C locale, so that the decimal
// separator is "." whatever the machine's settings.
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
