// The two satellite charts fed by the real decoders with one GSV cycle, and what they paint.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

// The contrast of white on `colour`, as accessibility guidelines measure it.
double ContrastWithWhite(const QColor& colour) {
  auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
                           0.0722 * linear(colour.blueF());
  return 1.05 / (luminance + 0.05);
}

// The colour most pixels of `box` have: what a text in it stands on.
QColor Ground(const QImage& image, const QRectF& box) {
  std::map<QRgb, int> counts;
  const QRect pixels = box.toAlignedRect() & image.rect();
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) ++counts[image.pixel(x, y)];
  }
  return QColor::fromRgb(
      std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first);
}

bool Overlap(const std::vector<QRectF>& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (boxes[i].intersects(boxes[j])) return true;
    }
  }
  return false;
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

  // One, four and four systems' worth of satellites: every label and every value drawn stands
  // apart from the others, inside the chart, in a legible size; values with no room are left to
  // the accessible description.
  void signalBarsStayLegibleWithManySatellites_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("valuesDrawn");
    QTest::newRow("12 GPS") << 12 << true;
    QTest::newRow("41 of four systems") << 41 << false;
    QTest::newRow("64 of four systems") << 64 << false;
  }
  void signalBarsStayLegibleWithManySatellites() {
    QFETCH(int, count);
    QFETCH(bool, valuesDrawn);
    Window w;
    if (count == 12) w.FeedSky({{"GP", 12}});
    if (count == 41) w.FeedSky({{"GP", 12}, {"GL", 9}, {"GA", 10}, {"GB", 10}});
    if (count == 64) w.FeedSky({{"GP", 16}, {"GL", 16}, {"GA", 16}, {"GB", 16}});
    auto& bars = w.Get<window::SignalBars>(Control::SignalChart);
    QCOMPARE(bars.Bars().size(), std::size_t(count));
    QVERIFY(QFontInfo(bars.LabelFont()).pixelSize() >= 8);
    std::vector<QRectF> labels, texts;
    for (std::size_t i = 0; i < bars.Bars().size(); ++i) {
      const QRectF label = bars.LabelOf(i);
      QVERIFY2(QRectF(bars.rect()).contains(label), qPrintable(bars.Bars()[i].label));
      QVERIFY(label.top() > bars.FrontOf(i).bottom());
      labels.push_back(label);
      texts.push_back(label);
      if (const auto value = bars.ValueOf(i)) {
        QVERIFY(QRectF(bars.rect()).contains(*value));
        texts.push_back(*value);
      }
    }
    QVERIFY2(!Overlap(labels), "labels overlap");
    QVERIFY2(!Overlap(texts), "values overlap");
    QCOMPARE(bars.ValueOf(0).has_value(), valuesDrawn);
    if (valuesDrawn) QVERIFY(QFontInfo(bars.ValueFont()).pixelSize() >= 8);
    const QString description = bars.accessibleDescription();
    QCOMPARE(description.count(QStringLiteral("SNR ")), count);
  }

  // White texts on the light end of the gradient: the rightmost bar's value and label.
  void signalBarTextsContrastWithTheirGround() {
    Window w;
    w.FeedSky({{"GP", 12}});
    auto& bars = w.Get<window::SignalBars>(Control::SignalChart);
    const QImage picture = bars.grab().toImage();
    const std::size_t last = bars.Bars().size() - 1;
    QVERIFY(bars.ValueOf(last).has_value());
    for (const QRectF& box : {*bars.ValueOf(last), bars.LabelOf(last)}) {
      const QColor ground = Ground(picture, box);
      QVERIFY2(ContrastWithWhite(ground) >= 4.5, qPrintable(ground.name()));
    }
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
