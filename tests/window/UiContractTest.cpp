// The tests' window against the real one: one table of operations runs on FakeUi and on QtUi over
// the real widgets, and after the start and after every operation both must show the same state
// of every control. What the behavioural tests learn from FakeUi then holds for the window.
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

#include "FakeUi.h"
#include "window/Application.h"
#include "window/MainWindow.h"

using namespace quelmar;
using ui::Control;
using ui::ControlKind;

namespace {

bool HasText(ControlKind kind) {
  switch (kind) {
    case ControlKind::Image:
    case ControlKind::Label:
    case ControlKind::FaceButton:
    case ControlKind::PushButton:
    case ControlKind::ComboBox:
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      return true;
    default:
      return false;
  }
}

bool IsWidget(ControlKind kind) {
  return kind != ControlKind::Timer && kind != ControlKind::SaveDialog;
}

// Everything the interface lets the logic read of every control, one line each.
QStringList StateOf(const ui::Ui& ui) {
  QStringList state;
  for (const ui::ControlInfo& info : ui::kControls) {
    const QString name = QString::fromLatin1(info.objectName.data(), info.objectName.size());
    const auto add = [&](const char* what, const std::string& value) {
      const QString shown = QString::fromStdString(value)
                                .replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                .replace(QLatin1Char('\n'), QLatin1String("\\n"));
      state << name + "." + what + " = " + shown;
    };
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    const Control c = info.control;
    if (HasText(info.kind)) add("text", ui.Text(c));
    if (IsWidget(info.kind)) add("enabled", flag(ui.Enabled(c)));
    if (IsWidget(info.kind)) add("visible", flag(ui.Visible(c)));
    if (info.kind == ControlKind::CheckBox || info.kind == ControlKind::RadioButton)
      add("checked", flag(ui.Checked(c)));
    if (info.kind == ControlKind::ComboBox) add("selected", std::to_string(ui.SelectedIndex(c)));
    if (info.kind == ControlKind::Memo) {
      add("lines", std::to_string(ui.MemoLineCount(c)));
      add("length", std::to_string(ui.MemoLength(c)));
    }
    if (info.kind == ControlKind::Timer) add("running", flag(ui.TimerEnabled(c)));
  }
  return state;
}

// A combo box's entries, found by selecting each in turn; its text is put back after.
QStringList EntriesOf(ui::Ui& ui, Control box) {
  const std::string text = ui.Text(box);
  QStringList entries;
  for (int i = 0;; ++i) {
    ui.SetSelectedIndex(box, i);
    if (ui.SelectedIndex(box) != i) break;
    entries << QString::fromStdString(ui.Text(box));
  }
  ui.SetText(box, text);
  return entries;
}

struct Operation {
  const char* legend;
  std::function<void(ui::Ui&)> act;
};

// Every operation the logic uses on a control's state, with the cases where toolkits differ.
const Operation kOperations[] = {
    {"a combo box typed over", [](ui::Ui& u) { u.SetText(Control::BaudBox, "57600"); }},
    {"a combo box given an entry's text", [](ui::Ui& u) { u.SetText(Control::BaudBox, "9600"); }},
    {"an entry chosen by number", [](ui::Ui& u) { u.SetSelectedIndex(Control::GsvRateBox, 4); }},
    {"a number beyond the entries", [](ui::Ui& u) { u.SetSelectedIndex(Control::GsvRateBox, 6); }},
    {"no entry", [](ui::Ui& u) { u.SetSelectedIndex(Control::FixRateBox, -1); }},
    {"a radio button checked", [](ui::Ui& u) { u.SetChecked(Control::DgpsChoiceOn, true); }},
    {"one of the other group", [](ui::Ui& u) { u.SetChecked(Control::DgpsStatusOn, true); }},
    {"a check box checked and unchecked",
     [](ui::Ui& u) {
       u.SetChecked(Control::MchnIndicator, true);
       u.SetChecked(Control::GsvIndicator, true);
       u.SetChecked(Control::GsvIndicator, false);
     }},
    {"buttons enabled and disabled",
     [](ui::Ui& u) {
       u.SetEnabled(Control::ConfirmOutputButton, true);
       u.SetEnabled(Control::LinkButton, false);
     }},
    {"a view hidden", [](ui::Ui& u) { u.SetVisible(Control::SetupPanel, false); }},
    {"memo: lines with CR LF",
     [](ui::Ui& u) { u.MemoInsertAtCaret(Control::SentenceEcho, "a\r\nb\r\n"); }},
    {"memo: an unfinished line",
     [](ui::Ui& u) { u.MemoInsertAtCaret(Control::SentenceEcho, "cd"); }},
    {"memo: a lone LF and a lone CR",
     [](ui::Ui& u) { u.MemoInsertAtCaret(Control::SentenceEcho, "e\nf\rg"); }},
    {"memo: 8-bit bytes",
     [](ui::Ui& u) { u.MemoInsertAtCaret(Control::SentenceEcho, "\xB0\xFF\r\n"); }},
    {"memo cleared", [](ui::Ui& u) { u.SetText(Control::SentenceEcho, ""); }},
    {"a text with the degree sign",
     [](ui::Ui& u) { u.SetText(Control::LatitudeBox, "N 24\u00B047'05.36\""); }},
    {"a label over two lines",
     [](ui::Ui& u) { u.SetText(Control::EpoStatusLabel, "Updating now... 1 %\nDO NOT remove"); }},
    {"a caption", [](ui::Ui& u) { u.SetText(Control::LinkButton, "Off"); }},
    {"timers switched",
     [](ui::Ui& u) {
       u.SetTimerEnabled(Control::QueryTimer, true);
       u.SetTimerEnabled(Control::LoadTimer, false);
     }},
};

// The window as main() builds it, before the program attaches: the toolkit's own start state.
struct RealWindow {
  window::MainWindow form;
  RealWindow() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the window was never shown");
  }
};

