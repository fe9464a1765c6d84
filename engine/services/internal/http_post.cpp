/*
 * Checks http(s) URLs and cuts them down to their origin by looking at the text alone. Authority
 * isolates the part between scheme and path, and both public functions then drop anything up to
 * its last '@', so user names do not count as the host.
 */
#include "engine/services/internal/http_post.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The part after "scheme://" up to the path; empty when the URL is not http(s).
std::string Authority(const std::string& url, std::string& scheme) {
  // The lower-cased copy serves only to match the scheme; the result is cut from `url` and keeps
  // its case.
  const std::string lower = Lower(url);
  if (lower.compare(0, 7, "http://") == 0)
    scheme = "http";
  else if (lower.compare(0, 8, "https://") == 0)
    scheme = "https";
  else
    return "";
  const size_t start = scheme.size() + 3;
  const size_t end = url.find_first_of("/?#", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
  std::string scheme;
  const std::string authority = Authority(url, scheme);
  if (authority.empty()) return false;
  const size_t at = authority.rfind('@');
  const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host[0] != ':' &&
         std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; });
}

std::string UrlOrigin(const std::string& url) {
  std::string scheme;
  const std::string authority = Authority(url, scheme);
  if (authority.empty()) return "(not an http URL)";
  const size_t at = authority.rfind('@');
  return scheme + "://" + (at == std::string::npos ? authority : authority.substr(at + 1));
}

}  // namespace engine
