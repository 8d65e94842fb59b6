#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "text/Result.h"
#include "ui/Colour.h"
#include "ui/Control.h"
#include "ui/Message.h"

namespace quelmar::ui {

// The window-toolkit operations the logic needs, over the named controls. The logic never touches
// a widget; the Qt window and the tests' FakeUi implement this. Texts are UTF-8 unless a function
// says otherwise. Every function except Synchronize is called on the user-interface thread.
class Ui {
 public:
  virtual ~Ui() = default;

  // Label, button, edit, combo box (its edit text) or memo; setting replaces the whole text.
  virtual std::string Text(Control c) const = 0;
  virtual void SetText(Control c, std::string_view text) = 0;

  virtual bool Enabled(Control c) const = 0;
  virtual void SetEnabled(Control c, bool enabled) = 0;

  // Check box or radio button. Checking a radio button unchecks the others of its group.
  virtual bool Checked(Control c) const = 0;
  virtual void SetChecked(Control c, bool checked) = 0;

  // Combo box: index of the selected entry, -1 for none (the text typed over).
  virtual int SelectedIndex(Control c) const = 0;
  virtual void SetSelectedIndex(Control c, int index) = 0;
  virtual void SetItemToolTip(Control c, int index, std::string_view tip) = 0;
  // Combo box: a text shown beside the entry in the open list, the entry's own text unchanged;
  // a marked entry stands out. An empty detail shows the entry alone.
  virtual void SetItemDetail(Control c, int index, std::string_view detail, bool marked) = 0;
  // Combo boxes: a count that moves on every change of any box's text, selected entry or
  // entries, by the logic or by the user. While it stays the same, every box reads as before.
  virtual std::uint64_t ComboBoxChanges() const = 0;

  // Area (panel) shown or hidden.
  virtual bool Visible(Control c) const = 0;
  virtual void SetVisible(Control c, bool visible) = 0;

  virtual void SetFontColour(Control c, Colour colour) = 0;
  // What a control tells assistive technology beyond its name.
  virtual void SetAccessibleDescription(Control c, std::string_view text) = 0;
  // The text shown while the pointer rests on the control; empty for none.
  virtual void SetToolTip(Control c, std::string_view tip) = 0;
  // The one entry of the control's context menu: its text, empty for no menu, and whether it can
  // be chosen. Choosing it is the control's ContextAction event.
  virtual void SetContextAction(Control c, std::string_view text, bool enabled) = 0;

  // Face pictures of the title-bar and tool-bar buttons, loaded from the stored pictures by name;
  // a picture that is not there fails with its name.
  virtual Result<> LoadFace(Face f) = 0;
  virtual void ReleaseFace(Face f) = 0;
  virtual void SetFace(Control button, Face f) = 0;

  // Memo: insert at the caret, replacing any selection. The text is raw 8-bit receiver output,
  // one character per byte (shown as Latin-1). The line count leaves out an empty last line; the
  // length counts each line break as the two characters CR LF.
  virtual void MemoInsertAtCaret(Control memo, std::string_view bytes) = 0;
  virtual int MemoLineCount(Control memo) const = 0;
  virtual int MemoLength(Control memo) const = 0;

  // Chart series. A bubble without a colour takes the series' default colour.
  virtual void SeriesClear(Control series) = 0;
  virtual void AddBubble(Control series, double x, double y, double radius, std::string_view label,
                         std::optional<Colour> colour) = 0;
  virtual void AddBar(Control series, double value, std::string_view label, Colour colour) = 0;
  // Runs `draw` just before the window next paints, so that what changes several times within a
  // frame is drawn once, from what holds at its end. A later request for the same control
  // replaces one still waiting; an empty one withdraws it. A window that does not paint runs
  // `draw` at once.
  virtual void DrawBeforePaint(Control c, std::function<void()> draw) = 0;

  // Timers with the interval the window gives them; their ticks arrive on the user-interface
  // thread as calls of the matching handler.
  virtual bool TimerEnabled(Control timer) const = 0;
  virtual void SetTimerEnabled(Control timer, bool enabled) = 0;
  // A running timer whose ticks have nothing to do until a combo box changes: it stays enabled,
  // and ticks again within its interval after the next change (ComboBoxChanges).
  virtual void SleepUntilComboBoxChange(Control timer) = 0;

  // Shows the box and waits until it is closed; the answer is the button pressed.
  virtual Answer ShowMessage(const Message& message) = 0;
  // Shows an OK box without waiting for it: the caller goes on at once. Boxes queued so open one
  // at a time, in the order queued, each once the one before it has been closed; they stay
  // above the main window without blocking it, and go with it.
  // A box equal to one waiting is counted in it instead (ui::MessageQueue).
  virtual void QueueMessage(const Message& message) = 0;
  // Forgets the queued boxes of the link that have not opened yet; the open one stays.
  virtual void DropLinkMessages() = 0;
  // The save dialog with its filter; the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> ShowSaveDialog(Control dialog) = 0;

  virtual void MinimizeApplication() = 0;
  virtual void CloseMainWindow() = 0;
  virtual void StartWindowMove() = 0;

  // Runs `call` on the user-interface thread and blocks the calling thread until it has returned;
  // on the user-interface thread itself it calls directly. Calls never nest: one that arrives
  // while another runs waits its turn. When `stop` is requested before the call has started, the
  // call is dropped and false is returned; a call that has started is always waited for.
  // May be called from any thread.
  virtual bool Synchronize(const std::function<void()>& call, std::stop_token stop) = 0;
};

}  // namespace quelmar::ui
