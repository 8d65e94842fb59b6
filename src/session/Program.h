#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "agps/EpoUpdate.h"
#include "agps/GpsTime.h"
#include "decode/Dispatcher.h"
#include "decode/HostSettings.h"
#include "decode/ReceiverState.h"
#include "link/LinkSession.h"
#include "link/NmeaLog.h"
#include "link/PortNames.h"
#include "session/ConfigButtons.h"
#include "session/ErrorDisplay.h"
#include "session/LinkSwitch.h"
#include "session/LogButtons.h"
#include "session/SurveySession.h"
#include "ui/Readings.h"
#include "ui/Ui.h"
#include "view/EpoView.h"
#include "view/LinkView.h"
#include "view/ReplyView.h"
#include "view/SentenceView.h"
#include "view/StatusView.h"
#include "view/WindowFrame.h"

namespace quelmar::session {

// What the program takes from the computer it runs on; tests supply their own.
struct Platform {
  decode::HostSettings host;
  link::PortCatalogue::Roots ports;
  agps::LocalClock clock = agps::SystemLocalTime;
  agps::EpoUpdate::Settings update;
};

// The worker threads' way to the window's user-interface thread.
link::Synchronized OnUserInterface(ui::Ui& ui);

// The one running program: its process-wide state and the handler of every window event, named
// by its control's role and the event (session/Bindings.h binds them); each hands on to the part
// that does the work and shows its failure, if any, in the error box. The window calls the handlers
// on the user-interface thread.
class Program final : private link::LinkListener {
 public:
  Program(ui::Ui& ui, Platform platform);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // --- window start and end
  void WindowCreated();
  // The window is about to close: the link is switched off first, so no sentence reaches a
  // window that no longer exists.
  void WindowClosing();
  void WindowDestroyed();

  // --- every sentence the receive thread hands over: decoded, then shown
  void DispatchSentence(std::string_view sentence);

  // --- the link and its timers
  void LinkButtonClick();
  void LoadTimerTick();
  void QueryTimerTick() { linkSwitch_.SendNextQuery(); }
  void FixTimeTimerTick();
  // The estimate's context menu: the receiver is told the lowest rate the chosen output fits
  // under, and the link reopened at it.
  void LoadPercentContextAction();
  // The port box's list is about to open: each entry names the device it opens, beside it and in
  // its tooltip, looked up afresh.
  void PortBoxDropDown();
  int QueryStep() const { return linkSwitch_.QueryStep(); }

  // --- receiver configuration
  void HotRestartClick() { Restarted(protocol::Stored::HotRestart); }
  void WarmRestartClick() { Restarted(protocol::Stored::WarmRestart); }
  void ColdRestartClick() { Restarted(protocol::Stored::ColdRestart); }
  void DefaultOutputClick() { commands_.Send(command::RestoreDefaultOutput()); }
  void QueryOutputClick() { commands_.Send(protocol::Stored::QueryOutputRates); }
  void ConfirmOutputClick() { commands_.ConfirmOutputRates(); }
  void SetFixRateClick() { commands_.SetFixRate(); }
  void QueryFixRateClick() { commands_.Send(protocol::Stored::QueryFixRate); }
  void SetDgpsClick() { commands_.SetDgpsMode(); }
  void QueryDgpsClick() { commands_.Send(protocol::Stored::QueryDgpsMode); }
  void QueryFirmwareClick() { commands_.Send(protocol::Stored::QueryRelease); }

  // --- the NMEA log
  void StartLogClick() { logButtons_.StartLog(); }
  void StopLogClick() { logButtons_.StopLog(); }

  // --- assisted GPS
  void QueryEpoClick() { commands_.Send(protocol::Stored::QueryEpoStatus); }
  void UpdateEpoClick();
  void EraseEpoClick() { commands_.EraseEpo(); }

  // --- title bar: drag area, minimise (2) and close (1) buttons
  void DragAreaMouseDown(view::MouseButton button) { frame_.DragAreaPressed(button); }
  void CloseButtonClick() { frame_.Close(); }
  void CloseButtonMouseMove() { frame_.SetCloseButtonHot(true); }
  void CloseButtonMouseDown() { frame_.SetCloseButtonHot(true); }
  void CloseButtonMouseLeave() { frame_.SetCloseButtonHot(false); }
  void MinimiseButtonClick() { frame_.Minimise(); }
  void MinimiseButtonMouseMove() { frame_.SetMinimiseButtonHot(true); }
  void MinimiseButtonMouseDown() { frame_.SetMinimiseButtonHot(true); }
  void MinimiseButtonMouseLeave() { frame_.SetMinimiseButtonHot(false); }

  // --- tool bar: the Status (3) and Setup (4) tabs
  void StatusTabClick() { frame_.SelectView(view::View::Status); }
  void StatusTabMouseEnter() { frame_.OnTab(view::View::Status, view::TabEvent::Enter); }
  void StatusTabMouseLeave() { frame_.OnTab(view::View::Status, view::TabEvent::Leave); }
  void StatusTabMouseDown() { frame_.OnTab(view::View::Status, view::TabEvent::Press); }
  void StatusTabMouseUp() { frame_.OnTab(view::View::Status, view::TabEvent::Release); }
  void SetupTabClick() { frame_.SelectView(view::View::Setup); }
  void SetupTabMouseEnter() { frame_.OnTab(view::View::Setup, view::TabEvent::Enter); }
  void SetupTabMouseLeave() { frame_.OnTab(view::View::Setup, view::TabEvent::Leave); }
  void SetupTabMouseDown() { frame_.OnTab(view::View::Setup, view::TabEvent::Press); }
  void SetupTabMouseUp() { frame_.OnTab(view::View::Setup, view::TabEvent::Release); }

  // --- the survey window: it keeps what it gathered when the link goes off, until cleared
  SurveySession& Survey() { return survey_; }
  // Asks the receiver for its EPO data, so the series says whether it had any, and starts it.
  void MeasureTtff(const survey::TtffSeries::Settings& settings);
  bool LinkIsOn() const { return ui::LinkIsOn(ui_); }

  const view::WindowFrame& Frame() const { return frame_; }
  const decode::SentenceDispatcher& Dispatcher() const { return dispatcher_; }
  decode::ReceiverState& State() { return state_; }
  link::NmeaLog& Log() { return log_; }

 private:
  // A restart command, then the Status view starts over and the queries replay.
  void Restarted(protocol::Stored restart);
  void RestartForSurvey(survey::RestartKind kind);

  // What the link tells.
  void SentenceReceived(std::string_view sentence) override { DispatchSentence(sentence); }
  void LinkLost(const Failure& failure) override { linkSwitch_.LinkLost(failure); }
  void PortClosing() override { epoUpdate_.StopUpload(); }

  ui::Ui& ui_;
  Platform platform_;
  decode::ReceiverState state_;
  link::NmeaLog log_;
  decode::SentenceDispatcher dispatcher_;
  view::StatusView statusView_;
  view::LinkView linkView_;
  view::EpoView epoView_;
  view::ReplyView replyView_;
  view::SentenceView sentenceView_;
  view::WindowFrame frame_;
  // Before the link: the receive thread hands it sentences until the link is destroyed.
  SurveySession survey_;
  link::LinkSession link_;
  LinkSwitch linkSwitch_;
  ConfigButtons commands_;
  LogButtons logButtons_;
  agps::EpoUpdate epoUpdate_;
  // The combo boxes' count of changes the estimate shown was worked out at.
  std::optional<std::uint64_t> estimatedAt_;
};

}  // namespace quelmar::session
