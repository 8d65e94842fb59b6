// Any bytes a receiver sends, through the command line's receive path (framer, dispatcher, the
// fix values) into every JSON object it writes from them: each must be valid JSON, read by a
// reader of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "JsonCheck.h"
#include "ctl/FixValues.h"
#include "ctl/Json.h"
#include "ctl/ReplyTexts.h"
#include "decode/Dispatcher.h"
#include "link/SentenceFramer.h"

using namespace quelmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  decode::ReceiverState state;
  decode::SentenceDispatcher dispatcher(state, {std::chrono::seconds(3600), '.'});
  link::SentenceFramer framer;
  ctl::FixValues fix;
  framer.Feed(std::string_view(reinterpret_cast<const char*>(data), size),
              [&](std::string_view sentence) {
                const auto changes = dispatcher.Dispatch(sentence);
                if (!changes) return true;
                fix.Take(decode::KindOf(dispatcher.Fields()[0]), dispatcher.Fields());
                fix.used = state.used.Count();
                fuzz::JsonCheck(ctl::FixJson(fix, state.texts.latitude + state.texts.time));
                if (changes->sky) fuzz::JsonCheck(ctl::SkyJson(state.sky.Shown(), state.used));
                if (changes->reply) {
                  if (const auto* epo = std::get_if<decode::EpoStatus>(&*changes->reply))
                    fuzz::JsonCheck(ctl::EpoJson(*epo).Text());
                  if (const auto* release = std::get_if<decode::FirmwareRelease>(&*changes->reply))
                    fuzz::JsonCheck(ctl::JsonObject().Add("firmware", release->text).Text());
                }
                fuzz::JsonCheck(ctl::JsonObject().Add("sentence", sentence).Text());
                return true;
              });
  return 0;
}
