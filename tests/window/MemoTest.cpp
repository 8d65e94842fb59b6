// The echo gathers the sentences of a frame and shows them together: nothing may be lost,
// reordered or counted differently on the way, and the user's hand comes first.
#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "Nmea.h"
#include "WindowFixture.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;
using ui::Control;

namespace {

// What the program reads of the memo before each sentence it echoes, and what the widget shows
// once the last one is on screen.
struct Run {
  std::vector<std::pair<int, int>> counts;  // lines, length
  QString shown;
  std::string read;  // the memo's text as the program reads it then
};

QString Shown(const std::string& sentence) {
  return QString::fromStdString(sentence).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Feeds `sentences`, letting each one reach the screen before the next, or all in one frame.
Run Echo(const std::vector<std::string>& sentences, bool oneByOne) {
  Window w;
  ui::Ui& ui = w.form.Ui();
  const auto& memo = w.Get<QPlainTextEdit>(Control::SentenceEcho);
  const auto onScreen = [&](const std::string& sentence) {
    return QTest::qWaitFor([&] { return memo.toPlainText().endsWith(Shown(sentence)); });
  };
  Run run;
  for (const std::string& sentence : sentences) {
    run.counts.emplace_back(ui.MemoLineCount(Control::SentenceEcho),
                            ui.MemoLength(Control::SentenceEcho));
    w.Feed(sentence);
    if (oneByOne && !onScreen(sentence)) return run;
  }
  if (!onScreen(sentences.back())) return run;
  run.shown = memo.toPlainText();
  run.read = ui.Text(Control::SentenceEcho);
  return run;
}

}  // namespace

class MemoTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  // Sixty sentences, some long enough that the length bound clears the memo before the line
  // bound: gathered in one frame or shown one by one, the program counts the same at every
  // step, clears at the same sentences, and the widget ends with the same lines in order.
  void gatheredLinesAreCountedShownAndClearedAsSingleOnes() {
    std::vector<std::string> sentences;
    for (int i = 0; i < 60; ++i) {
      const std::string padding(i % 7 == 0 ? 600 : 10, 'x');
      sentences.push_back(Sentence("GPZDA," + std::to_string(i) + "," + padding));
    }
    const Run gathered = Echo(sentences, false);
    const Run single = Echo(sentences, true);
    QCOMPARE(gathered.counts, single.counts);
    const auto cleared = [](auto before, auto after) { return after.first < before.first; };
    QVERIFY(std::adjacent_find(single.counts.begin(), single.counts.end(), cleared) !=
            single.counts.end());
    QCOMPARE(gathered.shown, single.shown);
    QVERIFY(single.shown.endsWith(Shown(sentences[58]) + Shown(sentences[59])));
    QCOMPARE(gathered.read, QString(gathered.shown).replace('\n', "\r\n").toStdString());
  }

  // The memo repaints only the lines that change and scrolls what it showed: after seventy
  // sentences, one clear and a sentence too wide for the view, the view follows the end and the
  // screen (read back from the display) shows the memo as painting it whole does.
  void theScreenShowsWhatPaintingItWholeShows() {
    Window w;
    auto& memo = w.Get<QPlainTextEdit>(Control::SentenceEcho);
    memo.clearFocus();  // no caret, which blinks
    for (int i = 0; i < 70; ++i) {
      const std::string sentence =
          Sentence("GPGSV,3,1,12," + std::to_string(i) + (i == 64 ? std::string(80, '9') : ""));
      w.Feed(sentence);
      QVERIFY(QTest::qWaitFor([&] { return memo.toPlainText().endsWith(Shown(sentence)); }));
    }
    const QRect area(memo.mapTo(&w.form, QPoint(0, 0)), memo.size());
    const auto onScreen = [&] {
      return w.form.screen()
          ->grabWindow(w.form.winId(), area.x(), area.y(), area.width(), area.height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return memo.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The view follows the end: the last line and the empty one after it are in view.
    const QScrollBar& bar = *memo.verticalScrollBar();
    QVERIFY(bar.maximum() > 0);
    QCOMPARE(bar.value(), bar.maximum());
    QVERIFY(memo.viewport()->rect().contains(memo.cursorRect()));
    // Once the last frame is painted; a line painted wrong stays wrong.
    QTRY_VERIFY(onScreen() == whole());
  }

  // A click on the memo puts the gathered lines in before it moves the caret, so they stay at
  // the end where they arrived, and the next sentence goes in at the caret the user chose.
  void aClickPutsTheGatheredLinesInFirst() {
    Window w;
    auto& memo = w.Get<QPlainTextEdit>(Control::SentenceEcho);
    w.Feed(Sentence("GPZDA,1"));
    w.Feed(Sentence("GPZDA,2"));
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    const QString both = Shown(Sentence("GPZDA,1") + Sentence("GPZDA,2"));
    QCOMPARE(memo.toPlainText(), both);
    QCOMPARE(memo.textCursor().position(), 0);
    w.Feed(Sentence("GPZDA,3"));
    QCOMPARE(memo.toPlainText(), Shown(Sentence("GPZDA,3")) + both);
  }
};

QTEST_MAIN(MemoTest)
#include "MemoTest.moc"
