#include "error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString ApplicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
    name.truncate(dot);
  }
  if (name.isEmpty()) {
    return name;
  }
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString MessageWithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back() > u'.') {
    return message + u'.';
  }
  return message;
}

void ShowException(const QString& message, QWidget* parent) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                  MessageWithFullStop(message), QMessageBox::Ok, parent);
  box.exec();
}
