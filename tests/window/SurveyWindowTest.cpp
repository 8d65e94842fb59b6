// The Survey window over the real main window: F2 and the charts' context menus open it, the
// deviation map draws its circles where the figures say, and against the virtual receiver with
// position noise it gathers fixes live, measures a time-to-first-fix series and stops one
// cleanly when the link goes off. Under QUELMAR_SCREENSHOTS its pages are saved as PNG
// (survey-deviation.png, survey-ttff.png, ...; -2x at a scale of 2).
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "Nmea.h"
#include "ReceiverHarness.h"
#include "TempDir.h"
#include "WindowFixture.h"
#include "window/SurveyCharts.h"
#include "window/SurveyWindow.h"

using namespace quelmar;
using testing::Find;
using testing::Sentence;
using ui::Control;

namespace {

window::SurveyWindow& SurveyOf(testing::Window&) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* survey = qobject_cast<window::SurveyWindow*>(top)) return *survey;
  qFatal("no survey window");
}

// ddmm.mmmm of a coordinate, as a receiver sends it.
QString Coordinate(double degrees, int width) {
  const double whole = std::floor(degrees);
  return QStringLiteral("%1%2")
      .arg(static_cast<int>(whole), width, 10, QLatin1Char('0'))
      .arg((degrees - whole) * 60, 7, 'f', 4, QLatin1Char('0'));
}

// A 3D fix `east` and `north` metres from 47 N 8.5 E, by the local scale there.
void FeedFix(testing::Window& window, double east, double north) {
  const QString gga = QStringLiteral("GPGGA,120000.000,%1,N,%2,E,1,08,1.0,408.0,M,48.0,M,,")
                          .arg(Coordinate(47 + north / 111171, 2))
                          .arg(Coordinate(8.5 + east / 76056, 3));
  window.Feed(Sentence(gga.toStdString()));
  window.Feed(Sentence("GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,2.10,1.00,1.80"));
}

void SavePage(window::SurveyWindow& survey, int page, const char* name) {
  const QByteArray directory = qgetenv("QUELMAR_SCREENSHOTS");
  if (directory.isEmpty()) return;
  auto& pages = *survey.findChild<QTabWidget*>();
  pages.setCurrentIndex(page);
  QTest::qWait(50);
  const QPixmap picture = survey.grab();
  const QString scale = picture.devicePixelRatio() > 1 ? QStringLiteral("-2x") : QString();
  QDir(QString::fromLocal8Bit(directory)).mkpath(QStringLiteral("."));
  const QString path =
      QDir(QString::fromLocal8Bit(directory)).filePath(QStringLiteral("%1%2.png").arg(name, scale));
  QVERIFY(picture.save(path));
  std::printf("%s\n", qPrintable(path));
}

receiver::ReceiverOptions NoisyReceiver() {
  receiver::ReceiverOptions options;
  options.course.speedKmh = 0;
  options.noiseMetres = 3;
  options.seed = 26;
  options.fixTimes = {.hot = 1, .warm = 10, .cold = 20, .assisted = 4, .twoD = 1};
  options.timeScale = 20;
  return options;
}

}  // namespace

class SurveyWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void f2AndTheContextMenusOpenIt() {
    testing::Window shown;
    shown.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.form));
    auto& survey = SurveyOf(shown);
    QVERIFY(!survey.isVisible());
    QVERIFY(!shown.form.isAncestorOf(&survey));  // the main window keeps its own controls
    for (auto view : {&session::Program::StatusTabClick, &session::Program::SetupTabClick}) {
      std::invoke(view, shown.program);
      QTest::keyClick(&shown.form, Qt::Key_F2);
      QTRY_VERIFY(survey.isVisible());
      QCOMPARE(survey.windowHandle()->transientParent(), shown.form.windowHandle());
      // By keyboard: the arrow keys on the tabs turn the page, Escape closes.
      auto& pages = *survey.findChild<QTabWidget*>();
      const int page = pages.currentIndex();
      QTest::keyClick(pages.tabBar(), Qt::Key_Right);
      QCOMPARE(pages.currentIndex(), (page + 1) % pages.count());
      QTest::keyClick(&pages, Qt::Key_Escape);
      QTRY_VERIFY(!survey.isVisible());
      shown.form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&shown.form));
    }
    shown.program.StatusTabClick();
    auto& menu = *shown.form.findChild<QMenu*>(QStringLiteral("SurveyMenu"));
    for (Control chart : {Control::SkyChart, Control::SignalChart}) {
      auto* widget = Find<QWidget>(shown.form, chart);
      QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                              widget->mapToGlobal(QPoint(20, 20)));
      QApplication::sendEvent(widget, &click);
      QTRY_VERIFY(menu.isVisible());
      QCOMPARE(menu.actions().front()->text(), QStringLiteral("Survey..."));
      menu.actions().front()->trigger();
      menu.hide();
      QTRY_VERIFY(survey.isVisible());
      survey.close();
    }
  }

  void theMapDrawsItsCirclesWhereTheFiguresSay() {
    testing::Window shown;
    auto& survey = SurveyOf(shown);
    // Twenty fixes evenly on a ring of 4 m and twenty on one of 10 m about the same centre:
    // CEP50 is 4 m, CEP95 10 m, to the tenth of a metre the sentences' digits carry.
    for (int k = 0; k < 20; ++k) {
      const double angle = k * 2 * M_PI / 20;
      FeedFix(shown, 10 * std::cos(angle), 10 * std::sin(angle));
      FeedFix(shown, 4 * std::cos(angle + 0.1), 4 * std::sin(angle + 0.1));
    }
    survey.Open();
    QTRY_VERIFY(survey.Figures().startsWith(QStringLiteral("Fixes: 40 (0 2D")));
    const auto figure = [&](const char* name) {
      const auto found =
          QRegularExpression(QStringLiteral("%1: ([0-9.]+) m").arg(name)).match(survey.Figures());
      return found.hasMatch() ? found.captured(1).toDouble() : -1;
    };
    QVERIFY2(std::abs(figure("CEP50") - 4) < 0.15, qPrintable(survey.Figures()));
    QVERIFY2(std::abs(figure("CEP95") - 10) < 0.15, qPrintable(survey.Figures()));
    auto& map = *survey.findChild<window::DeviationMap*>();
    QCOMPARE(map.accessibleDescription(), survey.Figures());
    QVERIFY(!survey.findChild<window::HistoryCharts*>()->accessibleDescription().isEmpty());
    // Each circle in its colour on the map's horizontal axis, left of the centre.
    const QImage picture = map.grab().toImage();
    const double ratio = picture.devicePixelRatio();
    const QPointF centre(map.width() / 2.0, map.height() / 2.0);
    const auto colourAt = [&](double radius) {
      // The circle's pen is 2 pixels wide: look for its colour across it.
      for (int d = -2; d <= 2; ++d) {
        const QColor c =
            picture.pixelColor(static_cast<int>(std::lround((centre.x() - radius) * ratio)) + d,
                               static_cast<int>(std::lround(centre.y() * ratio)));
        if (c.green() > 100 && c.red() < 60) return QStringLiteral("green");
        if (c.red() > 180 && c.blue() < 80) return QStringLiteral("orange");
      }
      return QStringLiteral("none");
    };
    QCOMPARE(colourAt(map.Cep50Pixels()), QStringLiteral("green"));
    QCOMPARE(colourAt(map.Cep95Pixels()), QStringLiteral("orange"));
    QCOMPARE(colourAt((map.Cep50Pixels() + map.Cep95Pixels()) / 2), QStringLiteral("none"));
    // Clear forgets them.
    auto buttons = survey.findChildren<QPushButton*>();
    auto clear = std::find_if(buttons.begin(), buttons.end(),
                              [](QPushButton* b) { return b->text() == QStringLiteral("&Clear"); });
    QVERIFY(clear != buttons.end());
    (*clear)->click();
    QTRY_VERIFY(survey.Figures().startsWith(QStringLiteral("Fixes: 0 ")));
  }

  void liveFixesAndATimeToFirstFixSeries() {
    testing::TempDir dir;
    testing::RunningReceiver receiver(NoisyReceiver());
    std::filesystem::create_directories(dir.path() / "ports");
    std::filesystem::create_directories(dir.path() / "sys");
    std::filesystem::create_symlink(receiver.Device(), dir.path() / "ports" / "com1");
    session::Platform platform;
    platform.ports = {dir.path() / "ports", dir.path() / "sys", "/dev"};
    testing::Window shown(platform);
    auto& survey = SurveyOf(shown);
    survey.Open();
    auto& link = *Find<QPushButton>(shown.form, Control::LinkButton);
    QTest::mouseClick(&link, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        survey.Figures().contains(QRegularExpression(QStringLiteral("Fixes: [1-9][0-9]{2} "))),
        20000);
    SavePage(survey, 0, "survey-deviation");
    SavePage(survey, 1, "survey-history");
    SavePage(survey, 2, "survey-signals");

    // Three cold starts of 20 s + 1 s of 2D, twenty times faster: about 1.1 s each.
    auto buttons = survey.findChildren<QPushButton*>();
    auto* start = *std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) {
      return b->text() == QStringLiteral("&Measure");
    });
    QTRY_VERIFY(start->isEnabled());
    for (auto* box : survey.findChildren<QSpinBox*>())
      if (box->accessibleName() == QStringLiteral("Runs")) box->setValue(3);
    start->click();
    QCOMPARE(start->text(), QStringLiteral("&Stop"));
    QTRY_COMPARE_WITH_TIMEOUT(start->text(), QStringLiteral("&Measure"), 20000);
    auto& table = *survey.findChild<QTableWidget*>();
    QCOMPARE(table.rowCount(), 4);
    QVERIFY(table.item(3, 1)->text().endsWith(QStringLiteral("(3 fixed, 0 failed)")));
    const double median = table.item(3, 1)->text().section(QLatin1Char(' '), 0, 0).toDouble();
    QVERIFY2(median > 0.9 && median < 1.8, qPrintable(table.item(3, 1)->text()));
    SavePage(survey, 3, "survey-ttff");

    // Off during a series ends it cleanly; what was gathered stays.
    start->click();
    QCOMPARE(start->text(), QStringLiteral("&Stop"));
    QTest::mouseClick(&link, Qt::LeftButton);
    QTRY_COMPARE(start->text(), QStringLiteral("&Measure"));
    QVERIFY(!start->isEnabled());
    QVERIFY(shown.program.Survey().Series()->Stopped());
    QVERIFY(!survey.Figures().startsWith(QStringLiteral("Fixes: 0 ")));
  }
};

QTEST_MAIN(SurveyWindowTest)
#include "SurveyWindowTest.moc"
