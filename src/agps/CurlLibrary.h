#pragma once

#include <string>

#include <curl/curl.h>

namespace quelmar::agps {

// The functions of libcurl that the download uses. The library is loaded the first time a
// download needs it, not with the program: only the assisted-GPS update uses it, and it brings
// two dozen libraries (TLS, Kerberos, LDAP, ...) that would cost every start their loading time
// and several megabytes.
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
};

// The library, loaded and initialised once; nullptr when that failed, with the reason in
// `whyNot`.
const CurlLibrary* LoadCurl(std::string& whyNot);

}  // namespace quelmar::agps
