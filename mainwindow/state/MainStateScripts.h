#pragma once
// The user's script, the debug switches and the room copied by a chat command.
#include <any>
#include <string>

struct MainStateScripts {
  // The user's script parsed into event handlers, as the script engine hands them over.
  std::any CyborgZirn;
  bool ShowScriptErrors { true };
  bool DebugEnabled { false };
  bool BetaDebugEnabled { false };
  std::string roomcopy;
};
