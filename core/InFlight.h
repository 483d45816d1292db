#pragma once
// The lists that keep requests in flight alive: a finished one is taken out by a search from
// the last entry for that very object, so that a list holding it twice loses one.
#include <cstddef>
#include <memory>
#include <vector>

namespace Globals {

template <typename T>
void ForgetInFlight(std::vector<std::shared_ptr<T>>& list, const T* item) {
  if (!item) return;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i].get() == item) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      return;
    }
}

}  // namespace Globals
