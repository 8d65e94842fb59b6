#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/Ui.h"

namespace quelmar::testing {

struct Bubble {
  double x, y, radius;
  std::string label;
  std::optional<ui::Colour> colour;
};

struct Bar {
  double value;
  std::string label;
  ui::Colour colour;
};

// The memo's text as the window gives it back after these bytes were inserted: each byte shown as
// Latin-1, in UTF-8, and every line break (CR LF, a lone CR or a lone LF) as CR LF.
std::string MemoTextOf(std::string_view bytes);

// The window for tests: every control's state in memory, message boxes recorded and answered
// from a script, synchronised calls run on the caller's thread (one at a time, as on the one
// user-interface thread) or queued for the test to drain. Safe to use from several threads.
class FakeUi : public ui::Ui {
 public:
  enum class SyncMode { Direct, Queued };

  FakeUi();

  std::string Text(ui::Control c) const override;
  void SetText(ui::Control c, std::string_view text) override;
  bool Enabled(ui::Control c) const override;
  void SetEnabled(ui::Control c, bool enabled) override;
  bool Checked(ui::Control c) const override;
  void SetChecked(ui::Control c, bool checked) override;
  int SelectedIndex(ui::Control c) const override;
  void SetSelectedIndex(ui::Control c, int index) override;
  void SetItemToolTip(ui::Control c, int index, std::string_view tip) override;
  void SetItemDetail(ui::Control c, int index, std::string_view detail, bool marked) override;
  std::uint64_t ComboBoxChanges() const override;
  bool Visible(ui::Control c) const override;
  void SetVisible(ui::Control c, bool visible) override;
  void SetFontColour(ui::Control c, ui::Colour colour) override;
  void SetAccessibleDescription(ui::Control c, std::string_view text) override;
  void SetToolTip(ui::Control c, std::string_view tip) override;
  void SetContextAction(ui::Control c, std::string_view text, bool enabled) override;
  Result<> LoadFace(ui::Face f) override;
  void ReleaseFace(ui::Face f) override;
  void SetFace(ui::Control button, ui::Face f) override;
  void MemoInsertAtCaret(ui::Control memo, std::string_view bytes) override;
  int MemoLineCount(ui::Control memo) const override;
  int MemoLength(ui::Control memo) const override;
  void SeriesClear(ui::Control series) override;
  void AddBubble(ui::Control series, double x, double y, double radius, std::string_view label,
                 std::optional<ui::Colour> colour) override;
  void AddBar(ui::Control series, double value, std::string_view label, ui::Colour colour) override;
  // Nothing here paints: what waits for a paint is drawn at once.
  void DrawBeforePaint(ui::Control, std::function<void()> draw) override {
    if (draw) draw();
  }
  bool TimerEnabled(ui::Control timer) const override;
  void SetTimerEnabled(ui::Control timer, bool enabled) override;
  // The fake's timers tick when a test says so: one asleep still reads as enabled.
  void SleepUntilComboBoxChange(ui::Control) override {}
  ui::Answer ShowMessage(const ui::Message& message) override;
  // Recorded among the messages, and apart as queued; nothing waits and no hook runs.
  void QueueMessage(const ui::Message& message) override;
  // Takes the link's boxes out of the queued ones (none of which ever opens here).
  void DropLinkMessages() override;
  std::optional<std::string> ShowSaveDialog(ui::Control dialog) override;
  void MinimizeApplication() override;
  void CloseMainWindow() override;
  void StartWindowMove() override;
  bool Synchronize(const std::function<void()>& call, std::stop_token stop) override;

  // --- for the test ---
  void SetSyncMode(SyncMode mode);
  // Runs a window event's handler on the calling thread as the user-interface thread would: in
  // direct mode not while a synchronised call runs, as an event waits for the one before it.
  void AsUserInterface(const std::function<void()>& handler);
  // Runs the queued synchronised calls, in order, at most `limit` of them; returns how many ran.
  int DrainSynchronized(int limit = std::numeric_limits<int>::max());
  // Waits until `count` calls are queued or `timeout` passes; returns whether they are.
  bool WaitForQueued(std::size_t count, std::chrono::milliseconds timeout);
  // Runs queued calls as they come until `condition` holds or `timeout` passes; returns whether
  // it holds.
  bool DrainUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  // Sets the entries of a combo box (the window's item lists).
  void SetItems(ui::Control c, std::vector<std::string> items);
  std::vector<std::string> Items(ui::Control c) const;
  std::string ItemToolTip(ui::Control c, int index) const;
  struct ItemDetail {
    std::string text;
    bool marked = false;
    bool operator==(const ItemDetail&) const = default;
  };
  ItemDetail ItemDetailOf(ui::Control c, int index) const;

  void ScriptAnswer(ui::Answer answer);
  // Called inside ShowMessage, on the thread that shows the box, before it is answered.
  void OnMessage(std::function<void(const ui::Message&)> hook);
  // Every box, shown or queued, in order.
  std::vector<ui::Message> Messages() const;
  std::vector<ui::Message> QueuedMessages() const;
  void ClearMessages();
  void ScriptSaveDialog(std::optional<std::string> path);

  std::vector<Bubble> Bubbles(ui::Control series) const;
  std::vector<Bar> Bars(ui::Control series) const;
  std::optional<ui::Colour> FontColour(ui::Control c) const;
  std::string AccessibleDescription(ui::Control c) const;
  std::string ToolTip(ui::Control c) const;
  struct ContextEntry {
    std::string text;  // empty for no menu
    bool enabled = false;
  };
  ContextEntry ContextAction(ui::Control c) const;
  std::optional<ui::Face> FaceOf(ui::Control button) const;
  std::vector<ui::Face> LoadedFaces() const;
  std::vector<std::string> Calls() const;  // window operations, by name
  // Every text a control was given, in order.
  std::vector<std::string> TextHistory(ui::Control c) const;

 private:
  struct State {
    std::string parent;  // the widget it sits in: radio buttons that share one are a group
    std::string text;
    std::vector<std::string> history;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    bool timer = false;
    int index = -1;
    std::vector<std::string> items;
    std::map<int, std::string> tips;
    ContextEntry contextAction;
    std::map<int, ItemDetail> details;
    std::optional<ui::Colour> colour;
    std::string description;
    std::string toolTip;
    std::optional<ui::Face> face;
    std::vector<Bubble> bubbles;
    std::vector<Bar> bars;
  };
  State& At(ui::Control c) { return controls_[static_cast<std::size_t>(c)]; }
  const State& At(ui::Control c) const { return controls_[static_cast<std::size_t>(c)]; }

  mutable std::recursive_mutex mutex_;
  std::uint64_t comboBoxChanges_ = 0;
  std::array<State, ui::kControls.size()> controls_;
  std::vector<ui::Message> messages_;
  std::vector<ui::Message> queued_;
  std::deque<ui::Answer> answers_;
  std::function<void(const ui::Message&)> messageHook_;
  std::deque<std::optional<std::string>> saveDialogs_;
  std::vector<ui::Face> loadedFaces_;
  std::vector<std::string> calls_;

  SyncMode syncMode_ = SyncMode::Direct;
  struct Pending;
  bool RunInTurn(const std::function<void()>& call, std::stop_token stop);
  std::optional<std::thread::id> turn_;  // the thread running a direct call
  std::mutex syncMutex_;
  std::condition_variable syncChanged_;
  std::deque<std::shared_ptr<Pending>> queue_;
};

}  // namespace quelmar::testing
