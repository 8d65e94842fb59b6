#include <chrono>
#include <cstdio>
#include <string>

#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Json.h"
#include "link/NmeaLog.h"

namespace quelmar::ctl {
namespace {

struct Fix {
  const decode::DisplayTexts& texts;
  int used;
  int inView;
};

// 2026/12/21 10:04:05  N 47°22'36.84"  E 8°32'30.12"  408.0 m  64.80 km/h  3D  PDOP 1.20  sats 8/11
std::string FixLine(const Fix& fix) {
  const auto& t = fix.texts;
  return t.date + " " + t.time + "  " + t.latitude + "  " + t.longitude + "  " + t.altitude +
         " m  " + t.speed + "  " + t.fixMode + "  PDOP " + t.pdop + "  sats " +
         std::to_string(fix.used) + "/" + std::to_string(fix.inView);
}

std::string FixJson(const Fix& fix) {
  const auto& t = fix.texts;
  return JsonObject()
      .Add("date", t.date)
      .Add("time", t.time)
      .Add("latitude", t.latitude)
      .Add("longitude", t.longitude)
      .Add("altitude", t.altitude)
      .Add("speed", t.speed)
      .Add("mode", t.fixMode)
      .Add("pdop", t.pdop)
      .Add("used", fix.used)
      .Add("in_view", fix.inView)
      .Text();
}

bool Print(const std::string& line) {
  return std::printf("%s\n", line.c_str()) >= 0 && std::fflush(stdout) == 0;
}

int Ending(ReceiverLink::Ended ended, const ReceiverLink& link) {
  if (ended != ReceiverLink::Ended::Gone) return kDone;
  std::fprintf(stderr, "quelmar-ctl: the receiver on %s has gone (device closed or unplugged)\n",
               link.Device().c_str());
  return kFailed;
}

}  // namespace

int Watch(const Options& options, ReceiverLink& link) {
  const auto never = ReceiverLink::Clock::time_point::max();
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
  // are printed per GGA.
  bool ggaPending = false;
  return Ending(link.Listen(never,
                            [&](const Heard& heard) {
                              bool due = false;
                              if (heard.kind == decode::SentenceKind::RMC) {
                                due = true;
                                ggaPending = false;
                              } else if (heard.kind == decode::SentenceKind::GGA) {
                                due = ggaPending;
                                ggaPending = true;
                              }
                              if (!due) return true;
                              const int inView = static_cast<int>(link.State().sky.Shown().size());
                              const Fix fix{link.State().texts, link.State().used.Count(), inView};
                              return Print(options.json ? FixJson(fix) : FixLine(fix));
                            }),
                link);
}

int Record(const Options& options, ReceiverLink& link) {
  if (options.words.size() != 2) {
    return BadUsage("log takes one FILE");
  }
  link::NmeaLog log;
  if (const auto opened = log.Open(options.words[1]); !opened) {
    std::fprintf(stderr, "quelmar-ctl: Open Error (%s)\n", Explain(opened.error()).c_str());
    return kFailed;
  }
  std::fprintf(stderr, "quelmar-ctl: recording %s into %s until interrupted\n",
               link.Device().c_str(), options.words[1].c_str());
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
