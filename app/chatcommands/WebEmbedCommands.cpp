// Switches of the room web embeds and the web engine's cache.
#include "app/chatcommands/Handlers.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "ui/webviews/WebControls.h"
#include "ui/webviews/WebView2.h"

namespace ChatCommands {

// Switches how web embeds are rendered, retired and hosted, and manages the web engine's cache.
// The commands share one pattern: the argument is lower-cased and compared whole, a known word
// sets a value and confirms it, and anything else reports the current state. Rendering, retirement
// and automatic cleaning are kept in Pref, while the hosting mode is a member of WebView2. Only
// the "clean" branch of WebCache acts on embeds that are already open.
End WebSoft(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  const std::string restart = "Restart KeldarChat for the change to take effect";
  if (a == "on") {
    // Only the preference changes here and no open embed is touched, which is why both branches
    // log the restart line.
    Pref::webEmbedSoftwareRendering = true;
    c.log("Web software rendering ON — GPU disabled for web embeds", kGreen);
    c.log(restart, kBlue);
  } else if (a == "off") {
    Pref::webEmbedSoftwareRendering = false;
    c.log("Web software rendering OFF — GPU acceleration restored", kRed);
    c.log(restart, kBlue);
  } else {
    c.log(Pref::webEmbedSoftwareRendering ? "Web software rendering is currently ON (no GPU)"
                                          : "Web software rendering is currently OFF (GPU enabled)",
          kBlue);
    c.log("Usage: ~websoft on / ~websoft off", kBlue);
  }
  return End::Common;
}

End WebLight(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "on") {
    // The mode is stored as a word, not a flag. The report below compares it with "destroy", so
    // any other value reads as OFF.
    Pref::webEmbedReaperMode = "destroy";
    c.log("Web Light is ON — the player will disappear when the video is done", kGreen);
  } else if (a == "off") {
    Pref::webEmbedReaperMode = "suspend";
    c.log("Web Light is OFF — your players will work normally", kGreen);
  } else {
    c.log(std::string("Web Light is currently ") + (Pref::webEmbedReaperMode == "destroy" ? "ON" : "OFF") +
              ". Usage: ~weblight on / ~weblight off",
          kBlue);
  }
  return End::Common;
}

End WebComp(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "on") {
    // Open embeds are not switched over; they have to be closed and opened again to pick up the
    // new mode.
    WebView2::compositionMode = true;
    c.log("Web composition mode ON (experimental) — new embeds use DirectComposition hosting", kGreen);
    c.log("Close + reopen any embed to apply. WEBCLICKTHRU now works in this mode.", kBlue);
  } else if (a == "off") {
    WebView2::compositionMode = false;
    c.log("Web composition mode OFF — new embeds use the standard windowed path", kRed);
  } else {
    c.log(WebView2::compositionMode ? "Web composition mode is currently ON (experimental)"
                                    : "Web composition mode is currently OFF",
          kBlue);
    c.log("Usage: ~webcomp on / ~webcomp off", kBlue);
  }
  return End::Common;
}

End WebCache(Command& c) {
  const std::string a = fw::String::Lowercase(c.rest);
  if (a == "clean") {
    // Measured before anything is closed or deleted, because the message reports this figure as
    // the space freed.
    const int64_t size = WebControls::MeasureWebView2CacheMB();
    // Destroyed, not parked for reuse: a parked view would keep its cache files open.
    const auto spots = c.room.door;
    // The loop walks a copy of the spot list, so a close that alters the room's own list cannot
    // upset the iteration. The copied shared pointers also keep the spots alive until it ends.
    for (const auto& d : spots)
      if (d && d->webViewerActive) d->closeWebEmbed(false);
    // Must follow the loop above, since cache files held open by a running view could not be
    // removed reliably.
    WebControls::ClearWebView2Cache();
    c.log("Web cache cleaned manually (~" + std::to_string(size) + " MB freed). Active players were closed.", kGreen);
  } else if (a == "on") {
    // Sets the flag only; nothing is deleted by this command, even when the cache is already over
    // the threshold.
    Pref::webCacheAutoClean = true;
    c.log("Auto-clean is ON — cache will be wiped at startup when it exceeds " + std::to_string(Pref::webCacheAutoCleanMB) +
              " MB",
          kGreen);
  } else if (a == "off") {
    Pref::webCacheAutoClean = false;
    c.log("Auto-clean is OFF", kRed);
  } else {
    // The size is measured afresh for each report, so the line shows the cache as it is now.
    c.log("Web cache: " + std::to_string(WebControls::MeasureWebView2CacheMB()) + " MB  /  threshold: " +
              std::to_string(Pref::webCacheAutoCleanMB) + " MB  /  auto-clean: " + (Pref::webCacheAutoClean ? "ON" : "OFF"),
          kBlue);
    c.log("Usage: ~webcache  |  ~webcache clean  |  ~webcache on  |  ~webcache off", kBlue);
  }
  return End::Common;
}

}  // namespace ChatCommands
