#include "CommandLine.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include <getopt.h>

#include "Printf.h"

namespace quelmar::receiver {
namespace {

template <typename Number>
Number Parse(std::string_view text, const char* name, Number low, Number high) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    const char* kind = std::is_integral_v<Number> ? "a whole number" : "a number";
    throw std::invalid_argument(Printf("--%s: %.*s is not %s from %g to %g", name,
                                       static_cast<int>(text.size()), text.data(), kind,
                                       static_cast<double>(low), static_cast<double>(high)));
  }
  return value;
}

double Real(std::string_view text, const char* name, double low, double high) {
  return Parse(text, name, low, high);
}

int Whole(std::string_view text, const char* name, int low, int high) {
  return Parse(text, name, low, high);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

void StartAt(std::string_view text, Position& start) {
  const auto parts = Split(text, ',');
  if (parts.size() != 2 && parts.size() != 3) {
    throw std::invalid_argument("--start: give LAT,LON or LAT,LON,ALT");
  }
  start.latitude = Real(parts[0], "start", -89.9, 89.9);
  start.longitude = Real(parts[1], "start", -180, 180);
  if (parts.size() == 3) start.altitude = Real(parts[2], "start", -500, 20000);
}

Talker TalkerOf(std::string_view text) {
  if (text == "GP") return Talker::GP;
  if (text == "GN") return Talker::GN;
  throw std::invalid_argument("--talker: GP or GN");
}

// GPS and any of GLONASS, GALILEO, BEIDOU; more than GPS means the GN talker.
void SystemsOf(std::string_view text, ReceiverOptions& receiver) {
  bool gps = false;
  bool glonass = false;
  for (std::string_view name : Split(text, ',')) {
    if (name == "GPS") {
      gps = true;
    } else if (name == "GLONASS") {
      glonass = true;
    } else if (name == "GALILEO") {
      receiver.galileo = true;
    } else if (name == "BEIDOU") {
      receiver.beidou = true;
    } else {
      throw std::invalid_argument("--systems: GPS and any of GLONASS, GALILEO, BEIDOU");
    }
  }
  if (!gps) throw std::invalid_argument("--systems: GPS is always on");
  if (glonass || receiver.galileo || receiver.beidou) receiver.talker = Talker::GN;
}

int Packet(std::string_view text, const char* name) {
  return Whole(text, name, 0, 65534);
}

StartType PowerUp(std::string_view text) {
  if (text == "hot") return StartType::Hot;
  if (text == "warm") return StartType::Warm;
  if (text == "cold") return StartType::Cold;
  throw std::invalid_argument("--power-up: hot, warm or cold");
}

void Answer(std::string_view text, Faults& faults) {
  const auto parts = Split(text, '=');
  if (parts.size() != 2) throw std::invalid_argument("--answer: give CMD=FLAG, as 314=2");
  faults.answers[Whole(parts[0], "answer", 0, 999)] = Whole(parts[1], "answer", 0, 3);
}

using Setter = void (*)(std::string_view value, CommandLine& line);

struct OptionEntry {
  const char* name;
  const char* argument;  // nullptr: a switch
  const char* help;
  Setter set;
};

constexpr double kLongest = 86400;  // seconds
constexpr int kFirstId = 1000;      // getopt's values for the options, clear of '?' and ':'

// The one list of options: getopt's table, the help text and the parsing all come from it.
constexpr std::array kOptions{
    OptionEntry{"port", "N", "register as ComN (link comN in the port directory); default 1",
                [](auto v, auto& l) { l.port = Whole(v, "port", 1, 99); }},
    OptionEntry{"baud", "RATE", "the receiver's own line rate; default 115200",
                [](auto v, auto& l) { l.receiver.baud = Whole(v, "baud", 300, 4000000); }},
    OptionEntry{"pace", nullptr, "bytes take their time on the line both ways (rate / 10 a second)",
                [](auto, auto& l) { l.receiver.pace = true; }},
    OptionEntry{"talker", "GP|GN", "GP (GPS only, default) or GN (GPS and GLONASS)",
                [](auto v, auto& l) { l.receiver.talker = TalkerOf(v); }},
    OptionEntry{"systems", "GPS[,GLONASS][,GALILEO][,BEIDOU]",
                "the systems in the sky; more than GPS sends the GN talker, one GSA per system",
                [](auto v, auto& l) { SystemsOf(v, l.receiver); }},
    OptionEntry{"nmea", "4.10", "GSA ends with its system id, GSV with its signal id",
                [](auto v, auto& l) {
                  if (v != "4.10") throw std::invalid_argument("--nmea: only 4.10");
                  l.receiver.nmea410 = true;
                }},
    OptionEntry{"start", "LAT,LON[,ALT]", "start position in degrees (and metres)",
                [](auto v, auto& l) { StartAt(v, l.receiver.course.start); }},
    OptionEntry{"speed", "KMH", "speed over ground in km/h; default 18",
                [](auto v, auto& l) { l.receiver.course.speedKmh = Real(v, "speed", 0, 2000); }},
    OptionEntry{
        "heading", "DEG", "course over ground, degrees from north; default 60",
        [](auto v, auto& l) { l.receiver.course.headingDegrees = Real(v, "heading", 0, 360); }},
    OptionEntry{"release", "TEXT", "firmware release reported by PMTK705",
                [](auto v, auto& l) { l.receiver.release = std::string(v); }},
    OptionEntry{"power-up", "hot|warm|cold", "kind of start at power-up; default hot",
                [](auto v, auto& l) { l.receiver.powerUp = PowerUp(v); }},
    OptionEntry{
        "no-fix-hot", "S", "seconds without fix after a hot start; default 2",
        [](auto v, auto& l) { l.receiver.fixTimes.hot = Real(v, "no-fix-hot", 0, kLongest); }},
    OptionEntry{
        "no-fix-warm", "S", "seconds without fix after a warm start; default 15",
        [](auto v, auto& l) { l.receiver.fixTimes.warm = Real(v, "no-fix-warm", 0, kLongest); }},
    OptionEntry{
        "no-fix-cold", "S", "seconds without fix after a cold start; default 35",
        [](auto v, auto& l) { l.receiver.fixTimes.cold = Real(v, "no-fix-cold", 0, kLongest); }},
    OptionEntry{"assisted-fix", "S",
                "seconds without fix, warm or cold start with valid EPO data; default 5",
                [](auto v, auto& l) {
                  l.receiver.fixTimes.assisted = Real(v, "assisted-fix", 0, kLongest);
                }},
    OptionEntry{"fix-2d", "S", "seconds the first fix stays 2D; default 1",
                [](auto v, auto& l) { l.receiver.fixTimes.twoD = Real(v, "fix-2d", 0, kLongest); }},
    OptionEntry{"time-scale", "F",
                "run simulated time (fixes, line, UTC) F times faster; default 1",
                [](auto v, auto& l) { l.receiver.timeScale = Real(v, "time-scale", 0.01, 1000); }},
    OptionEntry{"noise-m", "SIGMA",
                "independent normal error of SIGMA metres east and north in each fix; default 0",
                [](auto v, auto& l) { l.receiver.noiseMetres = Real(v, "noise-m", 0, 10000); }},
    OptionEntry{"seed", "N", "seed of the noise, for a repeatable series; default random",
                [](auto v, auto& l) {
                  l.receiver.seed = static_cast<unsigned>(Whole(v, "seed", 0, 2147483647));
                }},
    OptionEntry{"epo-state", "FILE", "keep the stored EPO data in FILE between runs",
                [](auto v, auto& l) { l.receiver.epoState = std::string(v); }},
    OptionEntry{"refuse-binary", nullptr, "answer PMTK253 with flag 2, stay in NMEA",
                [](auto, auto& l) { l.receiver.faults.refuseBinary = true; }},
    OptionEntry{"ignore-binary", nullptr, "never answer PMTK253, stay in NMEA",
                [](auto, auto& l) { l.receiver.faults.ignoreBinary = true; }},
    OptionEntry{"silent-after", "N", "from EPO packet N on, answer and send nothing",
                [](auto v, auto& l) { l.receiver.faults.silentAfter = Packet(v, "silent-after"); }},
    OptionEntry{"nack-at", "N", "refuse EPO packet N (result 0)",
                [](auto v, auto& l) { l.receiver.faults.nackAt = Packet(v, "nack-at"); }},
    OptionEntry{"wrong-seq-at", "N", "acknowledge EPO packet N with sequence N+1",
                [](auto v, auto& l) { l.receiver.faults.wrongSeqAt = Packet(v, "wrong-seq-at"); }},
    OptionEntry{
        "interleave", "K", "K binary packets of another length before each EPO acknowledgement",
        [](auto v, auto& l) { l.receiver.faults.interleave = Whole(v, "interleave", 0, 100); }},
    OptionEntry{"corrupt", "SHARE", "send a share (0 to 1) of sentences with a bad checksum",
                [](auto v, auto& l) { l.receiver.faults.corrupt = Real(v, "corrupt", 0, 1); }},
    OptionEntry{"answer", "CMD=FLAG",
                "answer command CMD with PMTK001 flag 0 to 3, not acting (repeatable)",
                [](auto v, auto& l) { Answer(v, l.receiver.faults); }},
    OptionEntry{"unplug-after", "T", "after T seconds the device vanishes and the receiver exits",
                [](auto v, auto& l) {
                  l.receiver.faults.unplugAfter = Real(v, "unplug-after", 0, kLongest);
                }},
    OptionEntry{"replay", "FILE", "send a recorded NMEA log instead of simulating",
                [](auto v, auto& l) { l.receiver.replay = std::string(v); }},
    OptionEntry{
        "replay-rate", "HZ", "replay HZ fixes a second instead of as recorded",
        [](auto v, auto& l) { l.receiver.replayRate = Real(v, "replay-rate", 0.01, 1000); }},
    OptionEntry{"loop", nullptr, "start the replay over at its end",
                [](auto, auto& l) { l.receiver.loop = true; }},
    OptionEntry{"make-epo", "FILE", "write an EPO file starting now, then exit",
                [](auto v, auto& l) { l.makeEpo = std::string(v); }},
    OptionEntry{"days", "N", "days of EPO data for --make-epo; default 7",
                [](auto v, auto& l) { l.days = Whole(v, "days", 1, 35); }},
    OptionEntry{"print-device", nullptr,
                "print only the device path and the port name, one line each",
                [](auto, auto& l) { l.printDevice = true; }},
    OptionEntry{"help", nullptr, "show this list", [](auto, auto& l) { l.help = true; }},
};

}  // namespace

