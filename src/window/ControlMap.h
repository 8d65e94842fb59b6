#pragma once

#include <QObject>
#include <array>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace quelmar::window {

// What each named control is in the window, by the object names of the control list: a widget
// of the .ui file, or a component the window keeps as a child object (timers, the save dialog).
// A chart series is its chart's widget.
class ControlMap {
 public:
  // Looks up every control below `form`. A control that is missing or of the wrong kind is a
  // fault of the build, not of the run: it aborts with the list of what is wrong.
  explicit ControlMap(QObject& form);

  QObject& Object(ui::Control c) const { return *objects_[static_cast<std::size_t>(c)]; }

  // The control as a T, or nothing when it is not one.
  template <class T>
  T* As(ui::Control c) const {
    return qobject_cast<T*>(&Object(c));
  }

 private:
  std::array<QObject*, ui::kControls.size()> objects_{};
};

// The control below `window` as a T, looked up by its object name; nothing when it is not there
// or not a T. For the window's set-up before its ControlMap exists.
template <class T = QWidget>
T* FindControl(const QObject& window, ui::Control c) {
  const auto name = ui::ObjectName(c);
  return window.findChild<T*>(
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// What is missing or of the wrong kind below `form`, one line per control; empty when all is well.
std::vector<std::string> ControlProblems(const QObject& form);

}  // namespace quelmar::window
