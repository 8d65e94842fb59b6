#include "agps/CurlLibrary.h"

#include <dlfcn.h>

namespace quelmar::agps {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

struct Loaded {
  CurlLibrary functions{};
  std::string whyNot;
  bool ok = false;

  Loaded() {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      whyNot = dlerror();
      return;
    }
    CurlLibrary& f = functions;
    if (!Resolve(library, "curl_global_init", f.global_init) ||
        !Resolve(library, "curl_easy_init", f.easy_init) ||
        !Resolve(library, "curl_easy_setopt", f.easy_setopt) ||
        !Resolve(library, "curl_easy_perform", f.easy_perform) ||
        !Resolve(library, "curl_easy_getinfo", f.easy_getinfo) ||
        !Resolve(library, "curl_easy_strerror", f.easy_strerror) ||
        !Resolve(library, "curl_easy_cleanup", f.easy_cleanup)) {
      whyNot = std::string(kLibrary) + " lacks " + dlerror();
      return;
    }
    ok = f.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) whyNot = "curl_global_init failed";
  }
};

}  // namespace

const CurlLibrary* LoadCurl(std::string& whyNot) {
  static const Loaded loaded;  // kept loaded for the rest of the run
  whyNot = loaded.whyNot;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace quelmar::agps
