#pragma once
// The top-level client windows of the display in DISPLAY in the order the window manager
// stacks them, bottom first (its _NET_CLIENT_LIST_STACKING), to tell which lies over which.
#include <vector>

namespace kc_test {

// Empty when no window manager lists them.
std::vector<unsigned long> ClientStacking();
// Whether upper stands above lower in that order; false when either is not listed.
bool StacksAbove(unsigned long upper, unsigned long lower);
// With no window manager: the root's children bottom first, which are then the top-level
// windows themselves, and whether upper stands above lower among them.
std::vector<unsigned long> TreeStacking();
bool TreeStacksAbove(unsigned long upper, unsigned long lower);

}  // namespace kc_test
