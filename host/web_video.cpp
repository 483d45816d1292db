// SETSPOTVIDEOAUDIO and VIDEOVOLUME: the sound of the video a spot shows in its current
// state, for scripts of the spot's own kind.
#include <string>

#include "core/Globals.h"
#include "host/HostCommandFrame.h"
#include "host/ScriptMediaHooks.h"
#include "host/pen_commands.h"
#include "platform/base/String.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"

using namespace HostFrame;

namespace {

void Orange(const std::string& text) { Globals::DebugLogCat(Globals::UI, text, fw::Color::RGB(204, 136, 0)); }
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// The first player of the spot's current picture; the reason, for VIDEOVOLUME's log, when none.
std::shared_ptr<ScriptVideoPlayer> PlayerOf(ZirnExecutionContext& c, int64_t id, bool speak) {
  // Each lookup below needs the one before it, so the checks run in this order and the first that
  // fails ends the search with nullptr.
  KeldarController* kc = Controller(c);
  TheRoom* r = kc ? kc->parentroom : nullptr;
  if (!r) {
    if (speak) Orange("[VideoVol] bail: no kc/parentroom");
    return nullptr;
  }
  auto spot = r->RETURNdoorINDEX(id);
  if (!spot) {
    if (speak) Orange("[VideoVol] bail: door " + std::to_string(id) + " not found");
    return nullptr;
  }
  // The test cuts both ways: a room script reaches only spots with roomGenerated set, and any
  // other script only spots without it.
  if (kc->isRoomScript() != spot->roomGenerated) {
    if (speak)
      Orange(std::string("[VideoVol] bail: permission (isRoomScript=") + TrueFalse(kc->isRoomScript()) +
             " door.roomGenerated=" + TrueFalse(spot->roomGenerated) + ")");
    return nullptr;
  }
  // The spot's state picks the picture, so the same id can lead to another player, or to none,
  // once the state changes.
  auto pic = r->RETURNdoorpicINDEX(*spot, spot->state);
  if (!pic) {
    if (speak)
      Orange("[VideoVol] bail: no state pic (door " + std::to_string(id) + " state " + std::to_string(spot->state) +
             ")");
    return nullptr;
  }
  const auto players = ScriptMediaHooks::Get().VideoPlayers(*r);
  // Players are matched by name alone, so when two carry the picture's name the earlier in the
  // list is taken.
  for (const auto& p : players)
    if (p && fw::String::Compare(p->SpotName(), pic->name) == 0) return p;
  if (speak)
    Orange("[VideoVol] NO player matched pic.name='" + pic->name + "' among " + std::to_string(r->doorVideoPlayers.size()) +
           " players");
  return nullptr;
}

void SetSpotVideoAudio(ZirnExecutionContext& c) {
  // Both arguments come off the stack before the lookup, id first, so a spot without a player
  // leaves none behind.
  const int64_t id = PopInt(c);
  const bool on = PopInt(c) != 0;
  if (auto p = PlayerOf(c, id, false)) {
    if (on) p->EnableAudio();
    else p->DisableAudio();
  }
}

void VideoVolume(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t volume = PopInt(c);
  // The volume goes to the player as the script gave it, with no range check here.
  if (auto p = PlayerOf(c, id, true)) p->SetVolume(volume);
}

// A new sound command needs a row here, since RegisterWebVideo registers just this table.
const HostCommandRow kRows[] = {
    {"SETSPOTVIDEOAUDIOCommand", SetSpotVideoAudio},
    {"VIDEOVOLUMECommand", VideoVolume},
};

}  // namespace

void KeldarPenCommands::RegisterWebVideo() { Register(kRows); }
