#include "window/AccessibleNames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <utility>

#include "window/ControlMap.h"
#include "window/SignalBars.h"
#include "window/SkyPlot.h"

namespace quelmar::window {
namespace {

QString Latin1(const char* text) {
  return QString::fromLatin1(text);
}

// The parts of a combo box a screen reader also visits: its text field and its pop-up list.
void NameParts(QWidget& control, const QString& name) {
  if (auto* box = qobject_cast<QComboBox*>(&control)) {
    if (QLineEdit* edit = box->lineEdit()) edit->setAccessibleName(name);
    box->view()->setAccessibleName(name);
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&control)) {
    memo->verticalScrollBar()->setAccessibleName(name + QLatin1String(", vertical scroll"));
    memo->horizontalScrollBar()->setAccessibleName(name + QLatin1String(", horizontal scroll"));
  }
}

void Name(QWidget& window, const ui::ControlInfo& naming) {
  if (naming.name == nullptr && naming.caption == nullptr && naming.description == nullptr) return;
  auto* control = FindControl(window, naming.control);
  if (control == nullptr) return;
  auto* caption =
      naming.caption != nullptr ? window.findChild<QLabel*>(Latin1(naming.caption)) : nullptr;
  if (caption != nullptr && caption->buddy() == nullptr) caption->setBuddy(control);
  const auto withCaption = [caption](const char* text) {
    QString filled = Latin1(text);
    if (caption != nullptr && filled.contains(QLatin1String("%1")))
      filled = filled.arg(caption->text());
    return filled;
  };
  if (naming.name != nullptr) control->setAccessibleName(withCaption(naming.name));
  if (naming.description != nullptr)
    control->setAccessibleDescription(withCaption(naming.description));
  NameParts(*control, control->accessibleName());
}

// A chart is a chart to assistive technology, not an anonymous pane.
QAccessibleInterface* ChartInterface(const QString& className, QObject* object) {
  const bool chart = className == QLatin1String(SkyPlot::staticMetaObject.className()) ||
                     className == QLatin1String(SignalBars::staticMetaObject.className());
  if (!chart || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
}

}  // namespace

void NameControls(QWidget& window) {
  static bool chartsKnown = false;
  if (!std::exchange(chartsKnown, true)) QAccessible::installFactory(ChartInterface);
  for (const ui::ControlInfo& naming : ui::kControls) Name(window, naming);
}

}  // namespace quelmar::window
