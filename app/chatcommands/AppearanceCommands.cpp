// Appearance commands: the emoticon codes, the glass switch of the toolbar and tab strip,
// dark mode, large prop thumbnails and the chat input's font size.
#include "app/chatcommands/Handlers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "ui/Declares.h"
#include "ui/Theme.h"
#include "ui/tabs/CustomTabPanelTabs.h"

namespace ChatCommands {
namespace {

// Every handler here returns End::Common, even after a bad argument, so Run goes on to its common
// end. The on/off handlers compare the whole lowercased rest of the line and answer other text
// with a usage line, leaving the setting as it was. Glass and InputSize work on the main window
// and do without it when none is open.
constexpr const char* kEmoticonLines[] = {
    "--- Emoticon Shortcuts ---",
    ":)  :-)  =)  = smile",
    ";)  ;-)      = wink",
    ":D  :-D      = grin",
    "XD  xD       = rofl",
    ":(  :-(      = sad",
    ":'(          = cry",
    ">:(          = angry",
    ":|  :-|      = neutral",
    ":O  :-O      = shocked",
    ":P  :-P      = tongue",
    ":*  :-*      = kiss",
    "B)           = cool",
    "<3           = heart",
    "--- Shortcodes :name: ---",
    ":smile: :grin: :joy: :rofl: :wink: :heart_eyes:",
    ":kiss: :tongue: :thinking: :neutral: :sad: :cry:",
    ":rage: :poop: :shocked: :cool: :sleep: :sick:",
    ":love: :heart: :broken_heart: :thumbsup: :thumbsdown:",
    ":ok: :clap: :pray: :wave: :fire: :star: :100:",
    ":halo: :starstruck: :crazy: :hug: :devil: :party:",
    ":muscle: :handshake: :peace: :eyeroll: :skull: :clown:",
    ":eyes: :zzz: :music: :man_dancing: :woman_dancing:",
    ":swearing: :dog: :cat:",
};

// Restores a preference when the scope ends, however it ends.
struct KeepEmoticons {
  bool saved { Pref::chatLogEmoticons };
  ~KeepEmoticons() { Pref::chatLogEmoticons = saved; }
};

}  // namespace

End Emoticons(Command& c) {
  // The guard copies the preference when it is built, so it must stand before the assignment
  // below; built after it, it would save false and leave the setting off for good.
  KeepEmoticons keep;
  // The codes as typed, not turned into pictures by the chat log.
  Pref::chatLogEmoticons = false;
  const fw::Color heading = fw::Color::RGB(0, 0x66, 0xCC), line = fw::Color::RGB(0x33, 0x33, 0x33);
  // A leading '-' marks a heading and selects the blue, so a new code line in the table must not
  // begin with '-'.
  for (const char* text : kEmoticonLines) c.log(text, text[0] == '-' ? heading : line);
  return End::Common;
}

End Glass(Command& c) {
  (void)c;
  auto main = MainIfOpen();
  if (!main) return End::Common;
  auto strip = main->CustomTabPanelTabs1();
  if (!strip) return End::Common;
  // The strip's height is the record of the current state. At 0 it is hidden, so this call brings
  // it back at height 20; the next call finds 20 and hides it again.
  if (strip->Height() == 0) {
    Declares::FrostWindow(*main, 0, 0, 0, 0);
    strip->SetHeight(20);
    strip->SetTop(0);
  } else {
    main->ToggleToolBar(false, true);
    strip->SetHeight(0);
    strip->SetTop(-100);
  }
  main->Resizer(false, true, false);
  main->Refresh();
  return End::Common;
}

End DarkMode(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "on") {
    // Toggle takes no target state, so the test of IsDark keeps a second "~darkmode on" from
    // switching back to light.
    if (!Theme::IsDark) Theme::Toggle();
    c.log("Dark mode ON", kGreen);
  } else if (a == "off") {
    if (Theme::IsDark) Theme::Toggle();
    c.log("Dark mode OFF", kGreen);
  } else {
    c.log("Usage: ~darkmode on / ~darkmode off", kBlue);
  }
  return End::Common;
}

End BigProps(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "on") {
    Pref::bigPropsEnabled = true;
    c.log("Large prop thumbnails ON. Reopen the Prop Bag to see the change.", kGreen);
  } else if (a == "off") {
    Pref::bigPropsEnabled = false;
    c.log("Large prop thumbnails OFF. Reopen the Prop Bag to see the change.", kRed);
  } else {
    c.log("Usage: ~bigprops on / ~bigprops off", kBlue);
  }
  return End::Common;
}

End InputSize(Command& c) {
  const int64_t n = fw::String::ToInteger(fw::String::Trim(c.rest));
  // 9 and 36 themselves are accepted; 8 or 37 gets the usage line and leaves both the preference
  // and the input field untouched.
  if (n < 9 || n > 36) {
    c.log("Usage: ~inputsize N  (N between 9 and 36)", kBlue);
    return End::Common;
  }
  Pref::chatInputFontSize = n;
  // ApplyChatInputSize is given no size, so the preference is stored first. Without a main window
  // the value is only stored.
  if (auto main = MainIfOpen()) main->ApplyChatInputSize();
  c.log("Chat input size set to " + std::to_string(n) + ".", kGreen);
  return End::Common;
}

}  // namespace ChatCommands
