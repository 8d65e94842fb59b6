/*
 * Paints survey results in three widgets: a scatter of fixes around their mean, three stacked line
 * charts, and one strip of signal strength per satellite. Show takes the data and asks for a
 * repaint; paintEvent then works out the geometry from the widget's present size. The map copies
 * its summary, but the two time charts keep just a pointer, so the history passed to them must
 * stay alive for as long as they can paint. Both take their time range from AxisOf and place
 * samples and ticks through the same TimeAxis.
 */
#include "window/SurveyCharts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace quelmar::window {
namespace {

const QColor kCep50Colour(0, 140, 70);
const QColor kCep95Colour(215, 110, 0);
const QColor kPointColour(30, 70, 200);
const QColor kGridColour(200, 205, 212);
constexpr int kMargin = 24;
constexpr int kLabelWidth = 48;

// Two decimals below 10 and one from there on: 3.456 gives "3.46 m", 12.34 gives "12.3 m".
QString Metres(double value) {
  return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" m");
}

// The span of time the history charts and the strips share: its last ten minutes.
struct TimeAxis {
  double first = 0, last = 1;
  double X(double t, const QRectF& area) const {
    // The floor on the span keeps the division defined when first and last are equal.
    return area.left() + (t - first) / std::max(last - first, 1e-9) * area.width();
  }
};

// Spans the earliest to the latest time found in samples and tracks together, as either may reach
// further than the other.
TimeAxis AxisOf(const survey::History& history) {
  TimeAxis axis;
  bool any = false;
  const auto take = [&](double t) {
    // The first time taken replaces the defaults 0 and 1, which would otherwise stretch the axis
    // back to zero.
    axis.first = any ? std::min(axis.first, t) : t;
    axis.last = any ? std::max(axis.last, t) : t;
    any = true;
  };
  for (const auto& s : history.Samples()) take(s.time);
  for (const auto& track : history.Tracks())
    for (const auto& p : track.points) take(p.time);
  // A short history is widened to ten seconds by moving the start, so the newest moment stays at
  // the right edge. A lone sample at 100 gives 90 to 100; an empty history gives -9 to 1.
  if (axis.last - axis.first < 10) axis.first = axis.last - 10;
  return axis;
}

