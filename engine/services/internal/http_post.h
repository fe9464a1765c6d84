#pragma once
#include <functional>
#include <string>

namespace engine {

/// True for an http:// or https:// URL with a host.
bool IsHttpUrl(const std::string& url);
/// The URL's scheme and host (and port), without path, query or user name: safe to log.
std::string UrlOrigin(const std::string& url);
/// What a collector answered to a POST: its HTTP status, or 0 with `error` saying why none came.
struct PostAnswer {
  int status = 0;
  std::string error;
};
/// POSTs `json` to an http:// or https:// URL (no redirects followed, certificates checked),
/// giving the whole exchange `timeoutMs` milliseconds at most (0 when no answer came in time),
/// and hands the answer to `answered`. The desktop's back end waits for it and calls `answered`
/// before it returns; the browser's returns at once and calls it from a later turn of the page's
/// event loop, so that the game never waits on the network.
void PostJson(const std::string& url, const std::string& json, long timeoutMs,
              std::function<void(const PostAnswer&)> answered);

}  // namespace engine
