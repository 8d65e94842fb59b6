/*
 * Turns a receiver's EPO status into one of three texts, chosen by its set count, which is
 * compared as a string.
 */
#include "agps/EpoStatusText.h"

#include <cstdio>

namespace quelmar::agps {

std::string EpoStatusText(const decode::EpoStatus& status, const LocalTime& now, float zoneHours) {
  if (status.setCount == "0") return "NO EPO Data!";
  const Remaining left = EpoRemaining(status, now, zoneHours);
  char text[512];
  // Exactly "56" or "28" counts as complete; another value, such as "30", adds the covered span
  // and the request to update again.
  if (status.setCount == "56" || status.setCount == "28") {
    std::snprintf(text, sizeof text, "Remained %d Days %d Hours.", left.days, left.hours);
  } else {
    const double first = GpsToDateTime(status.firstWeek, status.firstTow);
    const double last = GpsToDateTime(status.lastWeek, status.lastTow);
    std::snprintf(
        text, sizeof text,
        "%s %s to %s %s\n Remained %d Days %d Hours.\n(EPO data update is not completely. "
        "Please update again.)",
        ShortDate(first).c_str(), LongTime(first).c_str(), ShortDate(last).c_str(),
        LongTime(last).c_str(), left.days, left.hours);
  }
  return text;
}

}  // namespace quelmar::agps
