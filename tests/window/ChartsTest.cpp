// The two satellite charts fed by the real decoders with one GSV cycle, and what they paint.
#include <QTest>

#include "Nmea.h"
#include "WindowFixture.h"
#include "window/SignalBars.h"
#include "window/SkyPlot.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;
using ui::Control;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kSilver(192, 192, 192);

QColor PixelAt(const QImage& image, QPointF at) {
  return image.pixelColor(at.toPoint());
}

// 05 and 12 are used in the fix; 09 is only in view. 05 sits on the eastern horizon, 09 at the
// zenith, 12 on the western horizon.
void FeedCycle(Window& w) {
  w.Feed(Sentence("GPGSA,A,3,05,12,,,,,,,,,,,1.80,1.00,1.50"));
  w.Feed(Sentence("GPGSV,1,1,03,05,00,090,45,09,90,000,20,12,00,270,38"));
}

}  // namespace

class ChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window::PrepareApplication(); }

  void skyPlotDrawsEachSatelliteInItsColourOnTheHorizonRing() {
    Window w;
    FeedCycle(w);
    auto& sky = w.Get<window::SkyPlot>(Control::SkyChart);
    QCOMPARE(sky.Bubbles().size(), std::size_t{4 + 3});
    // The anchors stretch the scale to -150..150, so the corners are theirs and the horizon
    // lies at 100/150 of the half-size.
    QCOMPARE(sky.Place(sky.Bubbles()[0]).centre, QPointF(208, 0));
    const auto east = sky.Place(sky.Bubbles()[4]);
    QCOMPARE(east.centre, QPointF(104 + 104.0 * 100 / 150, 104));
    QCOMPARE(east.radius, 20.0 * 208 / 300);

    const QImage picture = sky.grab().toImage();
    const struct {
      std::size_t bubble;
      QColor colour;
    } expected[] = {{4, kBlue}, {5, kSilver}, {6, kBlue}};
    for (const auto& [bubble, colour] : expected) {
      const auto placed = sky.Place(sky.Bubbles()[bubble]);
      // Below the label, inside the disc.
      QCOMPARE(PixelAt(picture, placed.centre + QPointF(0, 0.7 * placed.radius)), colour);
    }
  }

  void signalBarsStandInPrnOrderInTheirColours() {
    Window w;
    FeedCycle(w);
    auto& bars = w.Get<window::SignalBars>(Control::SignalChart);
    QCOMPARE(bars.Bars().size(), std::size_t{3});
    QCOMPARE(bars.Bars()[0].label, QStringLiteral("05"));
    QCOMPARE(bars.Bars()[2].value, 38.0);
    const QImage picture = bars.grab().toImage();
    const QColor colours[] = {kBlue, kSilver, kBlue};
    for (std::size_t i = 0; i < 3; ++i) {
      const QRectF front = bars.FrontOf(i);
      QCOMPARE(PixelAt(picture, front.center()), colours[i]);
    }
    // A full scale is the plot's height: 45 stands higher than 38.
    QVERIFY(bars.FrontOf(0).height() > bars.FrontOf(2).height());
  }

  void anEmptyCycleLeavesOnlyTheAnchors() {
    Window w;
    FeedCycle(w);
    w.Feed(Sentence("GPGSV,1,1,00"));
    QCOMPARE(w.Get<window::SkyPlot>(Control::SkyChart).Bubbles().size(), std::size_t{4});
    QVERIFY(w.Get<window::SignalBars>(Control::SignalChart).Bars().empty());
  }
};

QTEST_MAIN(ChartsTest)
#include "ChartsTest.moc"
