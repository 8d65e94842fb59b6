#include "link/BaudSearch.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include <pthread.h>

#include "link/ByteSource.h"
#include "link/SentenceFramer.h"

namespace quelmar::link {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kWaitSlice{50};

std::string Describe(std::int64_t baud, std::size_t bytes, int sentences, bool garbage,
                     const std::string& failure) {
  std::string text = std::to_string(baud) + ": ";
  if (!failure.empty()) return text + failure;
  if (bytes == 0) return text + "nothing received";
  text += std::to_string(bytes) + " bytes, ";
  if (garbage) return text + "not NMEA";
  if (sentences == 0) return text + "no valid sentence";
  return text + "only " + std::to_string(sentences) + " valid sentence";
}

}  // namespace

BaudSearch::BaudSearch(Synchronized synchronized, std::unique_ptr<SerialPort> port,
                       IsSentence isSentence, Done done, Trying trying)
    : synchronized_(std::move(synchronized)),
      port_(std::move(port)),
      isSentence_(std::move(isSentence)),
      done_(std::move(done)),
      trying_(std::move(trying)) {}

BaudSearch::Heard BaudSearch::Listen(std::int64_t baud, const std::stop_token& stop) {
  Heard heard;
  if (const auto set = port_->SetRaw8N1(baud); !set) {
    heard.failure = "not accepted (" + set.error().message + ")";
    return heard;
  }
  // What waits was read at the rate before.
  (void)port_->DiscardInput();
  const std::shared_ptr<FdStream>& stream = port_->Stream();
  std::vector<char> buffer(SentenceFramer::kMaxChunk);
  std::string line;
  const auto start = Clock::now();
  while (heard.sentences < kSentencesNeeded && !heard.Garbage() && !stop.stop_requested()) {
    const auto end = start + (heard.LooksLikeNmea() ? kListenWhileNmea : kListenPerRate);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) break;
    const std::size_t waiting = stream->WaitForInput(std::min(left, kWaitSlice));
    if (waiting == 0) continue;
    const std::size_t got =
        stream->Read(std::span(buffer.data(), std::min(waiting, buffer.size())));
    Hear(std::string_view(buffer.data(), got), Clock::now() >= start + kSettle, line, heard);
  }
  return heard;
}

void BaudSearch::Hear(std::string_view bytes, bool settled, std::string& line, Heard& heard) const {
  heard.bytes += bytes.size();
  if (settled) heard.settledBytes += bytes.size();
  for (const char c : bytes) {
    const bool text = (c >= ' ' && c <= '~') || c == '\r' || c == '\n';
    if (!text && settled) ++heard.garbage;
    if (c == '$') {
      heard.dollar = true;
      line.assign(1, c);
    } else if (!line.empty()) {
      line += c;
    }
    if (line.ends_with("\r\n")) {
      if (isSentence_(line)) ++heard.sentences;
      line.clear();
    }
    if (line.size() > SentenceFramer::kMaxSentence) line.clear();
    if (heard.sentences >= kSentencesNeeded) return;
  }
}

std::optional<std::string> BaudSearch::Gone(const Heard& heard) const {
  if (auto gone = port_->Stream()->Gone()) return gone;
  // A rate the port refuses because its device has vanished (a hung-up tty is not read again).
  std::error_code ignored;
  if (!heard.failure.empty() && !std::filesystem::exists(port_->Device(), ignored))
    return "the device is no longer there";
  return std::nullopt;
}

void BaudSearch::Execute(std::stop_token stop) {
  pthread_setname_np(pthread_self(), "BaudSearch");
  std::stop_callback wakeOnStop(stop, [stream = port_->Stream()] { stream->Wake(); });
  std::string tried;
  for (const std::int64_t baud : kRates) {
    if (trying_) synchronized_([&] { trying_(baud); }, stop);
    const Heard heard = Listen(baud, stop);
    if (stop.stop_requested()) break;
    if (const auto gone = Gone(heard)) {
      // Unplugged: no rate is left to try, and the box says what happened.
      const Failure lost{kReceiverDisconnected, port_->Device().string() + ": " + *gone};
      port_->Close();
      synchronized_([&] { done_(lost); }, stop);
      return;
    }
    if (heard.sentences >= kSentencesNeeded) {
      Found found{baud, std::move(port_)};
      // Dropped when a stop comes first: the port then closes with `found`.
      synchronized_([&] { done_(std::move(found)); }, stop);
      return;
    }
    tried += (tried.empty() ? "" : "; ") +
             Describe(baud, heard.bytes, heard.sentences, heard.Garbage(), heard.failure);
  }
  const std::string detail = "Listened up to " + std::to_string(kListenPerRate.count()) +
                             " ms at each rate on " + port_->Device().string() + ". " + tried + ".";
  port_->Close();
  if (!stop.stop_requested())
    synchronized_([&] { done_(Failure{"No receiver answered at any baud rate.", detail}); }, stop);
}

}  // namespace quelmar::link
