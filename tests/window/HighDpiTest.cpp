// The window on a screen of two device pixels to each pixel (QT_SCALE_FACTOR=2 on a 192 dpi X
// display): twice the size, every picture from its 2x drawing, the charts painted at the
// device's resolution rather than enlarged.
#include <QLabel>
#include <QTest>

#include "Nmea.h"
#include "WindowFixture.h"
#include "ui/Control.h"
#include "window/SignalBars.h"
#include "window/SkyPlot.h"

using namespace quelmar;
using testing::Sentence;
using testing::Window;
using ui::Control;
using window::FaceButton;

namespace {

// Whether a pixmap holds twice the pixels of the picture it shows, that picture being the one
// stored at 1x under `path`.
bool Sharp(const QPixmap& pixmap, const QString& path) {
  const QSize logical = QImage(path).size();
  return !logical.isEmpty() && pixmap.devicePixelRatio() == 2 &&
         pixmap.deviceIndependentSize().toSize() == logical && pixmap.size() == 2 * logical;
}

// The share of the 2x image's pixels that differ (by more than rounding) from the 1x image
// enlarged to the same size, pixel for pixel or smoothly: what painting at the device's
// resolution adds over enlarging a 1x picture.
double DetailBeyond(const QImage& twice, const QImage& once, Qt::TransformationMode enlarging) {
  const QImage fine = twice.convertToFormat(QImage::Format_ARGB32);
  const QImage big = once.scaled(fine.size(), Qt::IgnoreAspectRatio, enlarging)
                         .convertToFormat(QImage::Format_ARGB32);
  qsizetype differing = 0;
  for (int y = 0; y < fine.height(); ++y) {
    for (int x = 0; x < fine.width(); ++x) {
      const QColor a = fine.pixelColor(x, y);
      const QColor b = big.pixelColor(x, y);
      const int delta = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue());
      if (delta > 24) ++differing;
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(fine.width()) * fine.height());
}

QImage RenderAt(QWidget& widget, qreal ratio) {
  QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  widget.render(&image);
  return image;
}

}  // namespace

class HighDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window::PrepareApplication();
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
  }

  void theWindowIsTwiceTheSize() {
    Window w;
    QCOMPARE(w.form.size(), QSize(648, 459));
    QCOMPARE(w.form.devicePixelRatio(), 2.0);
    QCOMPARE(w.form.grab().size(), QSize(1296, 918));
  }

  void everyPictureComesFromItsTwiceAsSharpDrawing() {
    Window w;
    // The Setup view's background is read when that view first paints.
    const auto& setup = w.Get<QLabel>(Control::SetupPanelPicture);
    QVERIFY(setup.pixmap().isNull());
    w.Get<FaceButton>(Control::SetupTab).click();
    QTRY_VERIFY(!setup.pixmap().isNull());
    const std::pair<Control, const char*> backgrounds[] = {
        {Control::TitleBarPicture, ":/pictures/title.png"},
        {Control::ToolBarPicture, ":/pictures/toolbar.png"},
        {Control::StatusPanelPicture, ":/pictures/status.png"},
        {Control::SetupPanelPicture, ":/pictures/setup.png"},
        {Control::DgpsStatusPicture, ":/pictures/dgps-status.png"},
        {Control::DgpsChoicePicture, ":/pictures/dgps-setting.png"},
    };
    for (const auto& [label, path] : backgrounds)
      QVERIFY2(Sharp(w.Get<QLabel>(label).pixmap(), path), ui::ObjectName(label).data());
    QVERIFY(Sharp(w.Get<window::SkyPlot>(Control::SkyChart).background(), ":/pictures/sky.png"));

    // Every face as the buttons show it, from the pictures WindowCreated loaded.
    auto& button = w.Get<FaceButton>(Control::StatusTab);
    for (std::size_t i = 0; i < ui::kFaceNames.size(); ++i) {
      const auto face = static_cast<ui::Face>(i);
      w.form.Ui().SetFace(ui::Control::StatusTab, face);
      const QString name = QString::fromLatin1(ui::FaceName(face).data());
      QVERIFY2(Sharp(button.face(), ":/faces/" + name + ".png"), qPrintable(name));
    }
  }

  // An enlarged 1x picture (a cache drawn at the wrong ratio, say) adds no detail; painting at
  // the device's resolution redraws every edge, every bar and every letter finer.
  void theChartsPaintAtTheDevicesResolution() {
    Window w;
    w.Feed(Sentence("GPGSA,A,3,05,12,,,,,,,,,,,1.80,1.00,1.50"));
    w.Feed(Sentence("GPGSV,1,1,03,05,40,090,45,09,70,200,20,12,10,270,38"));
    for (Control c : {Control::SkyChart, Control::SignalChart}) {
      const char* name = ui::ObjectName(c).data();
      auto& chart = w.Get<QWidget>(c);
      const QImage twice = chart.grab().toImage();
      QCOMPARE(twice.size(), chart.size() * 2);
      const QImage once = RenderAt(chart, 1);
      for (const auto enlarging : {Qt::FastTransformation, Qt::SmoothTransformation}) {
        const double detail = DetailBeyond(twice, once, enlarging);
        QVERIFY2(detail > 0.01, qPrintable(QStringLiteral("%1: %2").arg(name).arg(detail)));
      }
    }
  }
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
