#include "ui/Control.h"

namespace quelmar::ui {

std::optional<Control> ControlByName(std::string_view objectName) {
  for (const auto& info : kControls) {
    if (info.objectName == objectName) return info.control;
  }
  return std::nullopt;
}

}  // namespace quelmar::ui
