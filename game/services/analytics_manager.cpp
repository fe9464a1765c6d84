/*
 * Turns level events into named reports with a few parameters, each handed to the analytics client
 * within the call. The client is looked up anew each time and never kept here, and a flush is
 * requested only when the application quits.
 */
#include "game/services/analytics_manager.h"

#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/services/services.h"

namespace game {

void AnalyticsManager::Describe(engine::TypeBuilder<AnalyticsManager>& t) {
  t.Action("SendLevelStart", &AnalyticsManager::SendLevelStart);
}

AnalyticsManager::~AnalyticsManager() {
  if (instance == this) instance = nullptr;
}

void AnalyticsManager::Awake() { instance = this; }

void AnalyticsManager::OnApplicationQuit() { engine::AnalyticsClient::Current().Flush(); }

void AnalyticsManager::SendLevelStart(int level) {
  engine::AnalyticsParams params;
  params["level"] = level;
  engine::AnalyticsClient::Current().Report("level_start", params);
  engine::Debug::Log("Sending level_start data");
}

void AnalyticsManager::SendLevelEnd(int level, bool win) {
  engine::AnalyticsParams params;
  params["level"] = level;
  params["result"] = std::string(win ? "win" : "lose");
  engine::AnalyticsClient::Current().Report("level_finish", params);
  // The explicit std::string makes the + signs join text; two character pointers cannot be added.
  engine::Debug::Log(std::string("Sending level_finish data, win = ") + (win ? "True" : "False"));
}

}  // namespace game
