/*
 * Runs two measurements over a live receiver link: a survey that gathers fixes and prints their
 * mean and spread, and a series of restarts that prints the time to a fix. CheckSurvey and
 * CheckTtff only test the options. Survey and Ttff read them again and take the settings by
 * std::get, so a check must have passed first or std::bad_variant_access is thrown. Both feed
 * heard sentences to a survey::Recorder, timed by one Seconds object. Survey summarises once
 * listening has ended, while Ttff hands the recorder's findings to a TtffSeries and acts on its
 * answers.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>

#include "command/CommandFraming.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Json.h"
#include "ctl/Replies.h"
#include "ctl/ReplyTexts.h"
#include "survey/Recorder.h"
#include "survey/TtffSeries.h"
#include "text/NumberText.h"

namespace quelmar::ctl {
namespace {

using Clock = ReceiverLink::Clock;
constexpr int kDefaultFixes = 60;
constexpr int kDefaultRuns = 5;

// The survey's clock: seconds since the command started.
class Seconds {
 public:
  double Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  Clock::time_point start_ = Clock::now();
};

// A positive number of an option, within its range; nothing when it is not one.
std::optional<double> Within(const std::string& text, double low, double high) {
  // An empty option counts as no number here, so callers with a default test for emptiness first.
  if (text.empty() || !text::IsDecimalNumber(text)) return std::nullopt;
  const double value = text::LeadingDouble(text);
  // Both bounds belong to the range: with 1 to 3600, 1 and 3600 pass and 0.99 does not.
  if (value < low || value > high) return std::nullopt;
  return value;
}

// survey's end: after a count of fixes, or after some minutes.
struct SurveyEnd {
  int fixes = kDefaultFixes;
  // When set, it ends the survey in place of the count: fixes then keeps its default and Survey
  // ignores it.
  std::optional<double> minutes;
};

// The options as the command reads them, or the usage error they make.
std::variant<SurveyEnd, std::string> SurveyEndOf(const Options& options) {
  if (!options.fixes.empty() && !options.minutes.empty())
    return "survey takes --fixes or --minutes, not both";
  SurveyEnd end;
  if (!options.fixes.empty()) {
    const auto fixes = Within(options.fixes, 1, survey::Recorder::kMostFixes);
    // The range is tested first, so the cast to int sees only values that fit. 2.5 is cut to 2, no
    // longer equals the value read and is refused.
    if (!fixes || *fixes != static_cast<int>(*fixes)) return "survey --fixes takes 1 to 100000";
    end.fixes = static_cast<int>(*fixes);
  }
  if (!options.minutes.empty()) {
    end.minutes = Within(options.minutes, 0.01, 1440);
    // Without this test a refused value would leave minutes empty, which Survey takes as a survey
    // by count of fixes.
    if (!end.minutes) return "survey --minutes takes 0.01 to 1440";
  }
  return end;
}

std::variant<survey::TtffSeries::Settings, std::string> TtffSettingsOf(const Options& options) {
  const auto kind = survey::RestartKindOf(options.restart);
  if (!kind) return "ttff takes --restart hot, warm or cold";
  // Runs are read as a double so that 2.5 can be told from 2 and refused. An option left empty
  // takes its default without passing through Within.
  const auto runs = options.runs.empty() ? std::optional<double>(kDefaultRuns)
                                         : Within(options.runs, 1, survey::TtffSeries::kMostRuns);
  if (!runs || *runs != static_cast<int>(*runs)) return "ttff --runs takes 1 to 20";
  const auto limit = options.limit.empty() ? std::optional(survey::TtffSeries::kDefaultLimit)
                                           : Within(options.limit, 1, 3600);
  if (!limit) return "ttff --limit takes 1 to 3600 seconds";
  return survey::TtffSeries::Settings{*kind, static_cast<int>(*runs), *limit};
}

// Read is a variant whose std::string alternative is the usage error. The settings of a good read
// are dropped, as only the exit status is wanted.
template <typename Read>
int CheckBy(const Read& read) {
  const auto* wrong = std::get_if<std::string>(&read);
  return wrong ? BadUsage(*wrong) : kDone;
}

std::string Metres(std::optional<double> value, int decimals = 2) {
  return value ? JsonNumber(value, decimals) + " m" : "unknown";
}

std::string SurveyText(const survey::Summary& s) {
  const auto line = [](const char* name, const std::string& value) {
    return std::string(name) + value + "\n";
  };
  const auto& m = s.mean;
  // The sign becomes the hemisphere letter and std::abs takes it off the number, so a latitude of
  // -33.5 shows as 33.5 S. Exactly 0 counts as N or E.
  return line("Fixes:      ", std::to_string(s.fixes) + " (" + std::to_string(s.twoD) +
                                  " 2D) over " + JsonNumber(s.spanSeconds, 1) + " s, " +
                                  std::to_string(s.withoutFix) + " epochs without fix") +
         line("Mean:       ",
              JsonNumber(std::abs(m.latitude), 7) + (m.latitude < 0 ? " S  " : " N  ") +
                  JsonNumber(std::abs(m.longitude), 7) + (m.longitude < 0 ? " W" : " E")) +
         line("CEP50:      ", Metres(s.cep50)) + line("CEP95:      ", Metres(s.cep95)) +
         line("2DRMS:      ", Metres(s.drms2)) +
         line("Altitude:   ", Metres(s.altitudeMean, 1) + " mean, " +
                                  Metres(s.altitudeDeviation, 2) + " deviation") +
         line("PDOP:       ",
              (s.pdopMedian ? JsonNumber(s.pdopMedian, 2) : "unknown") + " median") +
         line("Satellites: ", JsonNumber(s.usedMedian, 1) + " used, median");
}

JsonObject SurveyJson(const survey::Summary& s) {
  const bool any = s.fixes > 0;
  // The mean and its spreads are plain numbers even with no fixes, so they are replaced by an
  // empty optional then, lest a number pass for a measured position.
  auto known = [any](double v) { return any ? std::optional(v) : std::nullopt; };
  return JsonObject()
      .Add("class", "survey")
      .Add("fixes", s.fixes)
      .Add("fixes_2d", s.twoD)
      .Add("without_fix", s.withoutFix)
      .Add("span_s", s.spanSeconds, 3)
      .Add("latitude", known(s.mean.latitude), 8)
      .Add("longitude", known(s.mean.longitude), 8)
      .Add("cep50_m", known(s.cep50), 3)
      .Add("cep95_m", known(s.cep95), 3)
      .Add("drms2_m", known(s.drms2), 3)
      .Add("altitude_m", s.altitudeMean, 2)
      .Add("altitude_sd_m", s.altitudeDeviation, 3)
      .Add("pdop_median", s.pdopMedian, 2)
      .Add("used_median", s.usedMedian, 1);
}

// Listens in steps of the reply limit, so a receiver that has fallen silent ends the wait.
// `heard` returns false when it has what it wanted.
ReceiverLink::Ended ListenWhileTalking(ReceiverLink& link, Clock::time_point deadline,
                                       const std::function<bool(const Heard&)>& heard,
                                       bool& silent) {
  for (;;) {
    bool any = false;
    // The step is cut short at the overall deadline. The callback sets `any` before asking
    // `heard`, so a sentence counts as a sign of life whatever `heard` makes of it.
    const auto ended = link.Listen(std::min(deadline, Clock::now() + kReplyLimit),
                                   [&](const Heard& h) { return (any = true) && heard(h); });
    // An end other than a step's timeout goes straight to the caller. At the overall deadline the
    // wait ends normally, without `silent`, even if the last, shortened step heard nothing.
    if (ended != ReceiverLink::Ended::Deadline || Clock::now() >= deadline) return ended;
    if (!any) {
      // The result is Deadline here as well, so this flag is the caller's only way to tell a
      // silent receiver from a survey whose time is up.
      silent = true;
      return ended;
    }
  }
}

}  // namespace

int CheckSurvey(const Options& options) {
  return CheckBy(SurveyEndOf(options));
}

int CheckTtff(const Options& options) {
  return CheckBy(TtffSettingsOf(options));
}

int Survey(const Options& options, ReceiverLink& link) {
  const SurveyEnd end = std::get<SurveyEnd>(SurveyEndOf(options));
  const auto minutes = end.minutes;

  const Seconds clock;
  // Without minutes there is no time limit: the count of fixes, silence, an interruption or the
  // loss of the device ends the wait. 0.5 minutes gives a deadline 30 seconds from now.
  const auto deadline =
      minutes ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double, std::ratio<60>>(*minutes))
              : Clock::time_point::max();
  survey::Recorder recorder;
  int fixed = 0;
  bool silent = false;
  const auto ended = ListenWhileTalking(
      link, deadline,
      [&](const Heard& heard) {
        const auto observed =
            recorder.Heard(heard.fields, heard.changes, link.State(), clock.Now());
        // Epochs without a fix do not bring the survey nearer its count, so a receiver that talks
        // but finds no position keeps a survey by count running.
        if (observed.epoch && observed.epoch->mode != survey::FixMode::None) ++fixed;
        // With minutes set this stays true and the deadline decides. With 60 fixes asked for, the
        // 60th epoch that has one returns false and stops the listening.
        return minutes || fixed < end.fixes;
      },
      silent);
  // Comes before Fixes() is read, so that the summary is made from the recorder's state after the
  // flush.
  recorder.Flush(link.State());
  const survey::Summary summary =
      survey::Summarise(std::vector(recorder.Fixes().begin(), recorder.Fixes().end()));
  // A lost device ends the command before any output: fixes gathered until then are not printed.
  if (ended == ReceiverLink::Ended::Gone) {
    std::fprintf(stderr, "quelmar-ctl: the receiver on %s has gone\n", link.Device().c_str());
    return kFailed;
  }
  // An interrupted survey prints its summary even with no fixes; otherwise at least one is needed.
  if (summary.fixes > 0 || ended == ReceiverLink::Ended::Interrupted) {
    const std::string out = options.json ? SurveyJson(summary).Text() + "\n" : SurveyText(summary);
    std::fputs(out.c_str(), stdout);
  }
  if (ended == ReceiverLink::Ended::Interrupted) return kInterrupted;
  // Fixes heard before the silence have been printed above, yet the exit status still tells that
  // the receiver stopped answering.
  if (silent) {
    ReportNoAnswer(link, "the survey");
    return kNoAnswer;
  }
  if (summary.fixes == 0) {
    std::fprintf(stderr, "quelmar-ctl: no fix from the receiver on %s (%d epochs without fix)\n",
                 link.Device().c_str(), summary.withoutFix);
    return kNoAnswer;
  }
  return kDone;
}

namespace {

// Cold leaves the switch and shares the last return, so a kind added to the enum without a case
// here would be sent as a cold restart.
protocol::Stored RestartOf(survey::RestartKind kind) {
  switch (kind) {
    case survey::RestartKind::Hot:
      return protocol::Stored::HotRestart;
    case survey::RestartKind::Warm:
      return protocol::Stored::WarmRestart;
    case survey::RestartKind::Cold:
      break;
  }
  return protocol::Stored::ColdRestart;
}

// Prints each run as it ends and the series' last line.
class TtffReport {
 public:
  TtffReport(const survey::TtffSeries& series, bool json, std::string epo)
      : series_(series), json_(json), epo_(std::move(epo)) {}

  // JSON output skips this line because End puts the same text into its "epo" field.
  void Start() const {
    if (!json_) std::printf("EPO data: %s\n", epo_.c_str());
  }
  // May be called after any event: shown_ remembers how many runs are out, so with two runs ended
  // and shown_ at 1 only run 2 is printed, and with nothing new nothing is.
  void RunsEnded() {
    const auto& runs = series_.Runs();
    const auto kind = std::string(survey::NameOf(series_.Chosen().kind));
    for (; shown_ < runs.size(); ++shown_) {
      // An empty optional marks a run that failed.
      const auto& run = runs[shown_];
      const int number = static_cast<int>(shown_) + 1;
      if (json_) {
        Print(JsonObject()
                  .Add("class", "ttff_run")
                  .Add("restart", kind)
                  .Add("run", number)
                  .Add("ttff_s", run, 1)
                  .Text());
      } else {
        Print("run " + std::to_string(number) + ": " +
              (run ? JsonNumber(run, 1) + " s"
                   : "failed (no 3D fix within " + JsonNumber(series_.Chosen().limit, 0) + " s)"));
      }
    }
  }
  void End() const {
    const auto& runs = series_.Runs();
    const int failed = series_.Failed();
    const int fixed = static_cast<int>(runs.size()) - failed;
    if (json_) {
      Print(JsonObject()
                .Add("class", "ttff")
                .Add("restart", std::string(survey::NameOf(series_.Chosen().kind)))
                .Add("epo", epo_)
                .Add("limit_s", series_.Chosen().limit, 0)
                .Add("runs", std::span(runs), 1)
                .Add("fixed", fixed)
                .Add("failed", failed)
                .Add("median_s", series_.Median(), 1)
                .Text());
    } else {
      Print("median: " + (series_.Median() ? JsonNumber(series_.Median(), 1) + " s" : "none") +
            " (" + std::to_string(fixed) + " fixed, " + std::to_string(failed) + " failed)");
    }
  }

 private:
  // Flushed line by line, since stdout into a pipe or file is otherwise held back and a reader
  // would not see a run when it ends.
  static void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  // Not owned: the series must outlive the report, which reads its current runs at each call.
  const survey::TtffSeries& series_;
  bool json_;
  std::string epo_;
  std::size_t shown_ = 0;
};

}  // namespace

int Ttff(const Options& options, ReceiverLink& link) {
  const auto settings = std::get<survey::TtffSeries::Settings>(TtffSettingsOf(options));
  const auto kind = settings.kind;

  // Asked before the series begins, so the status is the one from before the first restart.
  // Without an answer the report says "unknown" and the series runs all the same.
  const auto status = Ask<decode::EpoStatus>(link, protocol::Stored::QueryEpoStatus);
  survey::TtffSeries series(settings);
  TtffReport report(series, options.json, status ? OneLine(EpoText(*status)) : "unknown");
  report.Start();

  const Seconds clock;
  survey::Recorder recorder;
  // Prints newly ended runs before sending the next restart. The result tells the listening
  // callback whether to go on: false only once the series is finished.
  const auto act = [&](survey::TtffSeries::Action action) {
    report.RunsEnded();
    if (action == survey::TtffSeries::Action::SendRestart)
      command::SendStored(link, RestartOf(kind));
    return action != survey::TtffSeries::Action::Finished;
  };
  act(series.Begin(clock.Now()));
  // Starts as Deadline to let the loop in. Only a timed-out Listen goes round again; an
  // interruption or a lost device leaves the loop.
  auto ended = ReceiverLink::Ended::Deadline;
  while (series.State() != survey::TtffSeries::Phase::Finished &&
         ended == ReceiverLink::Ended::Deadline) {
    // The series counts in seconds of `clock`, so the remaining time is added to the link's own
    // clock. The extra 0.05 s lets the tick fall just after the series' deadline: due at 120 with
    // the clock at 100, it waits 20.05 s.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(series.Deadline() - clock.Now() + 0.05));
    ended = link.Listen(deadline, [&](const Heard& heard) {
      const double now = clock.Now();
      const auto observed = recorder.Heard(heard.fields, heard.changes, link.State(), now);
      bool going = true;
      // One sentence may bring both findings. The start is passed on first, and the epoch only if
      // that did not finish the series.
      if (observed.receiverStarted)
        going = act(series.On(survey::TtffSeries::Event::ReceiverStarted, now));
      if (going && observed.epoch)
        going = act(series.On(survey::TtffSeries::Event::Epoch, now, observed.epoch->mode));
      return going;
    });
    if (ended == ReceiverLink::Ended::Deadline)
      act(series.On(survey::TtffSeries::Event::Tick, clock.Now()));
  }
  if (ended == ReceiverLink::Ended::Gone) {
    std::fprintf(stderr, "quelmar-ctl: the receiver on %s has gone\n", link.Device().c_str());
    return kFailed;
  }
  // Called without act, so the action it returns is dropped and no further restart goes out to the
  // receiver.
  if (ended == ReceiverLink::Ended::Interrupted) series.On(survey::TtffSeries::Event::Stop, 0);
  report.End();
  if (ended == ReceiverLink::Ended::Interrupted) return kInterrupted;
  return series.Median() ? kDone : kNoAnswer;
}

}  // namespace quelmar::ctl
