#include "Replay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace quelmar::receiver {
namespace {

constexpr double kLongestPause = 10.0;  // a longer or backward step is a clock jump, not a pause
constexpr double kDefaultPause = 1.0;

std::string_view Field(std::string_view sentence, int index) {
  for (int i = 0; i < index; ++i) {
    const auto comma = sentence.find(',');
    if (comma == std::string_view::npos) return {};
    sentence.remove_prefix(comma + 1);
  }
  return sentence.substr(0, sentence.find_first_of(",*\r\n"));
}

// Seconds of the day from the sentence's hhmmss.sss field, for the sentences that carry one.
std::optional<double> SentenceTime(std::string_view line) {
  const std::string_view address = Field(line, 0);
  if (address.size() < 6 || address[0] != '$') return std::nullopt;
  const std::string_view type = address.substr(address.size() - 3);
  const int index = type == "GLL" ? 5 : (type == "GGA" || type == "RMC" || type == "ZDA") ? 1 : 0;
  if (index == 0) return std::nullopt;
  const std::string text(Field(line, index));
  if (text.size() < 6 || !std::all_of(text.begin(), text.begin() + 6, ::isdigit)) {
    return std::nullopt;
  }
  const double seconds = std::atof(text.c_str() + 4);
  return std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(2, 2)) * 60 + seconds;
}

double Pause(double previous, double next) {
  double step = next - previous;
  if (step < -43200) step += 86400;  // past midnight
  return step > 0 && step <= kLongestPause ? step : kDefaultPause;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto end = bytes.find('\n', at);
    std::string line =
        bytes.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    at = end == std::string::npos ? bytes.size() : end + 1;
    if (line.back() != '\n') line += "\r\n";
    const bool blank = line.find_first_not_of("\r\n") == std::string::npos;
    if (!blank && line[0] != '#') lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::optional<Replay> Replay::Load(const std::filesystem::path& file, double rate, bool loop,
                                   std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  const std::vector<std::string> lines =
      LinesOf(std::string(std::istreambuf_iterator<char>(in), {}));
  if (lines.empty()) {
    error = file.string() + " holds no sentence";
    return std::nullopt;
  }
  std::vector<Group> groups(1);
  std::optional<double> groupTime;
  for (const std::string& line : lines) {
    const std::optional<double> time = SentenceTime(line);
    if (time && groupTime && *time != *groupTime) {
      groups.push_back({{}, rate > 0 ? 1.0 / rate : Pause(*groupTime, *time)});
    }
    if (time) groupTime = time;
    groups.back().lines.push_back(line);
  }
  groups.front().delay = rate > 0 ? 1.0 / rate : kDefaultPause;  // when it loops back
  return Replay(std::move(groups), loop);
}

std::vector<std::string> Replay::Due(double now) {
  std::vector<std::string> due;
  while (NextDue() && now >= nextAt_) {
    const Group& group = groups_[next_];
    due.insert(due.end(), group.lines.begin(), group.lines.end());
    next_ = loop_ ? (next_ + 1) % groups_.size() : next_ + 1;
    if (next_ < groups_.size()) nextAt_ += groups_[next_].delay;
  }
  return due;
}

std::optional<double> Replay::NextDue() const {
  if (next_ >= groups_.size()) return std::nullopt;
  return nextAt_;
}

}  // namespace quelmar::receiver
