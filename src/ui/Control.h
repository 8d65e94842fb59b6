#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quelmar::ui {

enum class ControlKind {
  Panel,
  Image,
  Label,
  FaceButton,
  PushButton,
  ComboBox,
  Edit,
  Memo,
  CheckBox,
  RadioButton,
  Chart,
  Series,
  Timer,
  SaveDialog,
  Shape,
};

enum class Control {
#define QUELMAR_CONTROL(role, name, kind) role,
#include "ui/Controls.def"
#undef QUELMAR_CONTROL
};

struct ControlInfo {
  Control control;
  std::string_view objectName;
  ControlKind kind;
};

inline constexpr std::array kControls = {
#define QUELMAR_CONTROL(role, name, kind) ControlInfo{Control::role, #name, ControlKind::kind},
#include "ui/Controls.def"
#undef QUELMAR_CONTROL
};

constexpr const ControlInfo& Info(Control c) {
  return kControls[static_cast<std::size_t>(c)];
}
constexpr std::string_view ObjectName(Control c) {
  return Info(c).objectName;
}
constexpr ControlKind KindOf(Control c) {
  return Info(c).kind;
}

std::optional<Control> ControlByName(std::string_view objectName);

enum class Face {
#define QUELMAR_FACE(name) name,
#include "ui/Faces.def"
#undef QUELMAR_FACE
};

inline constexpr std::array<std::string_view, 12> kFaceNames = {
#define QUELMAR_FACE(name) #name,
#include "ui/Faces.def"
#undef QUELMAR_FACE
};

constexpr std::string_view FaceName(Face f) {
  return kFaceNames[static_cast<std::size_t>(f)];
}

}  // namespace quelmar::ui
