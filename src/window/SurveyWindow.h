#pragma once

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace quelmar::session {
class Program;
}

namespace quelmar::window {

class DeviationMap;
class HistoryCharts;
class SignalStrips;

// The Survey: a window of its own, transient for the main window and deleted with it, over the
// program's survey.
// Its pages show the deviation map with its figures, the history charts, each satellite's signal
// and the time-to-first-fix series; it exports the fixes and the history as CSV and the page
// shown as PNG. Closing it stops a series; what it gathered stays until Clear.
class SurveyWindow : public QWidget {
  Q_OBJECT

 public:
  SurveyWindow(QWidget& mainWindow, session::Program& program);

  // Shows the window, or raises it when it is already shown.
  void Open();

  // The figures as the window shows them, for the tests and assistive technology.
  QString Figures() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* DeviationPage();
  QWidget* HistoryPage();
  QWidget* SignalsPage();
  QWidget* TtffPage();
  QWidget* Buttons();
  // While shown, every half second: the pages are redrawn when the survey has changed.
  void Refresh();
  void ShowSeries();
  void MeasureOrStop();
  void ExportCsv(bool fixes);
  void ExportPng();

  QWidget& mainWindow_;
  session::Program& program_;
  QTimer refresh_;
  bool changed_ = true;
  QTabWidget* pages_ = nullptr;
  DeviationMap* map_ = nullptr;
  QLabel* figures_ = nullptr;
  HistoryCharts* history_ = nullptr;
  SignalStrips* strips_ = nullptr;
  QComboBox* restartKind_ = nullptr;
  QSpinBox* runs_ = nullptr;
  QSpinBox* limit_ = nullptr;
  QPushButton* measure_ = nullptr;
  QLabel* epo_ = nullptr;
  QLabel* seriesState_ = nullptr;
  QTableWidget* runsTable_ = nullptr;
};

// Adds the Survey to the main window: F2 opens it from either view, and so does "Survey..." in
// the context menu of the sky plot and of the signal bars.
SurveyWindow& AddSurvey(QWidget& mainWindow, session::Program& program, QWidget& skyPlot,
                        QWidget& signalBars);

}  // namespace quelmar::window
