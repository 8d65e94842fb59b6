/*
 * Builds a separate survey window with four tabs and keeps it in step with the program's survey. A
 * change in the survey just sets a flag; a timer that runs while the window is open calls Refresh,
 * which updates the measuring controls on each tick but recomputes figures and charts only when
 * the flag is set. MeasureOrStop and the export buttons act on the same survey object, so nothing
 * recorded is kept here. AddSurvey creates the window, ties its life to the main window and adds
 * the ways to open it.
 */
#include "window/SurveyWindow.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <vector>

#include "session/Program.h"
#include "survey/Export.h"
#include "window/SurveyCharts.h"

namespace quelmar::window {
namespace {

// Changes that arrive between two ticks are shown together, so a burst of them costs one summary.
constexpr int kRefreshMilliseconds = 500;
constexpr int kDefaultRuns = 5;

QString Number(double value, int decimals) {
  return QString::fromStdString(survey::Decimal(value, decimals));
}

QString Metres(std::optional<double> value, int decimals = 2) {
  return value ? Number(*value, decimals) + QStringLiteral(" m") : QStringLiteral("unknown");
}

// Minutes do not roll over into hours: 754 s gives "12:34" and 3725 s gives "62:05".
QString Span(double seconds) {
  const long s = std::lround(seconds);
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The sign moves into the letter: -33.5 with 'N' and 'S' reads as 33.5 and S. Zero takes the
// positive letter.
QString Hemisphere(double value, char positive, char negative) {
  return Number(std::abs(value), 7) + QLatin1Char(' ') +
         QLatin1Char(value < 0 ? negative : positive);
}

// Gives the text for the figures label, which Refresh also uses as the map's accessible
// description.
QString FiguresOf(const survey::Summary& s) {
  QStringList lines;
  lines << QStringLiteral("Fixes: %1 (%2 2D, drawn as squares); %3 epochs without fix left out")
               .arg(s.fixes)
               .arg(s.twoD)
               .arg(s.withoutFix);
  // With no fixes the medians, means and circles have nothing to rest on, so only the counts are
  // given.
  if (s.fixes == 0) return lines.join(QLatin1Char('\n'));
  lines << QStringLiteral("Time span: %1").arg(Span(s.spanSeconds))
        << QStringLiteral("CEP50: %1").arg(Metres(s.cep50))
        << QStringLiteral("CEP95: %1").arg(Metres(s.cep95))
        << QStringLiteral("2DRMS: %1").arg(Metres(s.drms2))
        << QStringLiteral("Mean position: %1, %2")
               .arg(Hemisphere(s.mean.latitude, 'N', 'S'), Hemisphere(s.mean.longitude, 'E', 'W'))
        << QStringLiteral("Altitude: %1 mean, %2 standard deviation")
               .arg(Metres(s.altitudeMean, 1), Metres(s.altitudeDeviation))
        << QStringLiteral("PDOP median: %1")
               .arg(s.pdopMedian ? Number(*s.pdopMedian, 2) : QStringLiteral("unknown"))
        << QStringLiteral("Satellites used, median: %1").arg(Number(s.usedMedian.value_or(0), 1));
  return lines.join(QLatin1Char('\n'));
}

QString HistoryDescription(const survey::History& history) {
  const auto& samples = history.Samples();
  // front() and back() below need at least one sample.
  if (samples.empty()) return QStringLiteral("No history yet.");
  // Samples are taken to be in time order, so the last one is "now" and the distance to the first
  // is the span.
  const auto& last = samples.back();
  return QStringLiteral(
             "Over the last %1: satellites used and in view, PDOP and the mean SNR of the used "
             "satellites. Now %2 used, %3 in view, PDOP %4, mean SNR %5 dB-Hz.")
      .arg(Span(last.time - samples.front().time))
      .arg(last.used)
      .arg(last.inView)
      .arg(last.pdop ? Number(*last.pdop, 2) : QStringLiteral("unknown"))
      .arg(last.meanSnrUsed ? Number(*last.meanSnrUsed, 0) : QStringLiteral("unknown"));
}

QString StripsDescription(const survey::History& history) {
  QStringList satellites;
  for (const auto& track : history.Tracks()) {
    // Reads the newest point, so every track must hold at least one. A point without a value means
    // that the satellite is not tracked at present.
    const auto& snr = track.points.back().snr;
    satellites << QString::fromStdString(track.label) + QLatin1Char(' ') +
                      (snr ? Number(*snr, 0) + QStringLiteral(" dB-Hz")
                           : QStringLiteral("not tracked"));
  }
  if (satellites.empty()) return QStringLiteral("No satellites seen yet.");
  return QStringLiteral("SNR over time of %1 satellites; now %2.")
      .arg(satellites.size())
      .arg(satellites.join(QStringLiteral(", ")));
}

QLabel* Selectable(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Must follow the interaction flags: setting those gives the label a click-only focus policy,
  // and the Tab key would then pass it by.
  label->setFocusPolicy(Qt::TabFocus);
  return label;
}

}  // namespace

// Has no parent widget, so Qt does not delete it along with the main window; AddSurvey sees to
// that. The pages must all be built before the first Refresh, which writes to their widgets, and
// the timer is therefore only prepared here and started by showEvent.
SurveyWindow::SurveyWindow(QWidget& mainWindow, session::Program& program)
    : QWidget(nullptr, Qt::Window), mainWindow_(mainWindow), program_(program) {
  setObjectName(QStringLiteral("SurveyWindow"));
  setWindowTitle(QStringLiteral("Survey"));
  setAccessibleName(QStringLiteral("Survey"));
  pages_ = new QTabWidget(this);
  pages_->addTab(DeviationPage(), QStringLiteral("&Deviation"));
  pages_->addTab(HistoryPage(), QStringLiteral("&History"));
  pages_->addTab(SignalsPage(), QStringLiteral("&Signals"));
  pages_->addTab(TtffPage(), QStringLiteral("&Time to first fix"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(Buttons());
  resize(760, 560);

  refresh_.setInterval(kRefreshMilliseconds);
  connect(&refresh_, &QTimer::timeout, this, &SurveyWindow::Refresh);
  // Marks the data as stale and leaves the work to the next tick.
  program_.Survey().SetListener([this] { changed_ = true; });
}

QWidget* SurveyWindow::DeviationPage() {
  auto* page = new QWidget;
  map_ = new DeviationMap(page);
  figures_ = Selectable(QString(), page);
  figures_->setAccessibleName(QStringLiteral("Survey figures"));
  figures_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  figures_->setMinimumWidth(300);
  figures_->setWordWrap(true);
  auto* layout = new QHBoxLayout(page);
  // The stretch of 1 gives spare width to the map, while the wrapped figures keep to what they
  // need.
  layout->addWidget(map_, 1);
  layout->addWidget(figures_);
  return page;
}

QWidget* SurveyWindow::HistoryPage() {
  history_ = new HistoryCharts;
  return history_;
}

QWidget* SurveyWindow::SignalsPage() {
  auto* scroll = new QScrollArea;
  strips_ = new SignalStrips;
  scroll->setWidget(strips_);
  // Lets the strips follow the viewport's width, while the minimum height that SignalStrips::Show
  // sets makes the area scroll when there are many satellites.
  scroll->setWidgetResizable(true);
  return scroll;
}

QWidget* SurveyWindow::TtffPage() {
  auto* page = new QWidget;
  restartKind_ = new QComboBox(page);
  // MeasureOrStop casts the index to survey::RestartKind, so the order here must match the
  // enumerators' values.
  restartKind_->addItems({QStringLiteral("hot"), QStringLiteral("warm"), QStringLiteral("cold")});
  restartKind_->setCurrentIndex(2);
  restartKind_->setAccessibleName(QStringLiteral("Restart kind"));
  restartKind_->view()->setAccessibleName(QStringLiteral("Restart kind"));  // its pop-up list
  runs_ = new QSpinBox(page);
  // The range comes before the value, since a spin box clamps a value to the range it has, at
  // first 0 to 99. The same holds for the limit below.
  runs_->setRange(1, survey::TtffSeries::kMostRuns);
  runs_->setValue(kDefaultRuns);
  runs_->setAccessibleName(QStringLiteral("Runs"));
  limit_ = new QSpinBox(page);
  limit_->setRange(10, 3600);
  limit_->setValue(static_cast<int>(survey::TtffSeries::kDefaultLimit));
  limit_->setSuffix(QStringLiteral(" s"));
  limit_->setAccessibleName(QStringLiteral("Time limit per run"));
  measure_ = new QPushButton(QStringLiteral("&Measure"), page);
  measure_->setAccessibleDescription(
      QStringLiteral("Restarts the receiver the chosen number of times and measures each time "
                     "to the first 3D fix"));
  connect(measure_, &QPushButton::clicked, this, &SurveyWindow::MeasureOrStop);
  epo_ = Selectable(QString(), page);
  epo_->setAccessibleName(QStringLiteral("EPO data"));
  seriesState_ = Selectable(QString(), page);
  seriesState_->setAccessibleName(QStringLiteral("Series"));
  runsTable_ = new QTableWidget(0, 2, page);
  runsTable_->setHorizontalHeaderLabels(
      {QStringLiteral("Run"), QStringLiteral("Time to first 3D fix")});
  runsTable_->horizontalHeader()->setStretchLastSection(true);
  runsTable_->verticalHeader()->hide();
  runsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  runsTable_->setAccessibleName(QStringLiteral("Time to first fix, each run and the median"));

  // The mnemonic in each row's label moves the focus to the control beside it, because the form
  // layout makes them buddies.
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Restart:"), restartKind_);
  form->addRow(QStringLiteral("R&uns:"), runs_);
  form->addRow(QStringLiteral("&Limit per run:"), limit_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(measure_, 0, Qt::AlignLeft);
  layout->addWidget(epo_);
  layout->addWidget(seriesState_);
  layout->addWidget(runsTable_, 1);
  return page;
}

QWidget* SurveyWindow::Buttons() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each button is connected with this window as context, so its slot is dropped when the window
  // goes.
  const auto button = [&](const QString& text, const QString& description, auto slot) {
    auto* b = new QPushButton(text, row);
    b->setAccessibleDescription(description);
    connect(b, &QPushButton::clicked, this, slot);
    layout->addWidget(b);
  };
  button(QStringLiteral("Export &fixes..."), QStringLiteral("Saves every fix as CSV"),
         [this] { ExportCsv(true); });
  button(QStringLiteral("Export hi&story..."), QStringLiteral("Saves the history as CSV"),
         [this] { ExportCsv(false); });
  button(QStringLiteral("Export &picture..."), QStringLiteral("Saves the page shown as PNG"),
         [this] { ExportPng(); });
  layout->addStretch(1);
  // Clears at once, without asking; the pages follow on the next tick after the survey reports the
  // change.
  button(QStringLiteral("&Clear"), QStringLiteral("Forgets the fixes and the history"),
         [this] { program_.Survey().Clear(); });
  button(QStringLiteral("Cl&ose"), QString(), [this] { close(); });
  return row;
}

void SurveyWindow::Open() {
  // Transient for the main window, but not its child: the main window's controls stay exactly
  // those of its layout.
  winId();
  // The main window has no handle until it has a native window of its own; the survey then opens
  // without a transient parent.
  if (QWindow* main = mainWindow_.windowHandle()) windowHandle()->setTransientParent(main);
  show();
  raise();
  activateWindow();
  // The keyboard starts at the page tabs.
  if (focusWidget() == nullptr) pages_->setFocus(Qt::ActiveWindowFocusReason);
}

// Returns the text as last put on the label, so it trails the survey until the next Refresh.
QString SurveyWindow::Figures() const {
  return figures_->text();
}

void SurveyWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh_.start();
  // Forces a full pass, so the pages are current as soon as the window shows, without waiting for
  // a change or a tick.
  changed_ = true;
  Refresh();
}

// Escape closes, from whichever control it comes unused.
void SurveyWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SurveyWindow::closeEvent(QCloseEvent* event) {
  // Closing also ends a series under way, so the receiver is not restarted further with no window
  // to show it. The window object stays and Open shows it again.
  program_.Survey().Stop();
  refresh_.stop();
  event->accept();
}

// Runs on each tick and from showEvent. The fixes are copied into a vector on every changed pass,
// so the flag also spares that cost while nothing happens.
void SurveyWindow::Refresh() {
  // The link's state can change without the survey changing: the button follows it each tick.
  ShowSeries();
  if (!changed_) return;
  // Cleared before the data is read, so that a change reported during this pass is picked up by
  // the next one.
  changed_ = false;
  const auto& recorded = program_.Survey().Recorded();
  const survey::Summary summary =
      survey::Summarise(std::vector<survey::Fix>(recorded.Fixes().begin(), recorded.Fixes().end()));
  map_->Show(summary);
  const QString figures = FiguresOf(summary);
  // The label starts empty and the figures never are, so the first pass sets both texts; later an
  // unchanged text leaves them alone.
  if (figures_->text() != figures) {
    figures_->setText(figures);
    map_->setAccessibleDescription(figures);
  }
  // The charts keep the address of this history, so Recent() must return a reference to a lasting
  // object and not a temporary.
  history_->Show(recorded.Recent());
  history_->setAccessibleDescription(HistoryDescription(recorded.Recent()));
  strips_->Show(recorded.Recent());
  strips_->setAccessibleDescription(StripsDescription(recorded.Recent()));
}

// Brings the controls, the state line and the table of the time to first fix page in line with the
// survey. Called on each tick and straight after a click on the button.
void SurveyWindow::ShowSeries() {
  const auto& session = program_.Survey();
  const bool measuring = session.Measuring();
  measure_->setText(measuring ? QStringLiteral("&Stop") : QStringLiteral("&Measure"));
  // Stays enabled while measuring even if the link goes off, so a series can still be stopped.
  measure_->setEnabled(measuring || program_.LinkIsOn());
  restartKind_->setEnabled(!measuring);
  runs_->setEnabled(!measuring);
  limit_->setEnabled(!measuring);
  // Folds line breaks and runs of spaces into single spaces, so the text fits one line.
  QString epo = QString::fromStdString(session.EpoText()).simplified();
  epo_->setText(epo.isEmpty()
                    ? QStringLiteral("EPO data: not known yet (asked when a series starts)")
                    : QStringLiteral("EPO data: ") + epo);
  const auto& series = session.Series();
  if (!series) {
    seriesState_->setText(program_.LinkIsOn() ? QStringLiteral("No series measured yet.")
                                              : QStringLiteral("Switch the link on to measure."));
    runsTable_->setRowCount(0);
    return;
  }
  const auto& runs = series->Runs();
  const int total = series->Chosen().runs;
  // fromUtf8 reads the pointer up to a null byte, so the name must be null-terminated.
  const QString kind = QString::fromUtf8(survey::NameOf(series->Chosen().kind).data());
  const QString limit = Number(series->Chosen().limit, 0);
  // The run under way is not in `runs` yet, hence the + 1: two finished of five reads "run 3 of
  // 5". While measuring, that wording wins over stopped and done.
  seriesState_->setText(
      measuring ? QStringLiteral("Measuring %1 restarts: run %2 of %3, searching.")
                      .arg(kind)
                      .arg(runs.size() + 1)
                      .arg(total)
      : series->Stopped()
          ? QStringLiteral("%1 restarts: stopped after %2 of %3 runs.")
                .arg(kind)
                .arg(runs.size())
                .arg(total)
          : QStringLiteral("%1 restarts: %2 runs done.").arg(kind).arg(runs.size()));
  // One row for each finished run, one for the run under way, and one for the median. Two finished
  // runs while measuring give 4 rows: 0 and 1 finished, 2 searching, 3 the median.
  const int rows = static_cast<int>(runs.size()) + (measuring ? 1 : 0) + 1;
  runsTable_->setRowCount(rows);
  // An unchanged cell keeps its item, so a screen reader hears only what changed.
  const auto set = [&](int row, const QString& run, const QString& time) {
    for (const auto& [column, text] : {std::pair{0, run}, std::pair{1, time}}) {
      // A row that has just been added has no items yet, so a null item counts as changed.
      if (auto* item = runsTable_->item(row, column); item != nullptr && item->text() == text)
        continue;
      // The table takes ownership of the new item and deletes the one it replaces.
      runsTable_->setItem(row, column, new QTableWidgetItem(text));
    }
  };
  // A run without a time is one that reached the limit without a 3D fix.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    set(static_cast<int>(i), QString::number(i + 1),
        runs[i] ? Number(*runs[i], 1) + QStringLiteral(" s")
                : QStringLiteral("failed: no 3D fix within %1 s").arg(limit));
  }
  if (measuring)
    set(static_cast<int>(runs.size()), QString::number(runs.size() + 1),
        QStringLiteral("searching..."));
  const auto median = series->Median();
  // Failed runs are part of `runs`, so those with a fix are the difference: five runs with one
  // failed read "4 fixed, 1 failed".
  const int failed = series->Failed();
  set(rows - 1, QStringLiteral("Median"),
      (median ? Number(*median, 1) + QStringLiteral(" s") : QStringLiteral("none")) +
          QStringLiteral(" (%1 fixed, %2 failed)")
              .arg(static_cast<int>(runs.size()) - failed)
              .arg(failed));
}

void SurveyWindow::MeasureOrStop() {
  if (program_.Survey().Measuring()) {
    program_.Survey().Stop();
  } else {
    program_.MeasureTtff({static_cast<survey::RestartKind>(restartKind_->currentIndex()),
                          runs_->value(), static_cast<double>(limit_->value())});
  }
  // Switches the button and locks the inputs now instead of at the next tick.
  ShowSeries();
}

void SurveyWindow::ExportCsv(bool fixes) {
  const QString path = QFileDialog::getSaveFileName(
      this, fixes ? QStringLiteral("Export fixes") : QStringLiteral("Export history"),
      fixes ? QStringLiteral("survey-fixes.csv") : QStringLiteral("survey-history.csv"),
      QStringLiteral("CSV files (*.csv)"));
  if (path.isEmpty()) return;
  // Read after the dialog closes, so what was recorded while it was open is exported too.
  const auto& recorded = program_.Survey().Recorded();
  const std::string csv = fixes ? survey::FixesCsv(std::vector<survey::Fix>(
                                      recorded.Fixes().begin(), recorded.Fixes().end()))
                                : survey::HistoryCsv(recorded.Recent());
  QFile file(path);
  // Opened without text mode, so the line ends go out just as the CSV text has them. A write that
  // takes fewer bytes than the text holds counts as a failure. Path and error are filled in by one
  // arg call, so a "%2" within the path is left as it is.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()))
    QMessageBox::warning(this, QStringLiteral("Survey"),
                         QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

void SurveyWindow::ExportPng() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export picture"),
                                                    QStringLiteral("survey.png"),
                                                    QStringLiteral("PNG pictures (*.png)"));
  if (path.isEmpty()) return;
  // Grabs the page at its present size; for the signals this is the scroll area, so only the
  // strips in view are in the picture. The format is named, so a path without the extension still
  // gets a PNG.
  if (!pages_->currentWidget()->grab().save(path, "PNG"))
    QMessageBox::warning(this, QStringLiteral("Survey"),
                         QStringLiteral("Could not write %1.").arg(path));
}

// The returned reference is valid until the main window is destroyed. Both the program and the
// main window must outlive the survey window, which holds references to them.
SurveyWindow& AddSurvey(QWidget& mainWindow, session::Program& program, QWidget& skyPlot,
                        QWidget& signalBars) {
  auto* survey = new SurveyWindow(mainWindow, program);
  // Stands in for the parent link the window does not have. With `survey` as context, the
  // connection vanishes if the window is deleted earlier.
  QObject::connect(&mainWindow, &QObject::destroyed, survey, [survey] { delete survey; });
  auto* open = new QShortcut(QKeySequence(Qt::Key_F2), &mainWindow);
  QObject::connect(open, &QShortcut::activated, survey, &SurveyWindow::Open);
  auto* menu = new QMenu(&mainWindow);
  menu->setObjectName(QStringLiteral("SurveyMenu"));
  QObject::connect(menu->addAction(QStringLiteral("Survey...")), &QAction::triggered, survey,
                   &SurveyWindow::Open);
  for (QWidget* chart : {&skyPlot, &signalBars}) {
    // Makes a right click emit customContextMenuRequested instead of going to the chart's own
    // handler. The position arrives in the chart's coordinates, while popup expects screen
    // coordinates.
    chart->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(chart, &QWidget::customContextMenuRequested, menu,
                     [menu, chart](const QPoint& at) { menu->popup(chart->mapToGlobal(at)); });
  }
  return *survey;
}

}  // namespace quelmar::window