// Rounds to whole seconds first, so 0.4 reads "now" and 75 reads "-1:15".
QString Ago(double seconds) {
  const int s = static_cast<int>(std::lround(seconds));
  return s == 0 ? QStringLiteral("now")
                : QStringLiteral("-%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void DrawTimeTicks(QPainter& p, const TimeAxis& axis, const QRectF& area) {
  p.setPen(Qt::darkGray);
  const double span = axis.last - axis.first;
  // The step grows with the span to keep the labels apart: 600 s gives a tick every 120 s, six in
  // all, and the shortest axis of 10 s gives ticks at 0, 5 and 10 s.
  const double step = span > 300 ? 120 : span > 120 ? 60 : span > 30 ? 15 : 5;
  // Counting back from the newest moment keeps the labels at round ages while the axis moves on.
  for (double ago = 0; ago <= span; ago += step) {
    const double x = axis.X(axis.last - ago, area);
    p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
    // The label of now ends at the axis' end, so it stays inside the chart.
    const QRectF label = ago == 0 ? QRectF(x - 60, area.bottom() + 4, 62, 16)
                                  : QRectF(x - 30, area.bottom() + 4, 60, 16);
    p.drawText(label, (ago == 0 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop, Ago(ago));
  }
}

struct Line {
  QColor colour;
  QString name;
  // An empty result means that the sample has no such value, which breaks the line there.
  std::function<std::optional<double>(const survey::Sample&)> value;
};

// One panel of the history: its lines over the time axis, from 0 to the largest value.
void DrawPanel(QPainter& p, const QRectF& area, const survey::History& history,
               const TimeAxis& axis, const QString& title, const std::vector<Line>& lines,
               double least) {
  // Starts from `least`, which must be above zero because the heights are divided by top. It also
  // keeps small values from filling the panel: with a least of 4, a largest value of 2 leaves top
  // at 4, while 10 raises it to 11, a tenth of headroom.
  double top = least;
  for (const auto& s : history.Samples())
    for (const auto& line : lines)
      if (auto v = line.value(s)) top = std::max(top, *v * 1.1);
  p.setPen(kGridColour);
  p.drawRect(area);
  p.setPen(Qt::black);
  p.drawText(QRectF(area.left() - kLabelWidth, area.top(), kLabelWidth - 4, 16),
             Qt::AlignRight | Qt::AlignTop, QString::number(top, 'f', top < 10 ? 1 : 0));
  p.drawText(QRectF(area.left() - kLabelWidth, area.bottom() - 16, kLabelWidth - 4, 16),
             Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0"));
  // The title and the line names share one row; legendX moves on by each text's width plus 12
  // pixels.
  double legendX = area.left() + 6;
  p.drawText(QPointF(legendX, area.top() + 14), title);
  legendX += p.fontMetrics().horizontalAdvance(title) + 12;
  for (const auto& line : lines) {
    QPainterPath path;
    bool open = false;
    for (const auto& s : history.Samples()) {
      const auto v = line.value(s);
      if (!v) {
        // The next value starts a new piece of the path, so a gap is not bridged by a straight
        // line.
        open = false;
        continue;
      }
      // Pixel y grows downwards, so the height is taken off the bottom edge: zero lies on it and
      // top on the upper edge.
      const QPointF at(axis.X(s.time, area), area.bottom() - *v / top * area.height());
      if (open) {
        path.lineTo(at);
      } else {
        path.moveTo(at);
        open = true;
      }
    }
    p.setPen(QPen(line.colour, 1.5));
    p.drawPath(path);
    p.drawText(QPointF(legendX, area.top() + 14), line.name);
    legendX += p.fontMetrics().horizontalAdvance(line.name) + 12;
  }
}

}  // namespace

DeviationMap::DeviationMap(QWidget* parent) : QWidget(parent) {
  setMinimumSize(360, 360);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(QStringLiteral("Deviation map"));
}

void DeviationMap::Show(const survey::Summary& summary) {
  summary_ = summary;
  // Sets the scale at once, so that MetresPerPixel and the circle radii match the new summary
  // before any repaint.
  Layout();
  update();
}

// Chooses the scale that fits the data into the ring. With a CEP95 of 5 m and a farthest point 8 m
// east, the extent is max(6, 8.4) = 8.4 m; at 360 by 360 pixels the ring's radius is 156, so a
// pixel stands for about 0.054 m.
void DeviationMap::Layout() {
  double extent = std::max({summary_.cep95 * 1.2, 1.0});
  // East and north are bounded separately, so a point on a diagonal may fall outside the ring but
  // stays within the square around it.
  for (const auto& point : summary_.points)
    extent = std::max({extent, std::abs(point.east) * 1.05, std::abs(point.north) * 1.05});
  // The floor of 10 keeps the divisor positive however small the widget is.
  const double radius = std::max(10.0, std::min(width(), height()) / 2.0 - kMargin);
  metresPerPixel_ = extent / radius;
}

void DeviationMap::paintEvent(QPaintEvent*) {
  // The widget may have been resized since Show, and the scale depends on its size.
  Layout();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  const QPointF centre(width() / 2.0, height() / 2.0);
  const double radius = std::min(width(), height()) / 2.0 - kMargin;
  p.setPen(kGridColour);
  p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
  p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
  p.drawEllipse(centre, radius, radius);
  p.setPen(Qt::darkGray);
  p.drawText(QPointF(centre.x() + 4, centre.y() - radius + 12), QStringLiteral("N"));
  p.drawText(QPointF(centre.x() + radius - 12, centre.y() - 4), QStringLiteral("E"));
  p.drawText(QRectF(0, height() - 20, width() - 6, 18), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("ring %1").arg(Metres(radius * metresPerPixel_)));
  const auto at = [&](double east, double north) {
    // North is subtracted because pixel y grows downwards.
    return QPointF(centre.x() + east / metresPerPixel_, centre.y() - north / metresPerPixel_);
  };
  for (const auto& point : summary_.points) {
    const QPointF q = at(point.east, point.north);
    if (point.twoD) {
      p.setPen(QPen(kPointColour, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(q.x() - 2.5, q.y() - 2.5, 5, 5));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(kPointColour);
      p.drawEllipse(q, 2, 2);
    }
  }
  // Without fixes there are no circles or figures to draw, so the grid and this text are the whole
  // picture.
  if (summary_.fixes == 0) {
    p.setPen(Qt::darkGray);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No fixes yet"));
    return;
  }
  p.setBrush(Qt::NoBrush);
  const std::pair<double, std::pair<QColor, QString>> circles[] = {
      {summary_.cep50, {kCep50Colour, QStringLiteral("CEP50")}},
      {summary_.cep95, {kCep95Colour, QStringLiteral("CEP95")}}};
  int row = 0;
  for (const auto& [metres, style] : circles) {
    const double r = metres / metresPerPixel_;
    p.setPen(QPen(style.first, 2));
    p.drawEllipse(centre, r, r);
    p.drawText(QPointF(8, 18 + 16 * row++), style.second + QStringLiteral(" ") + Metres(metres));
  }
  p.setPen(Qt::black);
  p.drawText(QPointF(8, 18 + 16 * row), QStringLiteral("2DRMS ") + Metres(summary_.drms2));
}

HistoryCharts::HistoryCharts(QWidget* parent) : QWidget(parent) {
  setMinimumSize(480, 360);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(QStringLiteral("History charts"));
}

void HistoryCharts::Show(const survey::History& history) {
  // Keeps the address and makes no copy, so a repaint shows what the history holds at that time.
  history_ = &history;
  update();
}

void HistoryCharts::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  if (history_ == nullptr) return;
  const TimeAxis axis = AxisOf(*history_);
  constexpr double gap = 10, ticks = 22;
  // Shares the height left after two gaps, the tick row and 8 pixels of edge among three panels: a
  // height of 360 gives (360 - 20 - 22 - 8) / 3, about 103 each.
  const double panel = (height() - 2 * gap - ticks - 8) / 3.0;
  const auto area = [&](int i) {
    return QRectF(kLabelWidth, 4 + i * (panel + gap), width() - kLabelWidth - 10, panel);
  };
  using S = survey::Sample;
  DrawPanel(p, area(0), *history_, axis, QStringLiteral("Satellites"),
            {{kPointColour, QStringLiteral("used"), [](const S& s) { return double(s.used); }},
             {Qt::gray, QStringLiteral("in view"), [](const S& s) { return double(s.inView); }}},
            4);
  DrawPanel(p, area(1), *history_, axis, QStringLiteral("PDOP"),
            {{kCep95Colour, QString(), [](const S& s) { return s.pdop; }}}, 2);
  DrawPanel(p, area(2), *history_, axis, QStringLiteral("Mean SNR of used, dB-Hz"),
            {{kCep50Colour, QString(), [](const S& s) { return s.meanSnrUsed; }}}, 50);
  // The panels have the same left edge and width, so one row of ticks under the last serves all
  // three.
  DrawTimeTicks(p, axis, area(2));
}

SignalStrips::SignalStrips(QWidget* parent) : QWidget(parent) {
  setMinimumSize(480, kRowHeight * 4);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(QStringLiteral("Signal history per satellite"));
}

void SignalStrips::Show(const survey::History& history) {
  history_ = &history;
  const int rows = static_cast<int>(history.Tracks().size());
  // Makes room for every strip plus 24 pixels of time ticks: ten tracks need 10 * 22 + 24 = 244. A
  // scroll area around the widget relies on this minimum to know when to scroll.
  setMinimumHeight(std::max(4, rows) * kRowHeight + 24);
  update();
}

void SignalStrips::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (history_ == nullptr) return;
  const TimeAxis axis = AxisOf(*history_);
  const auto& tracks = history_->Tracks();
  const QRectF all(kLabelWidth, 2, width() - kLabelWidth - 10,
                   static_cast<double>(tracks.size()) * kRowHeight);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const QRectF row(all.left(), all.top() + static_cast<double>(i) * kRowHeight, all.width(),
                     kRowHeight - 3);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, row.top(), kLabelWidth - 6, row.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tracks[i].label));
    p.fillRect(row, QColor(244, 246, 249));
    const auto& points = tracks[i].points;
    for (std::size_t k = 0; k < points.size(); ++k) {
      // A point without a value leaves the strip's pale ground showing until the next point.
      if (!points[k].snr) continue;
      const double x0 = axis.X(points[k].time, row);
      // Each value is held until the next point's time; the last has no successor and gets 2
      // pixels.
      const double x1 = k + 1 < points.size() ? axis.X(points[k + 1].time, row) : x0 + 2;
      // 55 fills the row and more is cut off there; the lower bound leaves a sliver for a value of
      // 0. A value of 22 gives a share of 0.4, hence a hue of 0.133 and a bar 7.6 pixels high in
      // the 19 pixel row.
      const double share = std::clamp(*points[k].snr / 55.0, 0.05, 1.0);
      // Weak signals red, strong green, as the eye reads a signal bar.
      const QColor colour = QColor::fromHsvF(static_cast<float>(share / 3.0), 0.75f, 0.85f);
      const double h = row.height() * share;
      // Points closer than a pixel would fade out, so each is drawn at least one pixel wide.
      p.fillRect(QRectF(x0, row.bottom() - h, std::max(1.0, x1 - x0), h), colour);
    }
  }
  DrawTimeTicks(p, axis, all);
}

}  // namespace quelmar::window
