/*
 * Maps a control and an event to the Program method that answers the pair, as a table fixed at
 * compile time. A row holds a pointer to a member function and no object, so whoever looks one up
 * must supply the Program to call it on. HandlerOf searches the same table that a caller can walk
 * row by row, so a new row serves both uses. The array takes its length from its initialiser, and
 * no count needs changing when a row is added.
 */
#pragma once

#include <array>
#include <optional>

#include "session/Program.h"
#include "ui/Control.h"

namespace quelmar::session {

// What a control reports that a handler answers.
enum class Event {
  // The title bar buttons are bound to MouseMove where the tabs are bound to MouseEnter, and only
  // the tabs have rows for MouseUp. Tick belongs to the three timers, while DropDown and
  // ContextAction have one row each.
  Click,
  MouseEnter,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseLeave,
  Tick,
  DropDown,
  ContextAction
};

// The handler type takes no arguments and returns nothing, so a method fits only if it reads what
// it needs from the controls and deals with its own failures. A row is called as
// (program.*binding.handler)().
struct Binding {
  ui::Control control;
  Event event;
  void (Program::*handler)();
};

// Every control's event and the handler that answers it: the window connects each row, the tests
// press controls through it. (The drag area's press, which carries its button, and the window's
// own start and end are bound beside it.)
inline constexpr std::array kBindings = {
    Binding{ui::Control::LinkButton, Event::Click, &Program::LinkButtonClick},
    Binding{ui::Control::HotRestartButton, Event::Click, &Program::HotRestartClick},
    Binding{ui::Control::WarmRestartButton, Event::Click, &Program::WarmRestartClick},
    Binding{ui::Control::ColdRestartButton, Event::Click, &Program::ColdRestartClick},
    Binding{ui::Control::DefaultOutputButton, Event::Click, &Program::DefaultOutputClick},
    Binding{ui::Control::QueryOutputButton, Event::Click, &Program::QueryOutputClick},
    Binding{ui::Control::ConfirmOutputButton, Event::Click, &Program::ConfirmOutputClick},
    Binding{ui::Control::QueryFixRateButton, Event::Click, &Program::QueryFixRateClick},
    Binding{ui::Control::SetFixRateButton, Event::Click, &Program::SetFixRateClick},
    Binding{ui::Control::QueryDgpsButton, Event::Click, &Program::QueryDgpsClick},
    Binding{ui::Control::SetDgpsButton, Event::Click, &Program::SetDgpsClick},
    Binding{ui::Control::QueryFirmwareButton, Event::Click, &Program::QueryFirmwareClick},
    Binding{ui::Control::StartLogButton, Event::Click, &Program::StartLogClick},
    Binding{ui::Control::StopLogButton, Event::Click, &Program::StopLogClick},
    Binding{ui::Control::QueryEpoButton, Event::Click, &Program::QueryEpoClick},
    Binding{ui::Control::UpdateEpoButton, Event::Click, &Program::UpdateEpoClick},
    Binding{ui::Control::EraseEpoButton, Event::Click, &Program::EraseEpoClick},
    Binding{ui::Control::PortBox, Event::DropDown, &Program::PortBoxDropDown},
    Binding{ui::Control::LoadTimer, Event::Tick, &Program::LoadTimerTick},
    Binding{ui::Control::LoadPercent, Event::ContextAction, &Program::LoadPercentContextAction},
    Binding{ui::Control::QueryTimer, Event::Tick, &Program::QueryTimerTick},
    Binding{ui::Control::FixTimeTimer, Event::Tick, &Program::FixTimeTimerTick},
    Binding{ui::Control::CloseButton, Event::Click, &Program::CloseButtonClick},
    Binding{ui::Control::CloseButton, Event::MouseMove, &Program::CloseButtonMouseMove},
    Binding{ui::Control::CloseButton, Event::MouseDown, &Program::CloseButtonMouseDown},
    Binding{ui::Control::CloseButton, Event::MouseLeave, &Program::CloseButtonMouseLeave},
    Binding{ui::Control::MinimiseButton, Event::Click, &Program::MinimiseButtonClick},
    Binding{ui::Control::MinimiseButton, Event::MouseMove, &Program::MinimiseButtonMouseMove},
    Binding{ui::Control::MinimiseButton, Event::MouseDown, &Program::MinimiseButtonMouseDown},
    Binding{ui::Control::MinimiseButton, Event::MouseLeave, &Program::MinimiseButtonMouseLeave},
    Binding{ui::Control::StatusTab, Event::Click, &Program::StatusTabClick},
    Binding{ui::Control::StatusTab, Event::MouseEnter, &Program::StatusTabMouseEnter},
    Binding{ui::Control::StatusTab, Event::MouseLeave, &Program::StatusTabMouseLeave},
    Binding{ui::Control::StatusTab, Event::MouseDown, &Program::StatusTabMouseDown},
    Binding{ui::Control::StatusTab, Event::MouseUp, &Program::StatusTabMouseUp},
    Binding{ui::Control::SetupTab, Event::Click, &Program::SetupTabClick},
    Binding{ui::Control::SetupTab, Event::MouseEnter, &Program::SetupTabMouseEnter},
    Binding{ui::Control::SetupTab, Event::MouseLeave, &Program::SetupTabMouseLeave},
    Binding{ui::Control::SetupTab, Event::MouseDown, &Program::SetupTabMouseDown},
    Binding{ui::Control::SetupTab, Event::MouseUp, &Program::SetupTabMouseUp},
};

// The handler bound to the control's event; nothing when none is.
constexpr std::optional<void (Program::*)()> HandlerOf(ui::Control control, Event event) {
  // The first matching row wins, so a second row for the same pair would never be returned from
  // here; at present each pair occurs once. For CloseButton with MouseDown, the Click and
  // MouseMove rows match the control but not the event, and the third CloseButton row gives
  // CloseButtonMouseDown.
  for (const Binding& binding : kBindings)
    if (binding.control == control && binding.event == event) return binding.handler;
  // CloseButton with MouseUp ends here, for example. Callers must test the result before calling
  // through it.
  return std::nullopt;
}

}  // namespace quelmar::session
