#include "engine/physics/internal/pair_cache.h"

namespace engine::internal {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) {
  if (btBroadphasePair* held = findPair(proxy0, proxy1)) return held;
  return btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
}

}  // namespace engine::internal
