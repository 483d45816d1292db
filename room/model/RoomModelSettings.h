#pragma once
// The preference values the room model reads, with their first-run defaults. The room
// model reads the live values of the preferences store (FromPref) unless a test hands in
// its own through RoomModelHooks::Settings.
#include <array>
#include <cstdint>
#include <string>

#include "platform/base/Color.h"

struct RoomModelSettings {
  // Name tags
  std::string nametagfontmenu { "Arial" };
  int64_t nametagfontsize { 14 };
  bool nametagboldbevel { true };
  bool nametagbg { false };
  fw::Color nametagbgcolor {};
  bool nametagcustomcolor { false };
  fw::Color nametagtextcolor {};
  // The face colours by colour number (the chat bubbles use the same table).
  std::array<fw::Color, 16> bubblecolors {};

  bool animation { false };           // "Disable prop animations"
  bool enterleave { false };          // announce every departure
  int64_t currentDecorationID { 0 };  // the chosen name-tag decoration; below 1 none
  int64_t proprequestdelay { 100 };   // ms between prop requests to the server
  bool glideNetMoves { true };        // quick short moves of others glide

  bool discordActivityEnabled { false };
  bool discordShowKeldar { true };
  bool discordShowRoomUsers { true };
  bool discordShowServerUsers { true };

  static RoomModelSettings FromPref();
};
