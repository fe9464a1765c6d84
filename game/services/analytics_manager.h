#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// Reports the start and the end of each level to the analytics service and asks the client to
/// send its buffered events when the application quits.
class AnalyticsManager : public engine::Component {
 public:
  static inline engine::Single<AnalyticsManager> instance;
  static void Describe(engine::TypeBuilder<AnalyticsManager>& t);
  ~AnalyticsManager() override;

  void Awake() override;
  void OnApplicationQuit() override;

  /// "level_start" with "level" = `level` (the one-based level number, an integer).
  void SendLevelStart(int level);
  /// "level_finish" with "level" = `level` and "result" = "win" or "lose".
  void SendLevelEnd(int level, bool win);
};

}  // namespace game
