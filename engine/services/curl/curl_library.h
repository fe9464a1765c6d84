#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

/// Loads libcurl on first use (only an HTTP collector needs it); false with `error` when it
/// cannot. Call before the first curl call; later calls are free.
bool LoadCurl(std::string& error);

/// libcurl's own curl_easy_setopt and curl_easy_getinfo (after LoadCurl). They take a value of
/// any type, which a function of ours could not pass on without undefined behaviour, so the
/// caller calls them through these pointers with the value's own type.
decltype(&::curl_easy_setopt) CurlSetopt();
decltype(&::curl_easy_getinfo) CurlGetinfo();

}  // namespace engine
