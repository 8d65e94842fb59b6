#pragma once

#include <QWidget>

#include "survey/History.h"
#include "survey/Statistics.h"

namespace quelmar::window {

// Every fix as a point in metres east and north of the mean, with the CEP50 and CEP95 circles;
// 2D fixes are drawn as open squares. Drawn with vectors, so it is sharp at any scale.
class DeviationMap : public QWidget {
  Q_OBJECT

 public:
  explicit DeviationMap(QWidget* parent = nullptr);
  void Show(const survey::Summary& summary);
  // Metres a pixel stands for, and the circles' radii in pixels, as last drawn (for the tests).
  double MetresPerPixel() const { return metresPerPixel_; }
  double Cep50Pixels() const { return summary_.cep50 / metresPerPixel_; }
  double Cep95Pixels() const { return summary_.cep95 / metresPerPixel_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Layout();
  survey::Summary summary_;
  double metresPerPixel_ = 1;
};

// Satellites used and in view, PDOP and the mean SNR of the used satellites, one line chart above
// the other over the same time axis.
class HistoryCharts : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryCharts(QWidget* parent = nullptr);
  void Show(const survey::History& history);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const survey::History* history_ = nullptr;
};

// Each satellite's SNR over the same ten minutes as a strip of its own, labelled as in the bars.
class SignalStrips : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 22;
  explicit SignalStrips(QWidget* parent = nullptr);
  void Show(const survey::History& history);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const survey::History* history_ = nullptr;
};

}  // namespace quelmar::window
