#pragma once

#include <QObject>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "ui/Ui.h"
#include "window/ControlMap.h"
#include "window/Memo.h"
#include "window/MessageBoxes.h"
#include "window/Synchronizer.h"
#include "window/WindowMove.h"

class QAction;
class QTimer;
class QWidget;

namespace quelmar::window {

// The toolkit operations of the logic over the real widgets of the window. Every control of the
// list is looked up once, at construction; an operation that does not apply to a control's kind
// is a fault of the caller and raises std::logic_error.
class QtUi : public ui::Ui {
 public:
  // `window` holds every control of the list as a child; it owns the message boxes. The memo
  // shows its new lines with the frames of `frames`.
  QtUi(QWidget& window, PaintPacer& frames);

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
  std::uint64_t ComboBoxChanges() const override { return comboBoxChanges_; }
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
  void DrawBeforePaint(ui::Control c, std::function<void()> draw) override;
  bool TimerEnabled(ui::Control timer) const override;
  void SetTimerEnabled(ui::Control timer, bool enabled) override;
  void SleepUntilComboBoxChange(ui::Control timer) override;
  ui::Answer ShowMessage(const ui::Message& message) override;
  void QueueMessage(const ui::Message& message) override;
  void DropLinkMessages() override { queuedBoxes_.DropLinkMessages(); }
  std::optional<std::string> ShowSaveDialog(ui::Control dialog) override;
  void MinimizeApplication() override;
  void CloseMainWindow() override;
  void StartWindowMove() override;
  bool Synchronize(const std::function<void()>& call, std::stop_token stop) override;

  const ControlMap& Controls() const { return controls_; }
  // The one entry of the control's context menu, made hidden on first use.
  QAction& ContextAction(ui::Control c);
  // The frame is about to be painted: the draws that waited for it, then the charts they
  // refilled compare their points now, so that they are painted in the same pass.
  void DrawPending();
  // The window is closing: the queued boxes go with it.
  void CloseQueuedMessages() { queuedBoxes_.Clear(); }

 private:
  // The control as a T; a control of another kind raises std::logic_error naming `operation`.
  template <class T>
  T& Expect(ui::Control c, const char* operation) const;
  Memo& MemoOf(ui::Control c, const char* operation) const;
  void Refilled(QWidget& chart);
  void ComboBoxChanged();

  QWidget& window_;
  ControlMap controls_;
  WindowMove windowMove_;
  std::array<Memo*, ui::kControls.size()> memos_{};  // owned by their widgets
  std::array<QPixmap, ui::kFaceNames.size()> faces_;
  QueuedBoxes queuedBoxes_{window_};
  Synchronizer synchronizer_;
  std::uint64_t comboBoxChanges_ = 0;
  std::vector<QTimer*> sleeping_;  // enabled, stopped until the next combo box change
  PaintPacer& frames_;
  std::vector<std::pair<ui::Control, std::function<void()>>> pendingDraws_;
  std::vector<QWidget*> refilled_;
  // The connections that count them; declared last, so they go before the count.
  QObject comboBoxWatch_;
  QObject frameWatch_;  // the connection to the frames, gone with the draws it runs
};

}  // namespace quelmar::window
