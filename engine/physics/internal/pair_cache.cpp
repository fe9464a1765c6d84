/*
 * Looks a pair up in Bullet's own hash table before adding it, and hands only a miss to the base
 * class, which filters and inserts.
 */
#include "engine/physics/internal/pair_cache.h"

#include <utility>

namespace engine::internal {
namespace {

// Bullet's hash of a pair of proxy ids (Thomas Wang's).
unsigned int PairHash(unsigned int id0, unsigned int id1) {
  // The order of the ids matters: 3 and 5 give 327683 here, 5 and 3 give 196613.
  unsigned int key = id0 | (id1 << 16);
  key += ~(key << 15);
  key ^= (key >> 10);
  key += (key << 3);
  key ^= (key >> 6);
  key += ~(key << 11);
  key ^= (key >> 16);
  return key;
}

}  // namespace

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) {
  if (btBroadphasePair* held = Held(proxy0, proxy1)) return held;
  return btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
}

btBroadphasePair* PairCache::Held(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  // A pair keeps the proxy of the smaller id first.
  if (proxy0->m_uniqueId > proxy1->m_uniqueId) std::swap(proxy0, proxy1);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  // The mask works as a modulo because the capacity is a power of two: with 8, a hash of 29 lands
  // in bucket 5.
  const int hash = static_cast<int>(PairHash(static_cast<unsigned int>(proxy0->m_uniqueId),
                                             static_cast<unsigned int>(proxy1->m_uniqueId)) &
                                    static_cast<unsigned int>(pairs.capacity() - 1));
  // Guards the read when the table is smaller than the array's capacity; a null result just takes
  // the usual path.
  if (hash >= m_hashTable.size()) return nullptr;
  for (int index = m_hashTable[hash]; index != BT_NULL_PAIR; index = m_next[index]) {
    btBroadphasePair& pair = pairs[index];
    if (pair.m_pProxy0 == proxy0 && pair.m_pProxy1 == proxy1) return &pair;
  }
  return nullptr;
}

}  // namespace engine::internal
