#pragma once
// Open windows that show a setting look again after each change made elsewhere: a menu
// choice, a "~" command, the preferences' close, the reset of all settings. The store's
// values are plain variables, so the places that change them in bulk say so here; a window
// keeps its token while it is open and shows the stored value in its call.
#include <functional>
#include <memory>

namespace PrefWatch {

using Token = std::shared_ptr<std::function<void()>>;

// The call runs after each change until the token is let go.
[[nodiscard]] Token Listen(std::function<void()> look);
// Settings may have changed: every open listener looks once. A change made inside a look
// is seen by the looks still to come, not by a second round.
void Changed();

}  // namespace PrefWatch
