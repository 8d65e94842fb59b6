#include "FakeUi.h"

#include <algorithm>

#include "FormLayout.h"
#include "ui/Version.h"

namespace quelmar::testing {

using ui::Control;

struct FakeUi::Pending {
  enum class Stage { Queued, Running, Done, Cancelled };
  std::function<void()> call;
  std::stop_token stop;
  Stage stage = Stage::Queued;
};

namespace {

int NumberOr(const std::map<std::string, std::string>& properties, const char* key, int otherwise) {
  const auto found = properties.find(key);
  return found == properties.end() ? otherwise : std::stoi(found->second);
}

}  // namespace

// The window as it starts: what the layout file gives each control, and what the window adds to
// it: the version caption from the build and the one timer it starts itself.
FakeUi::FakeUi() {
  const auto& layout = WindowLayout();
  for (const ui::ControlInfo& info : ui::kControls) {
    const auto found = layout.find(std::string(info.objectName));
    if (found == layout.end()) continue;  // timers and the save dialog live outside the layout
    const WidgetStart& widget = found->second;
    State& s = At(info.control);
    s.parent = widget.parent;
    const auto& p = widget.properties;
    s.text = p.contains("text") ? p.at("text") : "";
    s.enabled = !p.contains("enabled") || p.at("enabled") == "true";
    s.checked = p.contains("checked") && p.at("checked") == "true";
    if (info.kind == ui::ControlKind::ComboBox) {
      s.items = widget.items;
      SetSelectedIndex(info.control, NumberOr(p, "currentIndex", s.items.empty() ? -1 : 0));
    }
  }
  At(Control::ProductVersion).text = ui::kVersionCaption;
  At(Control::LoadTimer).timer = true;
}

std::string MemoTextOf(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      text += "\r\n";
    } else if (byte >= 0x80) {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

std::string FakeUi::Text(Control c) const {
  std::lock_guard lock(mutex_);
  return ui::KindOf(c) == ui::ControlKind::Memo ? MemoTextOf(At(c).text) : At(c).text;
}

void FakeUi::SetText(Control c, std::string_view text) {
  std::lock_guard lock(mutex_);
  State& s = At(c);
  if (ui::KindOf(c) == ui::ControlKind::ComboBox && s.text != text) ++comboBoxChanges_;
  s.text = text;
  s.history.push_back(s.text);
  // A combo box whose text is typed over has no entry selected, as in the window.
  if (!s.items.empty()) {
    const auto found = std::find(s.items.begin(), s.items.end(), s.text);
    s.index = found == s.items.end() ? -1 : static_cast<int>(found - s.items.begin());
  }
}

bool FakeUi::Enabled(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).enabled;
}

void FakeUi::SetEnabled(Control c, bool enabled) {
  std::lock_guard lock(mutex_);
  At(c).enabled = enabled;
}

bool FakeUi::Checked(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).checked;
}

void FakeUi::SetChecked(Control c, bool checked) {
  std::lock_guard lock(mutex_);
  // Radio buttons that share a parent are one group, as in the window.
  if (checked && ui::KindOf(c) == ui::ControlKind::RadioButton) {
    for (const ui::ControlInfo& other : ui::kControls) {
      if (other.kind == ui::ControlKind::RadioButton && At(other.control).parent == At(c).parent)
        At(other.control).checked = false;
    }
  }
  At(c).checked = checked;
}

int FakeUi::SelectedIndex(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).index;
}

void FakeUi::SetSelectedIndex(Control c, int index) {
  std::lock_guard lock(mutex_);
  State& s = At(c);
  s.index = index >= 0 && index < static_cast<int>(s.items.size()) ? index : -1;
  s.text = s.index >= 0 ? s.items[static_cast<std::size_t>(s.index)] : "";
  ++comboBoxChanges_;
}

void FakeUi::SetItemToolTip(Control c, int index, std::string_view tip) {
  std::lock_guard lock(mutex_);
  At(c).tips[index] = tip;
  ++comboBoxChanges_;
}

void FakeUi::SetItemDetail(Control c, int index, std::string_view detail, bool marked) {
  std::lock_guard lock(mutex_);
  At(c).details[index] = {std::string(detail), marked};
  ++comboBoxChanges_;
}

std::uint64_t FakeUi::ComboBoxChanges() const {
  std::lock_guard lock(mutex_);
  return comboBoxChanges_;
}

bool FakeUi::Visible(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).visible;
}

void FakeUi::SetVisible(Control c, bool visible) {
  std::lock_guard lock(mutex_);
  At(c).visible = visible;
}

void FakeUi::SetFontColour(Control c, ui::Colour colour) {
  std::lock_guard lock(mutex_);
  At(c).colour = colour;
}

void FakeUi::SetAccessibleDescription(Control c, std::string_view text) {
  std::lock_guard lock(mutex_);
  At(c).description = text;
}

std::string FakeUi::AccessibleDescription(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).description;
}

void FakeUi::SetToolTip(Control c, std::string_view tip) {
  std::lock_guard lock(mutex_);
  At(c).toolTip = tip;
}

