#include "agps/DownloadUrl.h"

#include <algorithm>

namespace quelmar::agps {
namespace {

// Where the account of "scheme://user:pw@host:port/path" lies: from after "//" to the last "@"
// before the path; npos when there is none.
struct Account {
  std::size_t start = std::string_view::npos;
  std::size_t end = std::string_view::npos;  // the "@"
};

Account FindAccount(std::string_view url) {
  const auto slashes = url.find("://");
  if (slashes == std::string_view::npos) return {};
  const std::size_t start = slashes + 3;
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", start), url.size());
  const auto at = url.substr(start, authorityEnd - start).rfind('@');
  if (at == std::string_view::npos) return {};
  return {start, start + at};
}

}  // namespace

bool HasUserInfo(std::string_view url) {
  return FindAccount(url).end != std::string_view::npos;
}

std::string RedactedUrl(std::string_view url) {
  const Account account = FindAccount(url);
  if (account.end == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, account.start)) + "***" + std::string(url.substr(account.end));
}

}  // namespace quelmar::agps
