#pragma once
// The broadphase's list of overlapping pairs.
#include <btBulletDynamicsCommon.h>

namespace engine::internal {

/// Bullet's hashed pair cache, asking its filter only about pairs it does not hold yet. The
/// broadphase offers every overlapping pair of a moved body again in each step; a pair already
/// held stays held whatever the filter says (Bullet's own cache keeps it too), so asking about it
/// again only costs the filter's reads of both objects.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                       btBroadphaseProxy* proxy1) override;

 private:
  /// The pair of the two proxies when held, else null: Bullet's own look-up, telling the pairs
  /// on the way apart by their proxies' addresses where Bullet's reads both proxies' ids from
  /// memory again for each. Should it not find a held pair (another Bullet's hash), the pair is
  /// looked up the usual way.
  btBroadphasePair* Held(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1);
};

}  // namespace engine::internal
