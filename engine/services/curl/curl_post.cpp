// POSTs on the desktop through libcurl; the answer comes before PostJson returns.
#include <curl/curl.h>

#include <algorithm>

#include "engine/services/curl/curl_library.h"
#include "engine/services/internal/http_post.h"

namespace engine {
namespace {
// Reports every byte as taken, because curl aborts a transfer whose callback returns less; with no
// callback it would print the body to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void InitOnce() {
  // The static makes this run once, on the first call, which must follow LoadCurl because the
  // function lives in the loaded library.
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)done;
}

PostAnswer Post(const std::string& url, const std::string& json, long timeoutMs) {
  PostAnswer answer;
  if (!IsHttpUrl(url)) {
    answer.error = "not an http:// or https:// URL";
    return answer;
  }
  std::string why;
  if (!LoadCurl(why)) {
    answer.error = "no HTTP client (" + why + ")";
    return answer;
  }
  InitOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    answer.error = "cannot start an HTTP request";
    return answer;
  }
  char curlError[CURL_ERROR_SIZE] = "";
  const auto setopt = CurlSetopt();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  setopt(curl, CURLOPT_URL, url.c_str());
  setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, which is unsafe with several threads.
  setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // curl reads 0 as no limit at all.
  const long limitMs = std::max(1L, timeoutMs);
  // Connecting also counts towards the total limit below; a timeoutMs of 0 or less becomes 1 ms.
  setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
  setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
  setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Curl keeps this pointer without copying, so json must stay alive until the perform call
  // returns.
  setopt(curl, CURLOPT_POSTFIELDS, json.data());
  setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
  setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  // An HTTP error such as 500 still counts as CURLE_OK here, giving status 500 and an empty error.
  if (rc == CURLE_OK)
    CurlGetinfo()(curl, CURLINFO_RESPONSE_CODE, &status);
  else
    answer.error = curlError[0] ? curlError : curl_easy_strerror(rc);
  // The handle only refers to the header list, so it is freed after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  answer.status = static_cast<int>(status);
  return answer;
}
}  // namespace

void PostJson(const std::string& url, const std::string& json, long timeoutMs,
              std::function<void(const PostAnswer&)> answered) {
  answered(Post(url, json, timeoutMs));
}

}  // namespace engine
