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

class QtUiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void memoCountsLinesAndCrLfLikeTheProgram() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    QCOMPARE(ui.MemoLineCount(Control::Memo1), 0);
    QCOMPARE(ui.MemoLength(Control::Memo1), 0);
    ui.MemoInsertAtCaret(Control::Memo1, "a\r\nb\r\n");
    QCOMPARE(ui.MemoLineCount(Control::Memo1), 2);
    QCOMPARE(ui.MemoLength(Control::Memo1), 6);
    QCOMPARE(w.Get<QPlainTextEdit>("Memo1").toPlainText(), QStringLiteral("a\nb\n"));
    ui.MemoInsertAtCaret(Control::Memo1, "cd");
    QCOMPARE(ui.MemoLineCount(Control::Memo1), 3);
    QCOMPARE(ui.MemoLength(Control::Memo1), 8);
    QCOMPARE(ui.Text(Control::Memo1), "a\r\nb\r\ncd");
    ui.SetText(Control::Memo1, "");
    QCOMPARE(ui.MemoLineCount(Control::Memo1), 0);
  }

  void memoShowsBytesAsLatin1() {
    Window w;
    w.form.Ui().MemoInsertAtCaret(Control::Memo1, std::string_view("\xB0\xFF\x01", 3));
    QCOMPARE(w.Get<QPlainTextEdit>("Memo1").toPlainText(), QString::fromLatin1("\xB0\xFF\x01", 3));
    QCOMPARE(w.form.Ui().MemoLength(Control::Memo1), 3);
  }

  void memoInsertsAtTheCaretInPlaceOfTheSelection() {
    Window w;
    auto& memo = w.Get<QPlainTextEdit>("Memo1");
    w.form.Ui().MemoInsertAtCaret(Control::Memo1, "one two\r\n");
    QTextCursor select = memo.textCursor();
    select.setPosition(4);
    select.setPosition(7, QTextCursor::KeepAnchor);
    memo.setTextCursor(select);
    w.form.Ui().MemoInsertAtCaret(Control::Memo1, "2");
    QCOMPARE(memo.toPlainText(), QStringLiteral("one 2\n"));
  }

  void memoFollowsTheEndWhileTheCaretIsThere() {
    Window w;
    for (int i = 0; i < 40; ++i) w.form.Ui().MemoInsertAtCaret(Control::Memo1, "$GPGGA,line\r\n");
    QApplication::processEvents();
    const QScrollBar& bar = *w.Get<QPlainTextEdit>("Memo1").verticalScrollBar();
    QVERIFY(bar.maximum() > 0);
    QCOMPARE(bar.value(), bar.maximum());
  }

  void comboSelectionFollowsItsText() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    QCOMPARE(ui.SelectedIndex(Control::ComboBox2), 5);
    ui.SetText(Control::ComboBox2, "57600");  // typed over: no entry
    QCOMPARE(ui.Text(Control::ComboBox2), "57600");
    QCOMPARE(ui.SelectedIndex(Control::ComboBox2), -1);
    ui.SetText(Control::ComboBox2, "9600");
    QCOMPARE(ui.SelectedIndex(Control::ComboBox2), 1);
    QCOMPARE(w.Get<QComboBox>("ComboBox2").currentIndex(), 1);

    QLineEdit& typed = *w.Get<QComboBox>("cbFix").lineEdit();
    typed.selectAll();
    QTest::keyClicks(&typed, "7");  // the user types over "1"
    QCOMPARE(ui.Text(Control::cbFix), "7");
    QCOMPARE(ui.SelectedIndex(Control::cbFix), -1);

    ui.SetSelectedIndex(Control::cbGSV, 4);
    QCOMPARE(ui.Text(Control::cbGSV), "4");
    ui.SetSelectedIndex(Control::cbGSV, -1);
    QCOMPARE(ui.Text(Control::cbGSV), "");
    QCOMPARE(ui.SelectedIndex(Control::cbGSV), -1);
    ui.SetSelectedIndex(Control::cbGSV, 6);  // beyond the entries: none selected
    QCOMPARE(ui.SelectedIndex(Control::cbGSV), -1);
  }

  void textsAreUtf8() {
    Window w;
    w.form.Ui().SetText(Control::EdLat, "N 24\u00B047'05.36\"");
    QCOMPARE(w.Get<QLineEdit>("EdLat").text(), QStringLiteral("N 24\u00B047'05.36\""));
    QCOMPARE(w.form.Ui().Text(Control::TntLabel1), "\u00B0");
  }

  void smallerOperations() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    ui.SetItemToolTip(Control::ComboBox1, 2, "/dev/ttyUSB0 (CP2102)");
    ui.SetItemToolTip(Control::ComboBox1, 500, "out of range: ignored");
    QCOMPARE(w.Get<QComboBox>("ComboBox1").itemData(2, Qt::ToolTipRole).toString(),
             QStringLiteral("/dev/ttyUSB0 (CP2102)"));
    ui.SetFontColour(Control::lbRS, ui::kRed);
    QCOMPARE(w.Get<QLabel>("lbRS").palette().color(QPalette::WindowText), QColor(Qt::red));
    ui.SetChecked(Control::rbsbenable, true);
    QVERIFY(!ui.Checked(Control::rbsbdisable));
    QVERIFY(ui.Checked(Control::rbDisable));  // the other group keeps its choice
    ui.SetVisible(Control::Panel3, false);
    QVERIFY(!ui.Visible(Control::Panel3));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.SetChecked(Control::Label2, true));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.Text(Control::Timer1));
  }

  // Switching on a timer that runs keeps its rhythm: the tick it was heading for still comes.
  void switchingOnARunningTimerKeepsItsRhythm() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    auto& timer = w.Get<QTimer>("Timer2");
    ui.SetTimerEnabled(Control::Timer2, true);
    QVERIFY(ui.TimerEnabled(Control::Timer2));
    const int remaining = timer.remainingTime();
    QTest::qWait(100);
    ui.SetTimerEnabled(Control::Timer2, true);
    QVERIFY(timer.remainingTime() < remaining);
    ui.SetTimerEnabled(Control::Timer2, false);
    QVERIFY(!ui.TimerEnabled(Control::Timer2));
  }

  void facesAreLoadedByNameAndReleased() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    ui.SetFace(Control::bsSkinSpeedButton4, ui::Face::SSS08);
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>("bsSkinSpeedButton4"), "SSS08"));
    ui.ReleaseFace(ui::Face::SSS08);
    // The button keeps its copy; a released face gives nothing more.
    QVERIFY(testing::ShowsFace(w.Get<window::FaceButton>("bsSkinSpeedButton4"), "SSS08"));
    ui.SetFace(Control::bsSkinSpeedButton3, ui::Face::SSS08);
    QVERIFY(w.Get<window::FaceButton>("bsSkinSpeedButton3").face().isNull());
  }

  void saveDialogOffersTxtAndRemembersTheName() {
    QCOMPARE(window::SaveDialog::NameFilters("*.txt|*.txt"), QStringList{"*.txt (*.txt)"});
    Window w;
    const QString chosen = QDir::temp().filePath("quelmar-log");
    QString offered;
    QString filterShown;
    const auto answer = [&](const QString& name) {
      testing::WhenOpen<QFileDialog>([&, name](QFileDialog& dialog) {
        offered = dialog.selectedFiles().value(0);
        filterShown = dialog.findChild<QComboBox*>("fileTypeCombo")->currentText();
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);  // as the user types it
        static_cast<QDialog&>(dialog).accept();
      });
    };
    answer(chosen);
    QCOMPARE(w.form.Ui().ShowSaveDialog(Control::SaveDialog1), chosen.toStdString());
    QCOMPARE(filterShown, QStringLiteral("*.txt"));
    answer(chosen);
    w.form.Ui().ShowSaveDialog(Control::SaveDialog1);
    QCOMPARE(offered, chosen);
    testing::WhenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QCOMPARE(w.form.Ui().ShowSaveDialog(Control::SaveDialog1), std::nullopt);
    // The name is remembered in memory only: the configuration folder stays empty.
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
  }
};

// The user's configuration folder is a fresh one, set before Qt looks it up.
int main(int argc, char** argv) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication application(argc, argv);
  QtUiTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "QtUiTest.moc"
