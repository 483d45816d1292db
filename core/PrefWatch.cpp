#include "core/PrefWatch.h"

#include <vector>

namespace PrefWatch {
namespace {
std::vector<std::weak_ptr<std::function<void()>>>& listeners() {
  static std::vector<std::weak_ptr<std::function<void()>>> list;
  return list;
}
bool looking = false;
}  // namespace

Token Listen(std::function<void()> look) {
  auto token = std::make_shared<std::function<void()>>(std::move(look));
  auto& list = listeners();
  std::erase_if(list, [](const auto& w) { return w.expired(); });
  list.push_back(token);
  return token;
}

void Changed() {
  if (looking) return;
  looking = true;
  // A copy: a look may open or close a window, which adds or lets go a listener.
  const auto now = listeners();
  for (const auto& w : now)
    if (auto look = w.lock()) try {
        (*look)();
      } catch (...) {
        // One window's failed look leaves the others theirs.
      }
  looking = false;
  std::erase_if(listeners(), [](const auto& w) { return w.expired(); });
}

}  // namespace PrefWatch
