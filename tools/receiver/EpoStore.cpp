#include "EpoStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "GpsTime.h"
#include "NmeaFrame.h"
#include "Printf.h"

namespace quelmar::receiver {
namespace {

std::string WeekTowFields(std::int64_t gpsHour) {
  const WeekTow at = WeekTowFromGpsHour(gpsHour);
  return Printf("%lld,%lld", static_cast<long long>(at.week), static_cast<long long>(at.tow));
}

}  // namespace

std::int64_t SetHourOf(const EpoRecord& record) {
  return record[0] | (record[1] << 8) | (record[2] << 16);
}

EpoStore::EpoStore(std::optional<std::filesystem::path> stateFile)
    : stateFile_(std::move(stateFile)) {
  Load();
}

void EpoStore::Replace(std::vector<EpoRecord> records) {
  records_ = std::move(records);
  Group();
  Save();
}

void EpoStore::Clear() {
  Replace({});
}

void EpoStore::Group() {
  sets_.clear();
  for (const EpoRecord& record : records_) {
    const std::int64_t hour = SetHourOf(record);
    if (sets_.empty() || sets_.back().gpsHour != hour) sets_.push_back({hour, 0});
    ++sets_.back().records;
  }
}

bool EpoStore::Covers(std::int64_t gpsHour) const {
  return !sets_.empty() && sets_.front().gpsHour <= gpsHour &&
         gpsHour < sets_.back().gpsHour + kHoursPerSet;
}

std::string EpoStore::StatusReply(std::int64_t gpsHour) const {
  if (sets_.empty()) return FrameSentence("PMTK707,0,0,0,0,0,0,0,0,0");
  std::string inUse = "0,0,0,0";
  for (const EpoSet& set : sets_) {
    if (set.gpsHour <= gpsHour && gpsHour < set.gpsHour + kHoursPerSet) {
      inUse = WeekTowFields(set.gpsHour) + "," + WeekTowFields(sets_.back().gpsHour);
    }
  }
  return FrameSentence(Printf("PMTK707,%zu,%s,%s,%s", sets_.size(),
                              WeekTowFields(sets_.front().gpsHour).c_str(),
                              WeekTowFields(sets_.back().gpsHour).c_str(), inUse.c_str()));
}

// A state file that is missing or not whole records leaves the receiver without data.
void EpoStore::Load() {
  if (!stateFile_) return;
  std::ifstream in(*stateFile_, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (bytes.size() % kEpoRecordBytes != 0) return;
  for (std::size_t at = 0; at < bytes.size(); at += kEpoRecordBytes) {
    EpoRecord record{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), record.size(), record.begin());
    records_.push_back(record);
  }
  Group();
}

// Written aside and renamed into place, so a receiver stopped mid-write keeps the old data.
void EpoStore::Save() const {
  if (!stateFile_) return;
  const std::filesystem::path partial = stateFile_->string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    for (const EpoRecord& record : records_) {
      out.write(reinterpret_cast<const char*>(record.data()),
                static_cast<std::streamsize>(record.size()));
    }
  }
  std::error_code ignored;
  std::filesystem::rename(partial, *stateFile_, ignored);
}

}  // namespace quelmar::receiver
