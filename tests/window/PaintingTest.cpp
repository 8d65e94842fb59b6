// What the window paints while sentences arrive: only what changed, nothing behind the view
// shown, the charts only for a cycle that differs, and nothing handed to other threads.
#include <dlfcn.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <map>

#include "Nmea.h"
#include "WindowFixture.h"
#include "window/PaintPacer.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;

// Counts the work that painting hands to the thread pool: this definition takes the place of
// the library's for the whole test program, and passes every call on to it.
std::atomic<int> gPoolStarts{0};

void QThreadPool::start(std::function<void()> functionToRun, int priority) {
  ++gPoolStarts;
  using Start = void (*)(QThreadPool*, std::function<void()>, int);
  static const auto library =
      reinterpret_cast<Start>(dlsym(RTLD_NEXT, "_ZN11QThreadPool5startESt8functionIFvvEEi"));
  library(this, std::move(functionToRun), priority);
}

namespace {

// Paint events per widget, from the moment it is made.
class PaintCounter : public QObject {
 public:
  PaintCounter() { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_[watched];
    return false;
  }
  int Of(const QObject* widget) const {
    const auto found = paints_.find(widget);
    return found == paints_.end() ? 0 : found->second;
  }
  // Paints of the widget and everything in it.
  int Within(const QWidget& widget) const {
    int paints = Of(&widget);
    for (const QWidget* child : widget.findChildren<QWidget*>()) paints += Of(child);
    return paints;
  }

 private:
  std::map<const QObject*, int> paints_;
};

// Long enough for a paint held back to the end of its frame to have happened.
void LetPaint() {
  QTest::qWait(3 * window::PaintPacer::kFrameMilliseconds);
}

// A view just shown paints for as long as a loaded machine takes: wait until a whole wait
// passes with no paint of the widget, so what follows counts only its own paints.
void LetSettle(const QWidget& widget) {
  for (int round = 0; round < 40; ++round) {
    PaintCounter counter;
    LetPaint();
    if (counter.Within(widget) == 0) return;
  }
}

// 05 and 12 on the horizon; 09 where `elevation09` puts it, with the signal `snr09`.
void FeedCycle(Window& w, std::string_view elevation09, std::string_view snr09) {
  w.Feed(Sentence("GPGSA,A,3,05,12,,,,,,,,,,,1.80,1.00,1.50"));
  w.Feed(Sentence("GPGSV,1,1,03,05,00,090,45,09," + std::string(elevation09) + ",000," +
                  std::string(snr09) + ",12,00,270,38"));
}

const std::string kFix =
    Sentence("GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000");

}  // namespace

class PaintingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window::PrepareApplication();
    // A view switch puts the focus on its first control, whose caret then blinks: paints that
    // no text caused.
    QApplication::setCursorFlashTime(0);
  }

  // Each kind of control the logic writes a text to, in the view that shows it.
  void theSameTextAgainPaintsNothing() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    struct Case {
      ui::Control control;
      QWidget* widget;
      const char* tab;
    };
    const Case cases[] = {
        {ui::Control::DateBox, &w.Get<QLineEdit>("EdDate"), "bsSkinSpeedButton3"},
        {ui::Control::LinkButton, &w.Get<QPushButton>("Button1"), "bsSkinSpeedButton3"},
        {ui::Control::BaudBox, &w.Get<QComboBox>("ComboBox2"), "bsSkinSpeedButton3"},
        {ui::Control::EpoStatusLabel, &w.Get<QLabel>("Label39"), "bsSkinSpeedButton4"},
    };
    for (const auto& [control, widget, tab] : cases) {
      QTest::mouseClick(&w.Get<window::FaceButton>(tab), Qt::LeftButton);
      ui.SetText(control, "9600");
      LetSettle(*widget);
      PaintCounter counter;
      ui.SetText(control, "9600");
      LetPaint();
      QVERIFY2(counter.Within(*widget) == 0, qPrintable(widget->objectName()));
      ui.SetText(control, "4800");
      QTRY_VERIFY2(counter.Within(*widget) > 0, qPrintable(widget->objectName()));
    }
  }

  // So a user can select and copy a value while sentences keep writing it.
  void theSameTextAgainLeavesTheSelectionAlone() {
    Window w;
    ui::Ui& ui = w.form.Ui();
    auto& latitude = w.Get<QLineEdit>("EdLat");
    auto& rate = *w.Get<QComboBox>("ComboBox2").lineEdit();
    ui.SetText(ui::Control::LatitudeBox,
               "N 44\xC2\xB0"
               "04'07.84\"");
    latitude.setSelection(2, 3);
    rate.setSelection(1, 2);
    ui.SetText(ui::Control::LatitudeBox,
               "N 44\xC2\xB0"
               "04'07.84\"");
    ui.SetText(ui::Control::BaudBox, "115200");
    QCOMPARE(latitude.selectedText(), QString::fromUtf8("44\xC2\xB0"));
    QCOMPARE(rate.selectedText(), QStringLiteral("15"));
  }

  void aSentencePaintsNothingBehindTheViewShown() {
    Window w;
    w.Feed(kFix);
    LetPaint();
    PaintCounter counter;
    w.Feed(kFix);  // the same texts: only a memo line more
    QTRY_VERIFY(counter.Of(w.Get<QPlainTextEdit>("Memo1").viewport()) > 0);
    LetPaint();
    QCOMPARE(counter.Within(w.Get<QWidget>("Panel3")), 0);
    QCOMPARE(counter.Of(&w.Get<QLabel>("Image2")), 0);
  }

  void aPaintHeldBackToTheFrameEndIsNotLost() {
    Window w;
    auto& time = w.Get<QLineEdit>("EdTime");
    w.Feed(kFix);
    QApplication::processEvents();
    w.Feed(Sentence("GPRMC,202641.000,A,4404.1306,N,12118.8515,W,0.03,225.97,130415,,,D"));
    QTRY_COMPARE(time.text(), QStringLiteral("20:26:41"));
    PaintCounter counter;
    w.Feed(Sentence("GPRMC,202642.000,A,4404.1306,N,12118.8515,W,0.03,225.97,130415,,,D"));
    QTRY_VERIFY(counter.Of(&time) > 0);
  }

  // The Fix Time tick while no fix comes: its edit is painted within the tick, not with a wake-up
  // of its own at the frame's end, and nothing but the edit and the picture under it.
  void aTickPaintsItsEditAtOnce() {
    Window w;
    auto& fixTime = w.Get<QLineEdit>(ui::Control::FixTimeBox);
    auto& timer = w.Get<QTimer>(ui::Control::FixTimeTimer);
    LetSettle(w.form);
    PaintCounter counter;
    int paintsInTick = -1;
    // Connected after the window's handler, so it runs when the tick's handler is done.
    connect(&timer, &QTimer::timeout, &counter, [&] {
      timer.stop();
      paintsInTick = counter.Of(&fixTime);
    });
    timer.start(1);
    QTRY_VERIFY(paintsInTick >= 0);
    QCOMPARE(fixTime.text(), QStringLiteral("1"));
    QCOMPARE(paintsInTick, 1);
    LetPaint();
    QCOMPARE(counter.Of(&fixTime), 1);
    QCOMPARE(counter.Within(w.form) - counter.Of(&w.Get<QLabel>("Image2")), 1);
  }

  void theChartsRepaintOnlyForACycleThatDiffers() {
    Window w;
    const auto& sky = w.Get<QWidget>("Chart1");
    const auto& bars = w.Get<QWidget>("Chart2");
    FeedCycle(w, "90", "20");
    LetPaint();
    PaintCounter counter;
    FeedCycle(w, "90", "20");
    LetPaint();
    QCOMPARE(counter.Of(&sky) + counter.Of(&bars), 0);
    FeedCycle(w, "90", "21");  // a signal changes: its bar
    QTRY_COMPARE(counter.Of(&bars), 1);
    QCOMPARE(counter.Of(&sky), 0);
    FeedCycle(w, "80", "21");  // a satellite moves: its bubble
    QTRY_COMPARE(counter.Of(&sky), 1);
    QCOMPARE(counter.Of(&bars), 1);
  }

  // Sentences and satellite cycles, with both views shown in turn.
  void paintingHandsNoWorkToOtherThreads() {
    Window w;
    LetPaint();
    const int before = gPoolStarts;
    for (int second = 0; second < 3; ++second) {
      FeedCycle(w, std::to_string(90 - second), std::to_string(20 + second));
      for (int i = 0; i < 12; ++i) {
        w.Feed(kFix);
        QApplication::processEvents();
      }
      LetPaint();
    }
    QTest::mouseClick(&w.Get<window::FaceButton>("bsSkinSpeedButton4"), Qt::LeftButton);
    LetPaint();
    QTest::mouseClick(&w.Get<window::FaceButton>("bsSkinSpeedButton3"), Qt::LeftButton);
    LetPaint();
    QCOMPARE(gPoolStarts - before, 0);
  }
};

QTEST_MAIN(PaintingTest)
#include "PaintingTest.moc"
