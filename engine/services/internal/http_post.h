#pragma once
#include <string>

namespace engine {

/// True for an http:// or https:// URL with a host.
bool IsHttpUrl(const std::string& url);
/// The URL's scheme and host (and port), without path, query or user name: safe to log.
std::string UrlOrigin(const std::string& url);
/// POSTs `json` to an http:// or https:// URL (no redirects followed, certificates checked),
/// waiting at most `timeoutMs` milliseconds for the whole exchange. Returns the HTTP status (0
/// when no answer came in time, with `error` set).
int PostJson(const std::string& url, const std::string& json, long timeoutMs, std::string& error);

}  // namespace engine
