// The Qt GUI layer that fizeau-trace's pictures with text need (fonts and
// painting), started without a display, and quiet on stderr but for errors.
// Qt builds only.
#pragma once

#include <QGuiApplication>
#include <QtGlobal>
#include <memory>

// Starts the Qt GUI layer unless one runs (then returns null). A picture
// needs no display, so without a platform chosen it uses the offscreen one.
std::unique_ptr<QGuiApplication> StartGuiApplication();

// While it lives, Qt's own notes (no runtime directory set, and the like)
// stay off the tool's stderr; its errors still pass. Make it before Qt
// starts and let it end after Qt has shut down.
class TQuietQt {
public:
  TQuietQt();
  ~TQuietQt();
  TQuietQt(const TQuietQt&) = delete;
  TQuietQt& operator=(const TQuietQt&) = delete;

private:
  QtMessageHandler Previous;
};
