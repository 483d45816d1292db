// The Discord presence switch and its test, which prints Discord's raw answer.
#include "app/chatcommands/Handlers.h"
#include "core/DiscordRPC.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"

namespace ChatCommands {

namespace {
// Without the product's application id there is nothing to announce to Discord: say so
// rather than promise a presence that never comes.
constexpr const char* kNoApplicationId = "Discord: no application id is set, so no presence can be shown.";
}  // namespace

End Discord(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "on") {
    Pref::discordActivityEnabled = true;
    c.room.UpdateDiscordPresence();
    c.log("Discord activity ON. Your presence updates as you move rooms/keldars.", kGreen);
    if (Pref::discordApplicationId.empty()) c.log(kNoApplicationId, kRed);
  } else if (a == "off") {
    Pref::discordActivityEnabled = false;
    DiscordRPC::Disconnect();
    c.log("Discord activity OFF.", kRed);
  } else {
    c.log("Usage: ~discord on / ~discord off", kBlue);
  }
  return End::Common;
}

End DiscordTest(Command& c) {
  if (fw::String::Lowercase(c.rest) == "off") {
    DiscordRPC::ClearActivity();
    DiscordRPC::Disconnect();
    c.log("Discord: presence cleared and disconnected.", kRed);
    return End::Common;
  }
  if (Pref::discordApplicationId.empty()) {
    c.log(kNoApplicationId, kRed);
    return End::Common;
  }
  DiscordRPC::Connect();
  if (!DiscordRPC::IsConnected()) {
    c.log("Discord: could not connect. Is the Discord desktop app running and logged in?", kRed);
    return End::Common;
  }
  const auto [details, state] = c.room.DiscordPresence();
  const std::string reply = DiscordRPC::TestActivity(details, state);
  c.log("Discord reply (screenshot this for the dev):", kGreen);
  c.log("  " + reply, fw::Color::RGB(0, 0x66, 0xAA));
  return End::Common;
}

}  // namespace ChatCommands
