#include "engine/services/internal/http_post.h"

#include <curl/curl.h>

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

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void InitOnce() {
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)done;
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

int PostJson(const std::string& url, const std::string& json, long timeoutMs, std::string& error) {
  if (!IsHttpUrl(url)) {
    error = "not an http:// or https:// URL";
    return 0;
  }
  InitOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    error = "cannot start an HTTP request";
    return 0;
  }
  char curlError[CURL_ERROR_SIZE] = "";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // curl reads 0 as no limit at all.
  const long limitMs = std::max(1L, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  if (rc == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  else
    error = curlError[0] ? curlError : curl_easy_strerror(rc);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return static_cast<int>(status);
}

}  // namespace engine
