#pragma once

#include <array>
#include <optional>

#include "session/Program.h"
#include "ui/Control.h"

namespace quelmar::session {

// What a control reports that a handler answers.
enum class Event { Click, MouseEnter, MouseMove, MouseDown, MouseUp, MouseLeave, Tick, DropDown };

struct Binding {
  ui::Control control;
  Event event;
  void (Program::*handler)();
};

// Every control's event and the handler that answers it: the window connects each row, the tests
// press controls through it. (The drag area's press, which carries its button, and the window's
// own start and end are bound beside it.)
inline constexpr std::array kBindings = {
    Binding{ui::Control::LinkButton, Event::Click, &Program::Button1Click},
    Binding{ui::Control::HotRestartButton, Event::Click, &Program::hotClick},
    Binding{ui::Control::WarmRestartButton, Event::Click, &Program::warmClick},
    Binding{ui::Control::ColdRestartButton, Event::Click, &Program::coldClick},
    Binding{ui::Control::DefaultOutputButton, Event::Click, &Program::btDefaultClick},
    Binding{ui::Control::QueryOutputButton, Event::Click, &Program::btNAQueryClick},
    Binding{ui::Control::ConfirmOutputButton, Event::Click, &Program::btConfirmClick},
    Binding{ui::Control::QueryFixRateButton, Event::Click, &Program::btFixQueryClick},
    Binding{ui::Control::SetFixRateButton, Event::Click, &Program::btFixSetClick},
    Binding{ui::Control::QueryDgpsButton, Event::Click, &Program::btDGQueryClick},
    Binding{ui::Control::SetDgpsButton, Event::Click, &Program::btDGPSSetClick},
    Binding{ui::Control::QueryFirmwareButton, Event::Click, &Program::btVerQueryClick},
    Binding{ui::Control::StartLogButton, Event::Click, &Program::StartLogClick},
    Binding{ui::Control::StopLogButton, Event::Click, &Program::StopLogClick},
    Binding{ui::Control::QueryEpoButton, Event::Click, &Program::Button2Click},
    Binding{ui::Control::UpdateEpoButton, Event::Click, &Program::Button3Click},
    Binding{ui::Control::EraseEpoButton, Event::Click, &Program::Button4Click},
    Binding{ui::Control::PortBox, Event::DropDown, &Program::ComboBox1DropDown},
    Binding{ui::Control::LoadTimer, Event::Tick, &Program::Timer1Timer},
    Binding{ui::Control::QueryTimer, Event::Tick, &Program::Timer2Timer},
    Binding{ui::Control::FixTimeTimer, Event::Tick, &Program::Timer3Timer},
    Binding{ui::Control::CloseButton, Event::Click, &Program::bsSkinSpeedButton1Click},
    Binding{ui::Control::CloseButton, Event::MouseMove, &Program::bsSkinSpeedButton1MouseMove},
    Binding{ui::Control::CloseButton, Event::MouseDown, &Program::bsSkinSpeedButton1MouseDown},
    Binding{ui::Control::CloseButton, Event::MouseLeave, &Program::bsSkinSpeedButton1MouseLeave},
    Binding{ui::Control::MinimiseButton, Event::Click, &Program::bsSkinSpeedButton2Click},
    Binding{ui::Control::MinimiseButton, Event::MouseMove, &Program::bsSkinSpeedButton2MouseMove},
    Binding{ui::Control::MinimiseButton, Event::MouseDown, &Program::bsSkinSpeedButton2MouseDown},
    Binding{ui::Control::MinimiseButton, Event::MouseLeave, &Program::bsSkinSpeedButton2MouseLeave},
    Binding{ui::Control::StatusTab, Event::Click, &Program::bsSkinSpeedButton3Click},
    Binding{ui::Control::StatusTab, Event::MouseEnter, &Program::bsSkinSpeedButton3MouseEnter},
    Binding{ui::Control::StatusTab, Event::MouseLeave, &Program::bsSkinSpeedButton3MouseLeave},
    Binding{ui::Control::StatusTab, Event::MouseDown, &Program::bsSkinSpeedButton3MouseDown},
    Binding{ui::Control::StatusTab, Event::MouseUp, &Program::bsSkinSpeedButton3MouseUp},
    Binding{ui::Control::SetupTab, Event::Click, &Program::bsSkinSpeedButton4Click},
    Binding{ui::Control::SetupTab, Event::MouseEnter, &Program::bsSkinSpeedButton4MouseEnter},
    Binding{ui::Control::SetupTab, Event::MouseLeave, &Program::bsSkinSpeedButton4MouseLeave},
    Binding{ui::Control::SetupTab, Event::MouseDown, &Program::bsSkinSpeedButton4MouseDown},
    Binding{ui::Control::SetupTab, Event::MouseUp, &Program::bsSkinSpeedButton4MouseUp},
};

// The handler bound to the control's event; nothing when none is.
constexpr std::optional<void (Program::*)()> HandlerOf(ui::Control control, Event event) {
  for (const Binding& binding : kBindings)
    if (binding.control == control && binding.event == event) return binding.handler;
  return std::nullopt;
}

}  // namespace quelmar::session
