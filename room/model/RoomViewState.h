#pragma once
// What the View and Operator menus show as check marks and tags, kept as plain state of
// the program. The menus read and set it; no room rule looks at a menu item.
#include <cstdint>

struct RoomViewState {
  bool showNames { true };        // "Show Names"
  bool showDoors { false };       // "Show Doors"
  bool hasShowDoors { true };     // the menu bar has a "Show Doors" item
  bool operatorOn { false };      // "Operator" checked
  bool authoring { false };       // authoring mode on
  int64_t authoringSpot { -1 };   // index in the room's spots of the one selected, -1 none

  // The one state of the running program.
  static RoomViewState& Shared() {
    static RoomViewState state;
    return state;
  }
};
