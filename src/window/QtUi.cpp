#include "window/QtUi.h"
#include "window/PortListDelegate.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "window/FaceButton.h"
#include "window/Memo.h"
#include "window/PaintPacer.h"
#include "window/Pictures.h"
#include "window/SaveDialog.h"
#include "window/SignalBars.h"
#include "window/SkyPlot.h"

namespace quelmar::window {
namespace {

using ui::Control;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ToQColor(ui::Colour colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

// The estimate's place is a figure wide. A longer text (the rate a search tries) is drawn smaller,
// down to 7 pt and then not bold, until it fits; a figure gets the label's own font back.
void FitToWidth(QLabel& label) {
  constexpr const char* kOwnFont = "quelmarOwnFont";
  if (!label.property(kOwnFont).isValid()) label.setProperty(kOwnFont, label.font());
  QFont font = label.property(kOwnFont).value<QFont>();
  const int room = label.contentsRect().width();
  const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(label.text()) <= room; };
  while (!fits() && font.pointSizeF() > 7.0) font.setPointSizeF(font.pointSizeF() - 0.5);
  if (!fits()) font.setBold(false);
  if (label.font() != font) label.setFont(font);
}

std::size_t Slot(ui::Face f) {
  return static_cast<std::size_t>(f);
}

// The entry whose text is the box's text exactly; text typed over the entries selects none.
// The entry shown is looked at first (the entries are distinct): it is the answer nearly every
// time, and the estimate asks it of nine boxes five times a second.
int MatchingEntry(const QComboBox& box, const QString& text) {
  const int shown = box.currentIndex();
  if (shown >= 0 && box.itemText(shown) == text) return shown;
  return box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace

QtUi::QtUi(QWidget& window, PaintPacer& frames)
    : window_(window),
      controls_(window),
      windowMove_(*controls_.As<QWidget>(Control::DragArea)),
      frames_(frames) {
  QObject::connect(&frames, &PaintPacer::framePainting, &frameWatch_, [this] { DrawPending(); });
  const auto count = [this] { ComboBoxChanged(); };
  for (const ui::ControlInfo& info : ui::kControls) {
    if (info.kind == ui::ControlKind::Memo)
      memos_[static_cast<std::size_t>(info.control)] =
          new Memo(*controls_.As<QPlainTextEdit>(info.control), frames);
    auto* box = controls_.As<QComboBox>(info.control);
    if (box == nullptr) continue;
    QObject::connect(box, &QComboBox::currentIndexChanged, &comboBoxWatch_, count);
    QObject::connect(box, &QComboBox::editTextChanged, &comboBoxWatch_, count);
    const QAbstractItemModel* entries = box->model();
    QObject::connect(entries, &QAbstractItemModel::rowsInserted, &comboBoxWatch_, count);
    QObject::connect(entries, &QAbstractItemModel::rowsRemoved, &comboBoxWatch_, count);
    QObject::connect(entries, &QAbstractItemModel::rowsMoved, &comboBoxWatch_, count);
    QObject::connect(entries, &QAbstractItemModel::dataChanged, &comboBoxWatch_, count);
    QObject::connect(entries, &QAbstractItemModel::layoutChanged, &comboBoxWatch_, count);
    QObject::connect(entries, &QAbstractItemModel::modelReset, &comboBoxWatch_, count);
  }
}

template <class T>
T& QtUi::Expect(Control c, const char* operation) const {
  if (T* object = controls_.As<T>(c)) return *object;
  throw std::logic_error(std::string(operation) + " does not apply to " +
                         std::string(ui::ObjectName(c)));
}

// Every memo has its Memo: a control that is no memo raises in Expect.
Memo& QtUi::MemoOf(Control c, const char* operation) const {
  Expect<QPlainTextEdit>(c, operation);
  return *memos_[static_cast<std::size_t>(c)];
}

std::string QtUi::Text(Control c) const {
  QObject& object = controls_.Object(c);
  QString text;
  if (auto* label = qobject_cast<QLabel*>(&object)) {
    text = label->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
    text = button->text();
  } else if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
    text = edit->text();
  } else if (auto* box = qobject_cast<QComboBox*>(&object)) {
    text = box->currentText();
  } else {
    text = MemoOf(c, "Text").Text();
  }
  return text.toStdString();
}

// Most texts are written again unchanged with every sentence: the same text leaves the control
// alone, so it is neither laid out nor repainted again.
void QtUi::SetText(Control c, std::string_view text) {
  QObject& object = controls_.Object(c);
  const QString value = FromUtf8(text);
  if (auto* label = qobject_cast<QLabel*>(&object)) {
    if (label->text() == value) return;
    label->setText(value);
    if (c == Control::LoadPercent) FitToWidth(*label);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
    if (button->text() != value) button->setText(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
    if (edit->text() != value) edit->setText(value);
  } else if (auto* box = qobject_cast<QComboBox*>(&object)) {
    const int entry = MatchingEntry(*box, value);
    if (entry == box->currentIndex() && box->currentText() == value) return;
    box->setCurrentIndex(entry);
    if (entry < 0) box->setEditText(value);
  } else {
    MemoOf(c, "SetText").SetText(value);
  }
}

bool QtUi::Enabled(Control c) const {
  return Expect<QWidget>(c, "Enabled").isEnabled();
}

void QtUi::SetEnabled(Control c, bool enabled) {
  Expect<QWidget>(c, "SetEnabled").setEnabled(enabled);
}

bool QtUi::Checked(Control c) const {
  return Expect<QAbstractButton>(c, "Checked").isChecked();
}

void QtUi::SetChecked(Control c, bool checked) {
  Expect<QAbstractButton>(c, "SetChecked").setChecked(checked);
}

int QtUi::SelectedIndex(Control c) const {
  const auto& box = Expect<QComboBox>(c, "SelectedIndex");
  return MatchingEntry(box, box.currentText());
}

void QtUi::SetSelectedIndex(Control c, int index) {
  auto& box = Expect<QComboBox>(c, "SetSelectedIndex");
  if (index < 0 || index >= box.count()) {
    box.setCurrentIndex(-1);
    box.setEditText(QString());
  } else {
    box.setCurrentIndex(index);
  }
}

void QtUi::SetItemToolTip(Control c, int index, std::string_view tip) {
  auto& box = Expect<QComboBox>(c, "SetItemToolTip");
  if (index >= 0 && index < box.count()) box.setItemData(index, FromUtf8(tip), Qt::ToolTipRole);
}

void QtUi::SetItemDetail(Control c, int index, std::string_view detail, bool marked) {
  auto& box = Expect<QComboBox>(c, "SetItemDetail");
  if (index < 0 || index >= box.count()) return;
  const QString text = FromUtf8(detail);
  box.setItemData(index, text, PortListDelegate::kDetailRole);
  box.setItemData(index, marked, PortListDelegate::kMarkedRole);
  box.setItemData(index, text, Qt::AccessibleDescriptionRole);
}

bool QtUi::Visible(Control c) const {
  return !Expect<QWidget>(c, "Visible").isHidden();
}

void QtUi::SetVisible(Control c, bool visible) {
  Expect<QWidget>(c, "SetVisible").setVisible(visible);
}

void QtUi::SetFontColour(Control c, ui::Colour colour) {
  auto& widget = Expect<QWidget>(c, "SetFontColour");
  const QColor shown = ToQColor(colour);
  constexpr QPalette::ColorRole kRoles[] = {QPalette::WindowText, QPalette::ButtonText,
                                            QPalette::Text};
  QPalette palette = widget.palette();
  if (std::ranges::all_of(kRoles, [&](auto role) { return palette.color(role) == shown; })) return;
  for (QPalette::ColorRole role : kRoles) palette.setColor(role, shown);
  widget.setPalette(palette);
}

void QtUi::SetAccessibleDescription(Control c, std::string_view text) {
  Expect<QWidget>(c, "SetAccessibleDescription").setAccessibleDescription(FromUtf8(text));
}

void QtUi::SetToolTip(Control c, std::string_view tip) {
  Expect<QWidget>(c, "SetToolTip").setToolTip(FromUtf8(tip));
}

QAction& QtUi::ContextAction(Control c) {
  QWidget& widget = Expect<QWidget>(c, "ContextAction");
  if (!widget.actions().isEmpty()) return *widget.actions().first();
  auto* action = new QAction(&widget);
  action->setVisible(false);
  widget.addAction(action);
  // A menu of the widget's visible actions; with none visible, no menu opens.
  widget.setContextMenuPolicy(Qt::ActionsContextMenu);
  return *action;
}

void QtUi::SetContextAction(Control c, std::string_view text, bool enabled) {
  QAction& action = ContextAction(c);
  action.setText(FromUtf8(text));
  action.setEnabled(enabled);
  action.setVisible(!text.empty());
}

Result<> QtUi::LoadFace(ui::Face f) {
  const QString name = FromUtf8(ui::FaceName(f));
  const QPixmap face =
      LoadPicture(QStringLiteral(":/faces/%1.png").arg(name), window_.devicePixelRatioF());
  if (face.isNull()) return Failure{"The face picture " + name.toStdString() + " is missing."};
  faces_[Slot(f)] = face;
  return {};
}

void QtUi::ReleaseFace(ui::Face f) {
  faces_[Slot(f)] = QPixmap();
}

void QtUi::SetFace(Control button, ui::Face f) {
  Expect<FaceButton>(button, "SetFace").setFace(faces_[Slot(f)]);
}

void QtUi::MemoInsertAtCaret(Control c, std::string_view bytes) {
  MemoOf(c, "MemoInsertAtCaret").InsertAtCaret(bytes);
}

int QtUi::MemoLineCount(Control c) const {
  return MemoOf(c, "MemoLineCount").LineCount();
}

int QtUi::MemoLength(Control c) const {
  return MemoOf(c, "MemoLength").Length();
}

void QtUi::SeriesClear(Control series) {
  if (auto* sky = controls_.As<SkyPlot>(series)) {
    sky->Clear();
    Refilled(*sky);
  } else {
    auto& bars = Expect<SignalBars>(series, "SeriesClear");
    bars.Clear();
    Refilled(bars);
  }
}

void QtUi::AddBubble(Control series, double x, double y, double radius, std::string_view label,
                     std::optional<ui::Colour> colour) {
  std::optional<QColor> shown;
  if (colour) shown = ToQColor(*colour);
  Expect<SkyPlot>(series, "AddBubble").AddBubble(x, y, radius, FromUtf8(label), shown);
}

void QtUi::AddBar(Control series, double value, std::string_view label, ui::Colour colour) {
  Expect<SignalBars>(series, "AddBar").AddBar(value, FromUtf8(label), ToQColor(colour));
}

void QtUi::DrawBeforePaint(Control c, std::function<void()> draw) {
  const auto waiting = std::find_if(pendingDraws_.begin(), pendingDraws_.end(),
                                    [c](const auto& pending) { return pending.first == c; });
  if (waiting != pendingDraws_.end()) {
    waiting->second = std::move(draw);
    return;
  }
  pendingDraws_.emplace_back(c, std::move(draw));
  frames_.RequestFrame();
}

void QtUi::DrawPending() {
  // A draw may ask for another; that one waits for the next frame.
  const auto draws = std::exchange(pendingDraws_, {});
  for (const auto& [c, draw] : draws)
    if (draw) draw();
  // A chart compares its new points with those it shows in an event of its own (ChartSeries).
  for (QWidget* chart : std::exchange(refilled_, {}))
    QCoreApplication::sendPostedEvents(chart, QEvent::MetaCall);
}

void QtUi::Refilled(QWidget& chart) {
  if (std::find(refilled_.begin(), refilled_.end(), &chart) == refilled_.end())
    refilled_.push_back(&chart);
}

bool QtUi::TimerEnabled(Control timer) const {
  const auto& running = Expect<QTimer>(timer, "TimerEnabled");
  return running.isActive() || std::ranges::count(sleeping_, &running) > 0;
}

void QtUi::SetTimerEnabled(Control c, bool enabled) {
  auto& timer = Expect<QTimer>(c, "SetTimerEnabled");
  std::erase(sleeping_, &timer);
  // Switching on a running timer keeps its rhythm.
  if (enabled && !timer.isActive()) timer.start();
  if (!enabled) timer.stop();
}

// A tick that would find nothing new costs a wake-up of the whole program: five a second for the
// estimate, with the window idle. Stopped, the timer wakes nothing until a box changes.
void QtUi::SleepUntilComboBoxChange(Control c) {
  auto& timer = Expect<QTimer>(c, "SleepUntilComboBoxChange");
  if (!timer.isActive()) return;
  timer.stop();
  sleeping_.push_back(&timer);
}

void QtUi::ComboBoxChanged() {
  ++comboBoxChanges_;
  for (QTimer* timer : std::exchange(sleeping_, {})) timer->start();
}

ui::Answer QtUi::ShowMessage(const ui::Message& message) {
  return ShowMessageBox(message, &window_);
}

void QtUi::QueueMessage(const ui::Message& message) {
  queuedBoxes_.Queue(message);
}

std::optional<std::string> QtUi::ShowSaveDialog(Control dialog) {
  const auto path = Expect<SaveDialog>(dialog, "ShowSaveDialog").Execute(&window_);
  if (!path) return std::nullopt;
  return path->toStdString();
}

void QtUi::MinimizeApplication() {
  window_.showMinimized();
}

void QtUi::CloseMainWindow() {
  window_.close();
}

void QtUi::StartWindowMove() {
  windowMove_.Arm();
}

bool QtUi::Synchronize(const std::function<void()>& call, std::stop_token stop) {
  return synchronizer_.Run(call, stop);
}

}  // namespace quelmar::window
