// Authoring mode as a room sees it, and the edit pause of the room's background players
// while the authoring window edits the room.
#include "room/TheRoom.h"
#include "room/media/MediaPlayer.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/RoomViewState.h"

bool TheRoom::isAuthoring() const {
  const auto& shown = RoomModelHooks::Current().IsShownRoom;
  return shown && shown(*this) && RoomViewState::Shared().authoring;
}

void TheRoom::SetEditModePaused(bool paused) {
  editModePaused = paused;
  // The players read the flag whenever they set their timer; spot pictures go on.
  for (auto* player : {&backgroundWebPAnimation, &backgroundAnimation, &videoBGPlayer}) {
    if (!*player) continue;
    if (paused) (*player)->SetTimerRunning(false);
    else (*player)->RefreshTimer();
  }
}