std::variant<CommandLine, std::string> ParseCommandLine(int argc, char** argv) {
  std::vector<option> table;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    const OptionEntry& entry = kOptions[i];
    table.push_back({entry.name, entry.argument ? required_argument : no_argument, nullptr,
                     kFirstId + static_cast<int>(i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  CommandLine line;
  optind = 0;  // start afresh, whoever parsed before
  opterr = 0;
  try {
    int id = 0;
    while ((id = ::getopt_long(argc, argv, "", table.data(), nullptr)) != -1) {
      const auto index = static_cast<std::size_t>(id - kFirstId);
      if (id < kFirstId || index >= kOptions.size()) {
        return std::string("unknown option or missing value: ") + argv[optind - 1];
      }
      kOptions[index].set(optarg ? optarg : "", line);
    }
  } catch (const std::invalid_argument& wrong) {
    return std::string(wrong.what());
  }
  if (optind < argc) return std::string("unexpected argument: ") + argv[optind];
  if (line.receiver.faults.refuseBinary && line.receiver.faults.ignoreBinary) {
    return std::string("--refuse-binary and --ignore-binary exclude each other");
  }
  if (const auto& state = line.receiver.epoState) {
    const std::filesystem::path directory = state->has_parent_path() ? state->parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
      return "--epo-state: there is no directory " + directory.string();
    }
  }
  return line;
}

std::string HelpText() {
  std::string text =
      "quelmar-receiver: a simulated MTK GPS receiver on a pseudo-terminal.\n"
      "It prints its device path and port name, registers itself as ComN and runs until\n"
      "SIGINT, SIGTERM or SIGHUP.\n\nOptions:\n";
  for (const OptionEntry& entry : kOptions) {
    std::string left = std::string("  --") + entry.name;
    if (entry.argument) left += std::string(" ") + entry.argument;
    left.resize(std::max<std::size_t>(left.size() + 1, 28), ' ');
    text += left + entry.help + "\n";
  }
  return text;
}

}  // namespace quelmar::receiver
