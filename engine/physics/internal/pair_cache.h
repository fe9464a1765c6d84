#pragma once
// The broadphase's list of overlapping pairs.
#include <btBulletDynamicsCommon.h>

namespace engine::internal {

/// Bullet's hashed pair cache, asking its filter only about pairs it does not hold yet. The
/// broadphase offers every overlapping pair of a moved body again in each step; a pair already
/// held stays held whatever the filter says (Bullet's own cache keeps it too), so asking about it
/// again only costs the filter's reads of both objects.
class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                       btBroadphaseProxy* proxy1) override;
};

}  // namespace engine::internal
