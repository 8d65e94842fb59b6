#include <cstdio>
#include <string>

#include "agps/EpoStatusText.h"
#include "ctl/Commands.h"
#include "ctl/ExitStatus.h"
#include "ctl/Interrupt.h"
#include "ctl/Json.h"
#include "ctl/Replies.h"
#include "ctl/ReplyTexts.h"
#include "protocol/FixRates.h"

namespace quelmar::ctl {

using protocol::Stored;

namespace {

std::string RatesText(const decode::OutputRates& rates) {
  std::string text;
  for (std::size_t i = 0; i < rates.rates.size(); ++i) {
    if (!text.empty()) text += ' ';
    (text += protocol::kNmeaOutputs[i].sentence) += "=" + std::to_string(rates.rates[i]);
  }
  return text;
}

JsonObject RatesJson(const decode::OutputRates& rates) {
  JsonObject object;
  for (std::size_t i = 0; i < rates.rates.size(); ++i)
    object.Add(protocol::kNmeaOutputs[i].sentence, rates.rates[i]);
  return object;
}

std::string FixRateText(const decode::FixRate& fix) {
  std::string interval = std::to_string(fix.interval) + " ms";
  if (fix.entry < 0) return interval;
  return std::to_string(fix.entry + 1) + " Hz (" + interval + ")";
}

}  // namespace

int Info(const Options& options, ReceiverLink& link) {
  const auto release = Ask<decode::FirmwareRelease>(link, Stored::QueryRelease);
  // At a wrong rate no query can be understood: one wait for nothing is enough.
  const bool ask = !Interrupted() && (release || !link.WrongRate());
  std::optional<decode::OutputRates> rates;
  if (ask) rates = Ask<decode::OutputRates>(link, Stored::QueryOutputRates);
  std::optional<decode::FixRate> fix;
  if (ask && !Interrupted()) fix = Ask<decode::FixRate>(link, Stored::QueryFixRate);
  std::optional<decode::DgpsMode> dgps;
  if (ask && !Interrupted()) dgps = Ask<decode::DgpsMode>(link, Stored::QueryDgpsMode);
  std::optional<decode::EpoStatus> epo;
  if (ask && !Interrupted()) epo = Ask<decode::EpoStatus>(link, Stored::QueryEpoStatus);
  if (Interrupted()) return kInterrupted;

  if (options.json) {
    JsonObject object;
    object.Add("class", "info").Add("port", link.Device()).Add("baud", link.Baud());
    release ? object.Add("firmware", release->text) : object.AddNull("firmware");
    rates ? object.Add("rates", RatesJson(*rates)) : object.AddNull("rates");
    object.Add(
        "fix_interval",
        fix ? std::optional<double>(static_cast<double>(fix->interval) / 1000.0) : std::nullopt, 3);
    dgps ? object.Add("dgps", DgpsName(dgps->mode)) : object.AddNull("dgps");
    epo ? object.Add("epo", EpoJson(*epo)) : object.AddNull("epo");
    std::printf("%s\n", object.Text().c_str());
  } else {
    const std::string none = "(no answer)";
    std::printf("Port:       %s\n", link.Device().c_str());
    std::printf("Firmware:   %s\n", release ? release->text.c_str() : none.c_str());
    std::printf("Outputs:    %s\n", rates ? RatesText(*rates).c_str() : none.c_str());
    std::printf("Fix rate:   %s\n", fix ? FixRateText(*fix).c_str() : none.c_str());
    std::printf("DGPS:       %s\n", dgps ? DgpsName(dgps->mode).c_str() : none.c_str());
    std::printf("EPO data:   %s\n", epo ? OneLine(EpoText(*epo)).c_str() : none.c_str());
  }
  const char* missing = !release ? "PMTK605"
                        : !rates ? "PMTK414"
                        : !fix   ? "PMTK400"
                        : !dgps  ? "PMTK401"
                        : !epo   ? "PMTK607"
                                 : nullptr;
  if (!missing) return kDone;
  ReportNoAnswer(link, missing);
  return kNoAnswer;
}

}  // namespace quelmar::ctl
