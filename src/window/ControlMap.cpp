#include "window/ControlMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "window/FaceButton.h"
#include "window/SaveDialog.h"
#include "window/SignalBars.h"
#include "window/SkyPlot.h"

namespace quelmar::window {
namespace {

using ui::Control;
using ui::ControlKind;

// A series is drawn by its chart's widget.
Control Holder(Control c) {
  if (c == Control::SkySeries) return Control::SkyChart;
  if (c == Control::SignalSeries) return Control::SignalChart;
  return c;
}

QObject* Find(const QObject& form, Control c) {
  const auto name = ui::ObjectName(Holder(c));
  return form.findChild<QObject*>(
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

bool IsChartOf(const QObject& object, Control c) {
  const Control chart = Holder(c);
  if (chart == Control::SkyChart) return qobject_cast<const SkyPlot*>(&object) != nullptr;
  if (chart == Control::SignalChart) return qobject_cast<const SignalBars*>(&object) != nullptr;
  return false;
}

bool HasKind(const QObject& object, Control c) {
  switch (ui::KindOf(c)) {
    case ControlKind::Panel:
    case ControlKind::Shape:
      return qobject_cast<const QFrame*>(&object) != nullptr;
    case ControlKind::Image:
    case ControlKind::Label:
      return qobject_cast<const QLabel*>(&object) != nullptr;
    case ControlKind::FaceButton:
      return qobject_cast<const FaceButton*>(&object) != nullptr;
    case ControlKind::PushButton:
      return qobject_cast<const QPushButton*>(&object) != nullptr;
    case ControlKind::ComboBox:
      return qobject_cast<const QComboBox*>(&object) != nullptr;
    case ControlKind::Edit:
      return qobject_cast<const QLineEdit*>(&object) != nullptr;
    case ControlKind::Memo:
      return qobject_cast<const QPlainTextEdit*>(&object) != nullptr;
    case ControlKind::CheckBox:
      return qobject_cast<const QCheckBox*>(&object) != nullptr;
    case ControlKind::RadioButton:
      return qobject_cast<const QRadioButton*>(&object) != nullptr;
    case ControlKind::Chart:
    case ControlKind::Series:
      return IsChartOf(object, c);
    case ControlKind::Timer:
      return qobject_cast<const QTimer*>(&object) != nullptr;
    case ControlKind::SaveDialog:
      return qobject_cast<const SaveDialog*>(&object) != nullptr;
  }
  return false;
}

}  // namespace

std::vector<std::string> ControlProblems(const QObject& form) {
  std::vector<std::string> problems;
  for (const ui::ControlInfo& info : ui::kControls) {
    const QObject* object = Find(form, info.control);
    if (object == nullptr) {
      problems.push_back(std::string(info.objectName) + ": missing");
    } else if (!HasKind(*object, info.control)) {
      problems.push_back(std::string(info.objectName) + ": a " + object->metaObject()->className() +
                         " is not of its kind");
    }
  }
  return problems;
}

ControlMap::ControlMap(QObject& form) {
  if (const auto problems = ControlProblems(form); !problems.empty()) {
    std::string list;
    for (const auto& problem : problems) list += "\n  " + problem;
    qFatal("The window does not hold the controls of the control list:%s", list.c_str());
  }
  for (const ui::ControlInfo& info : ui::kControls) {
    objects_[static_cast<std::size_t>(info.control)] = Find(form, info.control);
  }
}

}  // namespace quelmar::window