std::string FakeUi::ToolTip(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).toolTip;
}

void FakeUi::SetContextAction(Control c, std::string_view text, bool enabled) {
  std::lock_guard lock(mutex_);
  At(c).contextAction = {std::string(text), enabled};
}

FakeUi::ContextEntry FakeUi::ContextAction(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).contextAction;
}

Result<> FakeUi::LoadFace(ui::Face f) {
  std::lock_guard lock(mutex_);
  loadedFaces_.push_back(f);
  return {};
}

void FakeUi::ReleaseFace(ui::Face f) {
  std::lock_guard lock(mutex_);
  std::erase(loadedFaces_, f);
}

void FakeUi::SetFace(Control button, ui::Face f) {
  std::lock_guard lock(mutex_);
  At(button).face = f;
}

void FakeUi::MemoInsertAtCaret(Control memo, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  At(memo).text.append(bytes);
}

int FakeUi::MemoLineCount(Control memo) const {
  std::lock_guard lock(mutex_);
  const std::string& text = At(memo).text;
  int lines = 0;
  bool partial = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++lines;
      partial = false;
    } else {
      partial = true;
    }
  }
  return lines + (partial ? 1 : 0);
}

int FakeUi::MemoLength(Control memo) const {
  std::lock_guard lock(mutex_);
  const std::string& text = At(memo).text;
  // Every line break counts as the two characters CR LF, however it arrived.
  int length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    length += (text[i] == '\r' || text[i] == '\n') ? 2 : 1;
    if (crlf) ++i;
  }
  return length;
}

void FakeUi::SeriesClear(Control series) {
  std::lock_guard lock(mutex_);
  At(series).bubbles.clear();
  At(series).bars.clear();
}

void FakeUi::AddBubble(Control series, double x, double y, double radius, std::string_view label,
                       std::optional<ui::Colour> colour) {
  std::lock_guard lock(mutex_);
  At(series).bubbles.push_back({x, y, radius, std::string(label), colour});
}

void FakeUi::AddBar(Control series, double value, std::string_view label, ui::Colour colour) {
  std::lock_guard lock(mutex_);
  At(series).bars.push_back({value, std::string(label), colour});
}

bool FakeUi::TimerEnabled(Control timer) const {
  std::lock_guard lock(mutex_);
  return At(timer).timer;
}

void FakeUi::SetTimerEnabled(Control timer, bool enabled) {
  std::lock_guard lock(mutex_);
  At(timer).timer = enabled;
}

ui::Answer FakeUi::ShowMessage(const ui::Message& message) {
  std::function<void(const ui::Message&)> hook;
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    hook = messageHook_;
  }
  if (hook) hook(message);
  std::lock_guard lock(mutex_);
  if (!answers_.empty()) {
    const ui::Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return message.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
}

void FakeUi::QueueMessage(const ui::Message& message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(message);
  queued_.push_back(message);
}

void FakeUi::DropLinkMessages() {
  std::lock_guard lock(mutex_);
  std::erase_if(queued_, [](const ui::Message& message) { return message.ofLink; });
}

std::optional<std::string> FakeUi::ShowSaveDialog(Control) {
  std::lock_guard lock(mutex_);
  if (saveDialogs_.empty()) return std::nullopt;
  auto path = saveDialogs_.front();
  saveDialogs_.pop_front();
  return path;
}

void FakeUi::MinimizeApplication() {
  std::lock_guard lock(mutex_);
  calls_.push_back("MinimizeApplication");
}

void FakeUi::CloseMainWindow() {
  std::lock_guard lock(mutex_);
  calls_.push_back("CloseMainWindow");
}

void FakeUi::StartWindowMove() {
  std::lock_guard lock(mutex_);
  calls_.push_back("StartWindowMove");
}

bool FakeUi::Synchronize(const std::function<void()>& call, std::stop_token stop) {
  if (stop.stop_requested()) return false;
  bool direct = false;
  {
    std::lock_guard lock(syncMutex_);
    direct = syncMode_ == SyncMode::Direct;
  }
  if (direct) return RunInTurn(call, stop);
  auto pending = std::make_shared<Pending>();
  pending->call = call;
  pending->stop = stop;
  // Made before the lock is taken: a stop that is already requested runs the callback at once,
  // and it takes the lock itself.
  std::stop_callback wake(stop, [this] {
    std::lock_guard guard(syncMutex_);
    syncChanged_.notify_all();
  });
  std::unique_lock lock(syncMutex_);
  if (stop.stop_requested()) return false;
  queue_.push_back(pending);
  syncChanged_.notify_all();
  syncChanged_.wait(lock, [&] {
    return pending->stage == Pending::Stage::Done || pending->stage == Pending::Stage::Cancelled ||
           (pending->stage == Pending::Stage::Queued && stop.stop_requested());
  });
  if (pending->stage == Pending::Stage::Done) return true;
  pending->stage = Pending::Stage::Cancelled;
  std::erase(queue_, pending);
  return false;
}

