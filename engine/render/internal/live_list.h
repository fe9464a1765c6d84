#pragma once
// The enabled components of one kind, kept by the components themselves as they are enabled
// and disabled, so that drawing walks only what draws. Internal to engine/render.
#include <cstddef>
#include <vector>

namespace engine::detail {

inline constexpr size_t kNotListed = static_cast<size_t>(-1);

template <class T>
void ListAdd(std::vector<T*>& list, T* item, size_t& index) {
  if (index != kNotListed) return;
  index = list.size();
  list.push_back(item);
}

/// Removes by moving the last entry into the hole; `indexOf` gives an entry's stored index.
template <class T, class IndexOf>
void ListRemove(std::vector<T*>& list, size_t& index, IndexOf indexOf) {
  if (index == kNotListed || index >= list.size()) return;
  const size_t hole = index;
  index = kNotListed;
  list[hole] = list.back();
  list.pop_back();
  if (hole < list.size()) indexOf(list[hole]) = hole;
}

}  // namespace engine::detail
