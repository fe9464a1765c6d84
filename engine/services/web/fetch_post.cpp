// POSTs in the browser through fetch: PostJson returns at once and the answer is handed over
// from a later turn of the event loop. keepalive lets a POST started as the page is hidden
// finish after the tab closes.
#include <emscripten.h>

#include <map>

#include "engine/services/internal/http_post.h"

namespace engine {
namespace {
using Answered = std::function<void(const PostAnswer&)>;

std::map<int, Answered>& Waiting() {
  static std::map<int, Answered> waiting;
  return waiting;
}

// clang-format off
EM_JS(void, overheat_fetch_post, (int id, const char* url, const char* body, int timeoutMs), {
  var done = false;
  var answer = function(status, why) {
    if (done) return;
    done = true;
    _overheat_post_answered(id, status, why);
  };
  var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
  var timer = setTimeout(function() { if (controller) controller.abort(); answer(0, 2); }, Math.max(1, timeoutMs));
  fetch(UTF8ToString(url), {
    method: 'POST', headers: {'Content-Type': 'application/json'}, body: UTF8ToString(body),
    keepalive: true, redirect: 'manual', signal: controller ? controller.signal : undefined
  }).then(function(response) {
    clearTimeout(timer);
    answer(response.type === 'opaqueredirect' ? 0 : response.status,
           response.type === 'opaqueredirect' ? 3 : 0);
  }, function() { clearTimeout(timer); answer(0, 1); });
});
// clang-format on

const char* WhyNoAnswer(int why) {
  switch (why) {
    case 1:
      return "the browser could not reach it or was refused by its CORS answer";
    case 2:
      return "no answer in the time it was given";
    case 3:
      return "it answered with a redirect, which is not followed";
    default:
      return "no answer";
  }
}
}  // namespace

void PostJson(const std::string& url, const std::string& json, long timeoutMs, Answered answered) {
  if (!IsHttpUrl(url)) {
    answered({0, "not an http:// or https:// URL"});
    return;
  }
  static int nextId = 1;
  const int id = nextId++;
  Waiting()[id] = std::move(answered);
  overheat_fetch_post(id, url.c_str(), json.c_str(), static_cast<int>(timeoutMs));
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void overheat_post_answered(int id, int status, int why) {
  auto& waiting = engine::Waiting();
  auto it = waiting.find(id);
  if (it == waiting.end()) return;
  const engine::Answered answered = std::move(it->second);
  waiting.erase(it);
  answered({status, status ? "" : engine::WhyNoAnswer(why)});
}
