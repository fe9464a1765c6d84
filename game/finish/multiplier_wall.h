#pragma once
#include "engine/core/core.h"
#include "engine/data/registry_fwd.h"

namespace game {

/// The wall of multiplier sections at the end of a final set-up. The first section that the
/// hip enters records its multiplier here: that multiplier is the money the win pays (1 when no
/// section was hit).
class MultiplierWall : public engine::Component {
 public:
  static inline engine::Single<MultiplierWall> instance;
  static void Describe(engine::TypeBuilder<MultiplierWall>& t);
  ~MultiplierWall() override;

  void Awake() override;

  /// Records the first hit's multiplier, logs it and plays the win sound; later hits do nothing.
  void Hit(int sectionMultiplier);
  /// The recorded multiplier: the coin reward.
  int GetMultiplier() const { return multiplier; }
  /// True once a section was hit.
  bool IsHit() const { return hit; }
  /// The run report: whether the wall in play was hit, and the multiplier it records.
  void WriteReport(engine::Report& report) const override;

 private:
  bool hit = false;
  int multiplier = 1;
};

}  // namespace game
