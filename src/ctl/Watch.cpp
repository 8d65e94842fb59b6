#include <chrono>
#include <cstdio>
#include <string>

#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/FixValues.h"
#include "ctl/Json.h"
#include "link/NmeaLog.h"

namespace quelmar::ctl {
namespace {

// A display text, or "-" while the receiver has not said it.
std::string Said(const std::string& text, const char* unit = "") {
  return text.empty() ? "-" : text + unit;
}

// 2026/12/21 10:04:05  N 47°22'36.84"  E 8°32'30.12"  408.0 m  64.80 km/h  3D  PDOP 1.20  sats 8/11
std::string FixLine(const decode::DisplayTexts& t, const FixValues& fix) {
  const auto count = [](const std::optional<int>& n) { return n ? std::to_string(*n) : "-"; };
  // Without a position the window's texts show zeros: a line shows "-" for what is not known.
  const auto known = [](const auto& value, const std::string& text) {
    return value ? text : std::string();
  };
  return Said(t.date) + " " + Said(t.time) + "  " + Said(known(fix.latitude, t.latitude)) + "  " +
         Said(known(fix.longitude, t.longitude)) + "  " +
         Said(known(fix.altitude, t.altitude), " m") + "  " + Said(t.speed) + "  " +
         Said(fix.mode ? *fix.mode : "") + "  PDOP " + Said(fix.pdop ? t.pdop : "") + "  sats " +
         count(fix.used) + "/" + count(fix.inView);
}

bool Print(const std::string& line) {
  return std::printf("%s\n", line.c_str()) >= 0 && std::fflush(stdout) == 0;
}

}  // namespace

int Ending(ReceiverLink::Ended ended, const ReceiverLink& link) {
  if (ended == ReceiverLink::Ended::Interrupted) return kInterrupted;
  if (ended != ReceiverLink::Ended::Gone) return kDone;
  std::fprintf(stderr, "quelmar-ctl: the receiver on %s has gone (device closed or unplugged)\n",
               link.Device().c_str());
  return kFailed;
}

int Watch(const Options& options, ReceiverLink& link) {
  const auto never = ReceiverLink::Clock::time_point::max();
  link.NoticeWrongRate(true);
  if (options.raw) {
    return Ending(link.Listen(never,
                              [](const Heard& heard) {
                                return std::fwrite(heard.sentence.data(), 1, heard.sentence.size(),
                                                   stdout) == heard.sentence.size() &&
                                       std::fflush(stdout) == 0;
                              }),
                  link);
  }
  // A fix is printed when its RMC arrives, the sentence that carries date and speed. A GGA that
  // follows another with no RMC between them shows a receiver that outputs no RMC: its fixes
  // are printed per GGA. The first one is not printed: listening began somewhere in its cycle,
  // so the sentences before it may not all have come yet.
  bool ggaPending = false;
  bool first = true;
  FixValues fix;
  return Ending(link.Listen(never,
                            [&](const Heard& heard) {
                              fix.Take(heard.changes.kind, heard.fields);
                              if (heard.changes.sky) {
                                const auto& sky = link.State().sky.Shown();
                                fix.inView = static_cast<int>(sky.size());
                                if (options.json && !Print(SkyJson(sky, link.State().used)))
                                  return false;
                              }
                              bool due = false;
                              if (heard.changes.kind == decode::SentenceKind::RMC) {
                                due = true;
                                ggaPending = false;
                              } else if (heard.changes.kind == decode::SentenceKind::GGA) {
                                due = ggaPending;
                                ggaPending = true;
                              }
                              if (!due) return true;
                              if (fix.mode) fix.used = link.State().used.Count();
                              const std::string line = FixLine(link.State().texts, fix);
                              const bool printed =
                                  first || Print(options.json ? FixJson(fix, line) : line);
                              first = false;
                              fix.Printed();
                              return printed;
                            }),
                link);
}

int Record(const Options& options, ReceiverLink& link) {
  link::NmeaLog log;
  if (const auto opened = log.Open(options.words[1]); !opened) {
    std::fprintf(stderr, "quelmar-ctl: Open Error (%s)\n", Explain(opened.error()).c_str());
    return kFailed;
  }
  std::fprintf(stderr, "quelmar-ctl: recording %s into %s until interrupted\n",
               link.Device().c_str(), options.words[1].c_str());
  link.NoticeWrongRate(true);
  // At full speed a read brings a sentence or two and a write costs more than decoding them: the
  // sentences go out in pieces of kLogPiece bytes, or kLogLag after the first still unwritten.
  constexpr std::size_t kLogPiece = 4096;
  constexpr auto kLogLag = std::chrono::milliseconds(100);
  std::string pending;
  ReceiverLink::Clock::time_point since;
  const auto ended = link.Listen(
      ReceiverLink::Clock::time_point::max(),
      [&](const Heard& heard) {
        if (pending.empty()) since = ReceiverLink::Clock::now();
        pending += heard.sentence;
        return true;
      },
      [&] {
        if (pending.empty()) return;
        if (pending.size() < kLogPiece && ReceiverLink::Clock::now() - since < kLogLag) return;
        log.Write(pending);
        pending.clear();
      });
  if (!pending.empty()) log.Write(pending);
  log.Close();
  return Ending(ended, link);
}

}  // namespace quelmar::ctl
