// The standard error box: how an error that leaves a handler or a frame is shown.
#pragma once

#include <QString>

class QWidget;

// The application's title as the error box's caption: the executable's file
// name without its folder, cut at its first ".", first letter upper case and
// every letter after it lower case ("fizeau" gives "Fizeau").
QString ApplicationTitle(const QString& executablePath);

// The message as shown: a full stop is appended when the last character sorts
// after "." (so "failed" gets one, "failed." and "failed!" do not).
QString MessageWithFullStop(const QString& message);

// Shows the message in a modal box with the error icon, one OK button and the
// application's title as caption; returns when the user has dismissed it.
void ShowException(const QString& message, QWidget* parent = nullptr);