// Direct mode runs the call on the calling thread, but one call at a time across threads, as the
// window's one user-interface thread does; a call made from inside a running one runs at once.
bool FakeUi::RunInTurn(const std::function<void()>& call, std::stop_token stop) {
  const std::thread::id self = std::this_thread::get_id();
  bool nested = false;
  {
    std::lock_guard lock(syncMutex_);
    nested = turn_ == self;
  }
  if (nested) {
    call();
    return true;
  }
  {
    // Made before the lock is taken: for a stop requested already it runs right here.
    std::stop_callback wake(stop, [this] {
      std::lock_guard guard(syncMutex_);
      syncChanged_.notify_all();
    });
    std::unique_lock lock(syncMutex_);
    syncChanged_.wait(lock, [&] { return !turn_ || stop.stop_requested(); });
    if (turn_ || stop.stop_requested()) return false;  // stopped before its turn came
    turn_ = self;
  }
  struct EndOfTurn {
    FakeUi& ui;
    ~EndOfTurn() {
      std::lock_guard lock(ui.syncMutex_);
      ui.turn_.reset();
      ui.syncChanged_.notify_all();
    }
  } endOfTurn{*this};
  call();
  return true;
}

void FakeUi::AsUserInterface(const std::function<void()>& handler) {
  bool direct = false;
  {
    std::lock_guard lock(syncMutex_);
    direct = syncMode_ == SyncMode::Direct;
  }
  // Queued calls run only when the test drains them, on this same thread.
  if (!direct) return handler();
  RunInTurn(handler, std::stop_token{});
}

void FakeUi::SetSyncMode(SyncMode mode) {
  std::lock_guard lock(syncMutex_);
  syncMode_ = mode;
}

int FakeUi::DrainSynchronized(int limit) {
  int ran = 0;
  while (ran < limit) {
    std::shared_ptr<Pending> next;
    {
      std::lock_guard lock(syncMutex_);
      if (queue_.empty()) return ran;
      next = queue_.front();
      queue_.pop_front();
      if (next->stop.stop_requested()) {  // its worker has not yet taken it back
        next->stage = Pending::Stage::Cancelled;
        syncChanged_.notify_all();
        continue;
      }
      next->stage = Pending::Stage::Running;
    }
    next->call();
    ++ran;
    std::lock_guard lock(syncMutex_);
    next->stage = Pending::Stage::Done;
    syncChanged_.notify_all();
  }
  return ran;
}

bool FakeUi::WaitForQueued(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(syncMutex_);
  return syncChanged_.wait_for(lock, timeout, [&] { return queue_.size() >= count; });
}

bool FakeUi::DrainUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    WaitForQueued(1, std::chrono::milliseconds(10));
    DrainSynchronized();
  }
  return true;
}

void FakeUi::SetItems(Control c, std::vector<std::string> items) {
  std::lock_guard lock(mutex_);
  At(c).items = std::move(items);
  ++comboBoxChanges_;
}

std::vector<std::string> FakeUi::Items(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).items;
}

std::string FakeUi::ItemToolTip(Control c, int index) const {
  std::lock_guard lock(mutex_);
  const auto found = At(c).tips.find(index);
  return found == At(c).tips.end() ? std::string() : found->second;
}

FakeUi::ItemDetail FakeUi::ItemDetailOf(Control c, int index) const {
  std::lock_guard lock(mutex_);
  const auto found = At(c).details.find(index);
  return found == At(c).details.end() ? ItemDetail{} : found->second;
}

void FakeUi::ScriptAnswer(ui::Answer answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

void FakeUi::OnMessage(std::function<void(const ui::Message&)> hook) {
  std::lock_guard lock(mutex_);
  messageHook_ = std::move(hook);
}

std::vector<ui::Message> FakeUi::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<ui::Message> FakeUi::QueuedMessages() const {
  std::lock_guard lock(mutex_);
  return queued_;
}

void FakeUi::ClearMessages() {
  std::lock_guard lock(mutex_);
  messages_.clear();
  queued_.clear();
}

void FakeUi::ScriptSaveDialog(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  saveDialogs_.push_back(std::move(path));
}

std::vector<Bubble> FakeUi::Bubbles(Control series) const {
  std::lock_guard lock(mutex_);
  return At(series).bubbles;
}

std::vector<Bar> FakeUi::Bars(Control series) const {
  std::lock_guard lock(mutex_);
  return At(series).bars;
}

std::optional<ui::Colour> FakeUi::FontColour(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).colour;
}

std::optional<ui::Face> FakeUi::FaceOf(Control button) const {
  std::lock_guard lock(mutex_);
  return At(button).face;
}

std::vector<ui::Face> FakeUi::LoadedFaces() const {
  std::lock_guard lock(mutex_);
  return loadedFaces_;
}

std::vector<std::string> FakeUi::TextHistory(Control c) const {
  std::lock_guard lock(mutex_);
  return At(c).history;
}

std::vector<std::string> FakeUi::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace quelmar::testing
