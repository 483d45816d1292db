// "~theme": switch the colour theme by name, or list the names and the current one.
#include <algorithm>

#include "app/chatcommands/Handlers.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"

namespace ChatCommands {

End ThemeSwitch(Command& c) {
  const std::string name = fw::String::Trim(c.rest);
  const auto names = Theme::AllThemeNames();
  // Matched as SetTheme looks names up, so an accepted name is always switched to.
  if (!name.empty() && std::find(names.begin(), names.end(), name) != names.end()) {
    Theme::SetTheme(name);
    c.log("Theme switched to " + name + ". Some changes apply on next launch.", fw::Color::RGB(0, 0x88, 0));
    return End::Common;
  }
  std::string line = "Usage: ~theme ";
  for (size_t i = 0; i < names.size(); ++i) line += (i ? " | " : "") + names[i];
  c.log(line + "  (current: " + Theme::Current() + ")", kBlue);
  return End::Common;
}

}  // namespace ChatCommands
