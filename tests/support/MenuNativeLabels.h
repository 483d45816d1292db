#pragma once
// A menu item or a label as the toolkit shows it, for tests that cannot see the toolkit's
// headers.
#include <string>

#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"

namespace kc_test {

// The text the item's native menu item draws (its mnemonic mark taken out), or "" while the
// item has no native item.
std::string ShownLabel(const fw::MenuItem& item);
// The item's native menu item activated, as a click on it does; false without one.
bool ActivateNative(const fw::MenuItem& item);
// The text the label's toolkit label holds and draws.
std::string ShownText(const fw::Label& label);

}  // namespace kc_test
