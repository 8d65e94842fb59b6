#pragma once

namespace quelmar::receiver {

enum class StartType { Hot, Warm, Cold, FullCold };
enum class FixMode { NoFix, Fix2D, Fix3D };

// Seconds without fix after each kind of start, and how long the first fix stays 2D.
struct FixTimes {
  double hot = 2;
  double warm = 15;
  double cold = 35;
  double assisted = 5;  // warm and cold starts with valid EPO data for the current time
  double twoD = 1;
};

// The receiver's progress from a start to a 3D fix: searching (no fix), a brief 2D fix, then 3D.
class FixLogic {
 public:
  explicit FixLogic(FixTimes times) : times_(times) {}

  void Restart(StartType type, double now, bool assisted);
  FixMode ModeAt(double now) const;
  // Share (0 to 1) of the satellites acquired so far: they come in one by one while searching.
  double AcquiredShare(double now) const;
  // After a cold start the receiver knows neither almanac nor position until it has a fix.
  bool SkyKnown(double now) const;

 private:
  FixTimes times_;
  StartType type_ = StartType::Hot;
  double start_ = 0;
  double searching_ = 0;
};

}  // namespace quelmar::receiver
