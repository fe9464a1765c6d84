// The curl functions the program calls, loaded with libcurl on first use. Each is defined here
// under its own name and passes the call on, so that the code using curl reads as usual.
#include "engine/services/curl/curl_library.h"

#include "engine/platform/shared_library.h"

// Besides these, the two that take a value of any type (curl_easy_setopt, curl_easy_getinfo),
// reached through CurlSetopt and CurlGetinfo.
#define OVERHEAT_CURL_FUNCTIONS(X)                                                       \
  X(void, curl_easy_cleanup, (CURL * curl), (curl))                                      \
  X(CURL*, curl_easy_init, (void), ())                                                   \
  X(CURLcode, curl_easy_perform, (CURL * curl), (curl))                                  \
  X(const char*, curl_easy_strerror, (CURLcode code), (code))                            \
  X(CURLcode, curl_global_init, (long flags), (flags))                                   \
  X(curl_slist*, curl_slist_append, (curl_slist * list, const char* data), (list, data)) \
  X(void, curl_slist_free_all, (curl_slist * list), (list))

namespace engine {
namespace {
struct CurlFunctions {
  OVERHEAT_CURL_FUNCTIONS(OVERHEAT_FUNCTION_POINTER)
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
};

bool Resolve(const SharedLibrary& library, CurlFunctions& table, std::string& error) {
  return OVERHEAT_CURL_FUNCTIONS(OVERHEAT_FIND_FUNCTION)
             library.Find("curl_easy_setopt", table.curl_easy_setopt, error) &&
         library.Find("curl_easy_getinfo", table.curl_easy_getinfo, error);
}

LibraryFunctions<CurlFunctions>& Curl() {
  static LibraryFunctions<CurlFunctions> curl({"libcurl.so.4", "libcurl-gnutls.so.4"}, &Resolve);
  return curl;
}
}  // namespace

bool LoadCurl(std::string& error) { return Curl().Load(error); }

decltype(&::curl_easy_setopt) CurlSetopt() { return Curl().Get().curl_easy_setopt; }

decltype(&::curl_easy_getinfo) CurlGetinfo() { return Curl().Get().curl_easy_getinfo; }

}  // namespace engine

#define OVERHEAT_FORWARD(ret, name, params, args) \
  ret name params { return engine::Curl().Get().name args; }
extern "C" {
OVERHEAT_CURL_FUNCTIONS(OVERHEAT_FORWARD)
}
