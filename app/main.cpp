// Program entry: the application, the window, the animation inside the
// window's creation handler, and the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include "main_window.h"

namespace {

// Qt aborts with a long message when it finds no display; say it in one line.
// Only X11 and Wayland systems name their display in the environment: on
// Windows and macOS the window always has a screen to open on.
bool HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

constexpr char Help[] =
    "usage: fizeau [--help | --version]\n"
    "\n"
    "Fizeau animates, frame by frame, how light crosses a ring of moving water\n"
    "molecules: the Fizeau experiment and Fresnel drag at the level of single\n"
    "molecules. Its one window shows two views, water flowing left above and\n"
    "right below, and three inputs: the number of water molecules, the speed of\n"
    "the whole apparatus and the speed of the water, both in percent of the\n"
    "speed of light.\n"
    "\n"
    "It takes no other options: any other argument is ignored. The same model\n"
    "without a window, printing its numbers: fizeau-trace (see fizeau-trace --help).\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// Whether one of the arguments is exactly `option`.
bool HasArgument(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) == 0) {
      return true;
    }
  }
  return false;
}

// The application icon in every size the package installs (built in as
// resources), for the window's frame and the task bar.
QIcon ApplicationIcon() {
  QIcon icon;
  QDirIterator file(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
  while (file.hasNext()) {
    icon.addFile(file.next());
  }
  return icon;
}

} // namespace

int main(int argc, char** argv) {
  // The only arguments the program reads; they open no window.
  if (HasArgument(argc, argv, "--help")) {
    std::fputs(Help, stdout);
    return 0;
  }
  if (HasArgument(argc, argv, "--version")) {
    std::printf("fizeau %s\n", FIZEAU_VERSION);
    return 0;
  }
  if (!HasDisplay()) {
    std::fprintf(stderr, "fizeau: no display to open the window on (DISPLAY is not set); "
                         "without a screen, run it under Xvfb (apt-get install xvfb xauth): xvfb-run -a %s\n",
                 argc > 0 ? argv[0] : "fizeau");
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setWindowIcon(ApplicationIcon());
  // Lets the desktop match the window to the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.fizeau.Fizeau"));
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
