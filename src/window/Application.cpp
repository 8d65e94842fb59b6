#include "window/Application.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace quelmar::window {

// No application display name is set: Qt would append it to the title of every window it
// shows, and each box has a title of its own. The main window's title is the application title.
void PrepareApplication() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
    QApplication::setPalette(fusion->standardPalette());
  }
}

}  // namespace quelmar::window
