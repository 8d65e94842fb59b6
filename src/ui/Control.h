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

// How a user meets a control (see Controls.def).
enum class ControlUse {
  Shown,    // read, never focused
  Focus,    // takes the focus, in the list's order
  Command,  // takes the focus; enabled only while the link is on
};

// Descriptions that several controls share ("%1": the caption's text).
inline constexpr const char* kRateHelp = "0 turns the sentence off, n sends it every n-th fix";
inline constexpr const char* kIndicatorHelp = "Ticked while the receiver outputs %1";

// A control without a name of its own is shown, and named by its text if anything.
#define QUELMAR_CONTROL(role, object, kind) \
  QUELMAR_NAMED_CONTROL(role, object, kind, Shown, nullptr, nullptr, nullptr)

enum class Control {
#define QUELMAR_NAMED_CONTROL(role, object, kind, use, name, caption, description) role,
#include "ui/Controls.def"
#undef QUELMAR_NAMED_CONTROL
};

struct ControlInfo {
  Control control;
  std::string_view objectName;
  ControlKind kind;
  ControlUse use;
  const char* name;         // its accessible name, or none
  const char* caption;      // the object name of the label that captions it on screen, or none
  const char* description;  // its accessible description, or none
};

inline constexpr std::array kControls = {
#define QUELMAR_NAMED_CONTROL(role, object, kind, use, name, caption, description) \
  ControlInfo{Control::role, #object, ControlKind::kind, ControlUse::use,          \
              name,          caption, description},
#include "ui/Controls.def"
#undef QUELMAR_NAMED_CONTROL
};

#undef QUELMAR_CONTROL

constexpr const ControlInfo& Info(Control c) {
  return kControls[static_cast<std::size_t>(c)];
}
constexpr std::string_view ObjectName(Control c) {
  return Info(c).objectName;
}
constexpr ControlKind KindOf(Control c) {
  return Info(c).kind;
}
constexpr ControlUse UseOf(Control c) {
  return Info(c).use;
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
