#pragma once

#include <QMetaObject>
#include <QWidget>
#include <utility>
#include <vector>

namespace quelmar::window {

// The points of a chart's series. A redraw empties and refills the series within one event;
// the chart is repainted once that event is over, and only when its points differ from those
// it shows.
template <class Point>
class ChartSeries {
 public:
  explicit ChartSeries(QWidget& chart) : chart_(chart) {}

  void Clear() {
    points_.clear();
    Changed();
  }
  void Add(Point point) {
    points_.push_back(std::move(point));
    Changed();
  }
  const std::vector<Point>& Points() const { return points_; }

 private:
  void Changed() {
    if (checkPending_) return;
    checkPending_ = true;
    QMetaObject::invokeMethod(
        &chart_,
        [this] {
          checkPending_ = false;
          if (points_ == shown_) return;
          shown_ = points_;
          chart_.update();
        },
        Qt::QueuedConnection);
  }

  QWidget& chart_;
  std::vector<Point> points_;
  std::vector<Point> shown_;
  bool checkPending_ = false;
};

}  // namespace quelmar::window
