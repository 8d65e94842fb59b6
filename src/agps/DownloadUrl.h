#pragma once

#include <string>
#include <string_view>

namespace quelmar::agps {

// Whether the address carries an account ("ftp://user:pw@host/..."): a secret in itself.
bool HasUserInfo(std::string_view url);

// The address as it may be shown: any account in it replaced by "***"
// ("http://***@host/MTK7d.EPO"), the rest as written.
std::string RedactedUrl(std::string_view url);

}  // namespace quelmar::agps
