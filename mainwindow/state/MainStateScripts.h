#pragma once
// The user's script, the debug switches and the room copied by a chat command.
#include <any>
#include <optional>
#include <string>

#include "room/dispatch/RoomDescription.h"

struct MainStateScripts {
  // The user's script parsed into event handlers, as the script engine hands them over.
  std::any CyborgZirn;
  bool ShowScriptErrors { true };
  bool DebugEnabled { false };
  bool BetaDebugEnabled { false };
  // Kept as a description, so that a paste writes it in the byte order of the connection
  // it goes to; none until the first copy.
  std::optional<RoomDescription> roomcopy;
};
