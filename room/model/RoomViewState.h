#pragma once
// The modes and records the main bar's items show as check marks and tags, kept as plain
// state of the program. The bar's items and this state are kept in step by the menu
// state (both ways); room drawing and input read only this.
#include <cstdint>
#include <string>

struct RoomViewState {
  bool showNames { true };        // "Show Names"
  bool showDoors { false };       // "Show Doors"
  bool hasShowDoors { true };     // the menu bar has a "Show Doors" item
  bool operatorOn { false };      // "Operator" checked
  bool drawing { false };         // "Draw" checked: the paint tools are open
  // The rest live in the Operator menu, which comes and goes with operator status: while
  // it is not in the bar they are off, -1 and empty.
  bool authoring { false };       // authoring mode on
  int64_t authoringSpot { -1 };   // index in the room's spots of the one selected, -1 none
  bool dragImages { false };      // "Drag Images": a press takes hold of a spot picture
  std::string pictureGrab;        // the picture taken hold of: ten bytes, or empty
  bool showCoords { false };      // "Show Coords": the Operator menu's title shows the pointer
  bool roomInfoOpen { false };    // "Room Info": the room page of the authoring window is open
  bool spotInfoOpen { false };    // "Door Info": the authoring window is open for a spot

  // The one state of the running program.
  static RoomViewState& Shared() {
    static RoomViewState state;
    return state;
  }
};
