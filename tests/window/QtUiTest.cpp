// The toolkit operations over the real widgets, where Qt's own behaviour differs from what the
// logic counts on: the memo's line breaks and counts, the combo boxes' selection, timers.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "window/SaveDialog.h"

using namespace quelmar;
using testing::Window;
using ui::Control;

namespace {

// RMC, GSA, GSV and GGA once a fix, at 1 Hz, estimated by a tick.
void EstimateFourSentencesAt1Hz(Window& w) {
  ui::Ui& ui = w.form.Ui();
  for (Control box :
       {Control::GllRateBox, Control::VtgRateBox, Control::ZdaRateBox, Control::MchnRateBox})
    ui.SetSelectedIndex(box, 0);
  for (Control box :
       {Control::RmcRateBox, Control::GsaRateBox, Control::GsvRateBox, Control::GgaRateBox})
    ui.SetSelectedIndex(box, 1);
  ui.SetSelectedIndex(Control::FixRateBox, 0);
  w.program.LoadTimerTick();
}

}  // namespace

class QtUiTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this slot once, ahead of the tests and after main has built the QApplication.
  void initTestCase() { window::PrepareApplication(); }

  void memoCountsLinesAndCrLfLikeTheProgram() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    // An empty memo counts 0 lines, whereas an empty QPlainTextEdit still has one block.
    QCOMPARE(ui.MemoLineCount(Control::SentenceEcho), 0);
    QCOMPARE(ui.MemoLength(Control::SentenceEcho), 0);
    // CR LF counts as two characters, so the length is 6 although the widget's text has only 4.
    // The final break opens no further line: 2 lines here, where Qt would count 3 blocks.
    ui.MemoInsertAtCaret(Control::SentenceEcho, "a\r\nb\r\n");
    QCOMPARE(ui.MemoLineCount(Control::SentenceEcho), 2);
    QCOMPARE(ui.MemoLength(Control::SentenceEcho), 6);
    // The widget shows new lines with the next frame.
    QTRY_COMPARE(w.Get<QPlainTextEdit>(Control::SentenceEcho).toPlainText(),
                 QStringLiteral("a\nb\n"));
    ui.MemoInsertAtCaret(Control::SentenceEcho, "cd");
    QCOMPARE(ui.MemoLineCount(Control::SentenceEcho), 3);
    QCOMPARE(ui.MemoLength(Control::SentenceEcho), 8);
    QCOMPARE(ui.Text(Control::SentenceEcho), "a\r\nb\r\ncd");
    ui.SetText(Control::SentenceEcho, "");
    QCOMPARE(ui.MemoLineCount(Control::SentenceEcho), 0);
  }

  void memoShowsBytesAsLatin1() {
    Window w;
    // Memo bytes map one to one to characters, so the length stays 3. Read as UTF-8, 0xB0 and 0xFF
    // would be invalid.
    w.form.Ui().MemoInsertAtCaret(Control::SentenceEcho, std::string_view("\xB0\xFF\x01", 3));
    QTRY_COMPARE(w.Get<QPlainTextEdit>(Control::SentenceEcho).toPlainText(),
                 QString::fromLatin1("\xB0\xFF\x01", 3));
    QCOMPARE(w.form.Ui().MemoLength(Control::SentenceEcho), 3);
  }

  void memoInsertsAtTheCaretInPlaceOfTheSelection() {
    Window w;
    auto& memo = w.Get<QPlainTextEdit>(Control::SentenceEcho);
    w.form.Ui().MemoInsertAtCaret(Control::SentenceEcho, "one two\r\n");
    QTRY_COMPARE(memo.toPlainText(), QStringLiteral("one two\n"));  // shown, so it can be selected
    QTextCursor select = memo.textCursor();
    // Positions 4 to 7 select "two", which the insert below must replace.
    select.setPosition(4);
    select.setPosition(7, QTextCursor::KeepAnchor);
    memo.setTextCursor(select);
    w.form.Ui().MemoInsertAtCaret(Control::SentenceEcho, "2");
    // Compared without waiting: an insert over a selection has to be in the widget when the call
    // returns.
    QCOMPARE(memo.toPlainText(), QStringLiteral("one 2\n"));
  }

  void memoFollowsTheEndWhileTheCaretIsThere() {
    Window w;
    for (int i = 0; i < 40; ++i)
      w.form.Ui().MemoInsertAtCaret(Control::SentenceEcho, "$GPGGA,line\r\n");
    const QScrollBar& bar = *w.Get<QPlainTextEdit>(Control::SentenceEcho).verticalScrollBar();
    // A maximum above 0 proves the lines overflow the view; otherwise the next check would pass
    // trivially as 0 == 0.
    QTRY_VERIFY(bar.maximum() > 0);
    QCOMPARE(bar.value(), bar.maximum());
  }

  void comboSelectionFollowsItsText() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    QCOMPARE(ui.SelectedIndex(Control::BaudBox), 5);
    ui.SetText(Control::BaudBox, "57600");  // typed over: no entry
    QCOMPARE(ui.Text(Control::BaudBox), "57600");
    QCOMPARE(ui.SelectedIndex(Control::BaudBox), -1);
    // A text that matches an entry selects that entry, in the widget as well as in what Ui
    // reports.
    ui.SetText(Control::BaudBox, "9600");
    QCOMPARE(ui.SelectedIndex(Control::BaudBox), 1);
    QCOMPARE(w.Get<QComboBox>(Control::BaudBox).currentIndex(), 1);

    // An editable QComboBox keeps its currentIndex while the user types, so SelectedIndex has to
    // answer from the text to give -1 here.
    QLineEdit& typed = *w.Get<QComboBox>(Control::FixRateBox).lineEdit();
    typed.selectAll();
    QTest::keyClicks(&typed, "7");  // the user types over "1"
    QCOMPARE(ui.Text(Control::FixRateBox), "7");
    QCOMPARE(ui.SelectedIndex(Control::FixRateBox), -1);

    ui.SetSelectedIndex(Control::GsvRateBox, 4);
    QCOMPARE(ui.Text(Control::GsvRateBox), "4");
    // Selecting -1 must also empty the text, so that text and index keep agreeing.
    ui.SetSelectedIndex(Control::GsvRateBox, -1);
    QCOMPARE(ui.Text(Control::GsvRateBox), "");
    QCOMPARE(ui.SelectedIndex(Control::GsvRateBox), -1);
    ui.SetSelectedIndex(Control::GsvRateBox, 6);  // beyond the entries: none selected
    QCOMPARE(ui.SelectedIndex(Control::GsvRateBox), -1);
  }

  // The estimate is worked out again only when a combo box has changed: every way a box can
  // change must count, the user's typing and choosing as much as the logic's writes.
  void theEstimateFollowsEveryChangeOfTheBoxes() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    EstimateFourSentencesAt1Hz(w);
    QCOMPARE(ui.Text(Control::LoadPercent), "4.2");  // 115200 baud, 1 Hz

    const std::uint64_t before = ui.ComboBoxChanges();
    ui.SetText(Control::LatitudeBox, "N 1");
    ui.SetText(Control::BaudBox, "115200");  // the same text
    QCOMPARE(ui.ComboBoxChanges(), before);

    QLineEdit& baud = *w.Get<QComboBox>(Control::BaudBox).lineEdit();
    baud.selectAll();
    QTest::keyClicks(&baud, "4800");
    w.program.LoadTimerTick();
    QCOMPARE(ui.Text(Control::LoadPercent), "98.7");

    QTest::keyClick(&w.Get<QComboBox>(Control::FixRateBox), Qt::Key_Down);  // 2 Hz
    w.program.LoadTimerTick();
    QCOMPARE(ui.Text(Control::LoadPercent), "197.4");

    ui.SetSelectedIndex(Control::GsvRateBox, 0);  // as a reply to the output-rate query does
    w.program.LoadTimerTick();
    QCOMPARE(ui.Text(Control::LoadPercent), "89.8");

    w.Get<QComboBox>(Control::GsvRateBox).addItem(QStringLiteral("6"));
    QVERIFY(ui.ComboBoxChanges() != before);
  }

  // With nothing new to estimate, the load timer wakes nothing, yet it stays on for the logic and
  // ticks again after any change of a box, the user's as much as the logic's.
  void theLoadTimerSleepsUntilABoxChanges() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    auto& timer = w.Get<QTimer>(Control::LoadTimer);
    EstimateFourSentencesAt1Hz(w);
    QCOMPARE(ui.Text(Control::LoadPercent), "4.2");
    w.program.LoadTimerTick();  // nothing changed since
    QVERIFY(!timer.isActive());
    QVERIFY(ui.TimerEnabled(Control::LoadTimer));
    QTest::keyClick(&w.Get<QComboBox>(Control::FixRateBox), Qt::Key_Down);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 200);
    QTRY_VERIFY(!timer.isActive());  // it ticked, estimated and fell asleep again
    QCOMPARE(ui.Text(Control::LoadPercent), "8.4");
    ui.SetSelectedIndex(Control::GsvRateBox, 0);
    QVERIFY(timer.isActive());
    ui.SetTimerEnabled(Control::LoadTimer, false);
    QVERIFY(!ui.TimerEnabled(Control::LoadTimer));
    w.program.LoadTimerTick();
    ui.SetSelectedIndex(Control::GsvRateBox, 1);
    QVERIFY(!timer.isActive());  // switched off, a change does not start it
  }

  void textsAreUtf8() {
    Window w;
    // Unlike memo inserts, SetText decodes UTF-8: the two bytes of the degree sign become one
    // character.
    w.form.Ui().SetText(Control::LatitudeBox, "N 24\u00B047'05.36\"");
    QCOMPARE(w.Get<QLineEdit>(Control::LatitudeBox).text(), QStringLiteral("N 24\u00B047'05.36\""));
    QCOMPARE(w.form.Ui().Text(Control::DegreeSign), "\u00B0");
  }

  void smallerOperations() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    ui.SetItemToolTip(Control::PortBox, 2, "/dev/ttyUSB0 (CP2102)");
    ui.SetItemToolTip(Control::PortBox, 500, "out of range: ignored");
    QCOMPARE(w.Get<QComboBox>(Control::PortBox).itemData(2, Qt::ToolTipRole).toString(),
             QStringLiteral("/dev/ttyUSB0 (CP2102)"));
    ui.SetFontColour(Control::LoadPercent, ui::kRed);
    QCOMPARE(w.Get<QLabel>(Control::LoadPercent).palette().color(QPalette::WindowText),
             QColor(Qt::red));
    // Choosing one button clears its partner, but only within its own group.
    ui.SetChecked(Control::DgpsChoiceOn, true);
    QVERIFY(!ui.Checked(Control::DgpsChoiceOff));
    QVERIFY(ui.Checked(Control::DgpsStatusOff));  // the other group keeps its choice
    ui.SetVisible(Control::SetupPanel, false);
    QVERIFY(!ui.Visible(Control::SetupPanel));
    // An operation that a control's kind does not support throws instead of being ignored.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.SetChecked(Control::PortPrompt, true));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.Text(Control::LoadTimer));
  }

  // Switching on a timer that runs keeps its rhythm: the tick it was heading for still comes.
  void switchingOnARunningTimerKeepsItsRhythm() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    auto& timer = w.Get<QTimer>(Control::QueryTimer);
    ui.SetTimerEnabled(Control::QueryTimer, true);
    QVERIFY(ui.TimerEnabled(Control::QueryTimer));
    // QTimer::start on a running timer would begin the full interval again. After the 100 ms wait,
    // less time than this must remain, which shows that the second switch-on did not restart it.
    const int remaining = timer.remainingTime();
    QTest::qWait(100);
    ui.SetTimerEnabled(Control::QueryTimer, true);
    QVERIFY(timer.remainingTime() < remaining);
    ui.SetTimerEnabled(Control::QueryTimer, false);
    QVERIFY(!ui.TimerEnabled(Control::QueryTimer));
  }

  void facesAreLoadedByNameAndReleased() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    ui.SetFace(Control::SetupTab, ui::Face::SSS08);
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>(Control::SetupTab), "SSS08"));
    ui.ReleaseFace(ui::Face::SSS08);
    // The button keeps its copy; a released face gives nothing more.
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>(Control::SetupTab), "SSS08"));
    // Asking for a released face raises no error; the button simply ends up with a null face.
    ui.SetFace(Control::StatusTab, ui::Face::SSS08);
    QVERIFY(w.Get<window::FaceButton>(Control::StatusTab).face().isNull());
  }

  void saveDialogOffersTxtAndRemembersTheName() {
    QCOMPARE(window::SaveDialog::NameFilters("*.txt|*.txt"), QStringList{"*.txt (*.txt)"});
    Window w;
    const QString chosen = QDir::temp().filePath("quelmar-log");
    QString offered;
    QString filterShown;
    // ShowSaveDialog returns only once the dialog is closed, so the answer has to be arranged
    // before the call. The name is captured by value because the callback runs after this lambda
    // has returned.
    const auto answer = [&](const QString& name) {
      testing::WhenOpen<QFileDialog>([&, name](QFileDialog& dialog) {
        offered = dialog.selectedFiles().value(0);
        // These are the object names inside Qt's own file dialog; a native platform dialog would
        // not have these child widgets.
        filterShown = dialog.findChild<QComboBox*>("fileTypeCombo")->currentText();
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);  // as the user types it
        // QFileDialog declares accept() protected, while QDialog has it public; the virtual call
        // still runs QFileDialog's version.
        static_cast<QDialog&>(dialog).accept();
      });
    };
    answer(chosen);
    // The name comes back as typed, with no .txt added.
    QCOMPARE(w.form.Ui().ShowSaveDialog(Control::LogFileDialog), chosen.toStdString());
    QCOMPARE(filterShown, QStringLiteral("*.txt"));
    answer(chosen);
    w.form.Ui().ShowSaveDialog(Control::LogFileDialog);
    QCOMPARE(offered, chosen);
    testing::WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // Cancelling gives nullopt, which is distinct from any name.
    QCOMPARE(w.form.Ui().ShowSaveDialog(Control::LogFileDialog), std::nullopt);
    // The name is remembered in memory only: the configuration folder stays empty.
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // QFileDialog normally saves its state through QSettings, which would leave a file in this
    // folder. Hidden entries are listed too, so nothing escapes the check.
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
  }
};

// The user's configuration folder is a fresh one, set before Qt looks it up.
int main(int argc, char** argv) {
  // Declared before the application so that it is destroyed after it: the folder exists for as
  // long as Qt might use it.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication application(argc, argv);
  QtUiTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "QtUiTest.moc"
