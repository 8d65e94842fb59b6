#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Ui.h"

namespace quelmar::bench {

// A window that keeps nothing but a running digest of everything it is given, so the compiler
// cannot drop the work that produced it.
class NullUi : public ui::Ui {
 public:
  std::size_t digest = 0;

  std::string Text(ui::Control) const override { return {}; }
  void SetText(ui::Control c, std::string_view text) override {
    Mix(c, text);
    if (c == ui::Control::SentenceEcho) memoLines_ = memoLength_ = 0;
  }
  bool Enabled(ui::Control) const override { return true; }
  void SetEnabled(ui::Control c, bool on) override { Mix(c, on); }
  bool Checked(ui::Control) const override { return false; }
  void SetChecked(ui::Control c, bool on) override { Mix(c, on); }
  int SelectedIndex(ui::Control) const override { return 0; }
  void SetSelectedIndex(ui::Control c, int index) override { Mix(c, index); }
  void SetItemToolTip(ui::Control, int, std::string_view) override {}
  void SetItemDetail(ui::Control, int, std::string_view, bool) override {}
  std::uint64_t ComboBoxChanges() const override { return 0; }
  bool Visible(ui::Control) const override { return true; }
  void SetVisible(ui::Control, bool) override {}
  void SetFontColour(ui::Control, ui::Colour) override {}
  void SetAccessibleDescription(ui::Control c, std::string_view text) override { Mix(c, text); }
  void SetToolTip(ui::Control c, std::string_view tip) override { Mix(c, tip); }
  void SetContextAction(ui::Control c, std::string_view text, bool) override { Mix(c, text); }
  Result<> LoadFace(ui::Face) override { return {}; }
  void ReleaseFace(ui::Face) override {}
  void SetFace(ui::Control, ui::Face) override {}
  void MemoInsertAtCaret(ui::Control c, std::string_view bytes) override {
    Mix(c, bytes);
    memoLength_ += static_cast<int>(bytes.size());
    ++memoLines_;
  }
  int MemoLineCount(ui::Control) const override { return memoLines_; }
  int MemoLength(ui::Control) const override { return memoLength_; }
  void SeriesClear(ui::Control c) override { Mix(c, 0); }
  void AddBubble(ui::Control c, double x, double y, double, std::string_view label,
                 std::optional<ui::Colour>) override {
    Mix(c, label);
    digest += static_cast<std::size_t>(x * 7 + y);
  }
  void AddBar(ui::Control c, double value, std::string_view label, ui::Colour colour) override {
    Mix(c, label);
    digest += static_cast<std::size_t>(value) + colour.blue;
  }
  // The frame ends: what waited for it is drawn, in the order first asked for.
  void EndFrame() {
    for (auto& [c, draw] : pending_)
      if (draw) draw();
    pending_.clear();
  }
  void DrawBeforePaint(ui::Control c, std::function<void()> draw) override {
    for (auto& [waiting, earlier] : pending_) {
      if (waiting == c) {
        earlier = std::move(draw);
        return;
      }
    }
    pending_.emplace_back(c, std::move(draw));
  }
  bool TimerEnabled(ui::Control) const override { return false; }
  void SetTimerEnabled(ui::Control, bool) override {}
  void SleepUntilComboBoxChange(ui::Control) override {}
  ui::Answer ShowMessage(const ui::Message&) override { return ui::Answer::Ok; }
  void QueueMessage(const ui::Message&) override {}
  void DropLinkMessages() override {}
  std::optional<std::string> ShowSaveDialog(ui::Control) override { return std::nullopt; }
  void MinimizeApplication() override {}
  void CloseMainWindow() override {}
  void StartWindowMove() override {}
  bool Synchronize(const std::function<void()>& call, std::stop_token) override {
    call();
    return true;
  }

 private:
  void Mix(ui::Control c, std::string_view text) {
    digest = digest * 31 + static_cast<std::size_t>(c) + text.size();
    if (!text.empty()) digest += static_cast<unsigned char>(text.back());
  }
  void Mix(ui::Control c, int value) {
    digest = digest * 31 + static_cast<std::size_t>(c) + static_cast<std::size_t>(value);
  }

  std::vector<std::pair<ui::Control, std::function<void()>>> pending_;
  int memoLines_ = 0;
  int memoLength_ = 0;
};

}  // namespace quelmar::bench
