#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quelmar::receiver {

// A recorded NMEA log sent again. Lines are grouped by the UTC time in their sentences (GGA,
// RMC, GLL, ZDA); untimed lines go with the group before them. Groups follow each other as far
// apart as their times are, or `rate` groups a second when a rate is given. Lines keep their
// recorded bytes and line ends; "#" header lines and empty lines are left out.
class Replay {
 public:
  // Nothing, and the reason in `error`, when the file cannot be read or holds no sentence.
  static std::optional<Replay> Load(const std::filesystem::path& file, double rate, bool loop,
                                    std::string& error);

  // The lines due by `now` (simulated seconds since the start of the replay).
  std::vector<std::string> Due(double now);
  // When the next group is due; nothing once a replay without loop has ended.
  std::optional<double> NextDue() const;

 private:
  struct Group {
    std::vector<std::string> lines;
    double delay = 0;  // after the group before it
  };
  Replay(std::vector<Group> groups, bool loop) : groups_(std::move(groups)), loop_(loop) {}

  std::vector<Group> groups_;
  bool loop_;
  std::size_t next_ = 0;
  double nextAt_ = 0;
};

}  // namespace quelmar::receiver
