#include "window/Application.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

namespace quelmar::window {

// No application display name is set: Qt would append it to the title of every window it
// shows, and each box has a title of its own. The main window's title is the application title.
void PrepareApplication() {
  // Qt's own file dialog stores its folder history with QSettings, in "QtProject.conf" of the
  // user's configuration folder. The program keeps no configuration file: user-scope settings
  // lead where no file can be made, so the dialog remembers only for the session.
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
  // Names the installed desktop entry, from which a Wayland compositor takes the icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral("quelmar"));
}

char UserDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1() : '.';
}

}  // namespace quelmar::window