void CompareStates(const QStringList& fake, const QStringList& real, const char* after) {
  QCOMPARE(fake.size(), real.size());
  QStringList differences;
  for (qsizetype i = 0; i < real.size(); ++i) {
    if (fake[i] != real[i]) differences << "FakeUi " + fake[i] + ", window " + real[i];
  }
  if (!differences.isEmpty()) {
    QFAIL(
        qPrintable(QStringLiteral("after %1:\n  %2")
                       .arg(QString::fromLatin1(after), differences.join(QStringLiteral("\n  ")))));
  }
}

// Calls from two workers at once, each checking that no other call runs beside it.
void TwoWorkersCallInTurn(ui::Ui& ui, const std::function<void()>& serveUntilDone) {
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::atomic<int> finished{0};
  const auto work = [&](std::stop_token stop) {
    for (int i = 0; i < 20; ++i) {
      ui.Synchronize(
          [&] {
            if (running.fetch_add(1) != 0) overlapped = true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            running.fetch_sub(1);
          },
          stop);
    }
    ++finished;
  };
  {
    std::jthread first(work), second(work);
    serveUntilDone();
    QTRY_COMPARE(finished.load(), 2);
  }
  QVERIFY(!overlapped.load());
}

}  // namespace

class UiContractTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void bothStartAlike() {
    testing::FakeUi fake;
    RealWindow real;
    CompareStates(StateOf(fake), StateOf(real.form.Ui()), "the start");
  }

  void everyComboBoxOffersTheSameEntries() {
    testing::FakeUi fake;
    RealWindow real;
    for (const ui::ControlInfo& info : ui::kControls) {
      if (info.kind != ControlKind::ComboBox) continue;
      QCOMPARE(EntriesOf(fake, info.control), EntriesOf(real.form.Ui(), info.control));
    }
    CompareStates(StateOf(fake), StateOf(real.form.Ui()), "listing the entries");
  }

  void everyOperationLeavesBothAlike() {
    testing::FakeUi fake;
    RealWindow real;
    for (const Operation& operation : kOperations) {
      operation.act(fake);
      operation.act(real.form.Ui());
      CompareStates(StateOf(fake), StateOf(real.form.Ui()), operation.legend);
    }
  }

  void synchronisedCallsRunOneAtATime() {
    testing::FakeUi fake;
    TwoWorkersCallInTurn(fake, [] {});
    RealWindow real;
    TwoWorkersCallInTurn(real.form.Ui(), [] {});  // QTRY_COMPARE serves the event loop
  }

  void aStoppedWorkerGivesUpItsCall() {
    testing::FakeUi fake;
    RealWindow real;
    for (ui::Ui* ui : {static_cast<ui::Ui*>(&fake), static_cast<ui::Ui*>(&real.form.Ui())}) {
      std::stop_source stopped;
      stopped.request_stop();
      bool ran = false;
      bool result = true;
      std::thread worker(
          [&] { result = ui->Synchronize([&] { ran = true; }, stopped.get_token()); });
      worker.join();
      QVERIFY(!result);
      QVERIFY(!ran);
    }
  }
};

QTEST_MAIN(UiContractTest)
#include "UiContractTest.moc"
