// The edit pause of the room's background players while the authoring window edits the
// room.
#include "room/TheRoom.h"
#include "room/media/MediaPlayer.h"

void TheRoom::SetEditModePaused(bool paused) {
  editModePaused = paused;
  // The players read the flag whenever they set their timer; spot pictures go on.
  for (auto* player : {&backgroundWebPAnimation, &backgroundAnimation, &videoBGPlayer}) {
    if (!*player) continue;
    if (paused) (*player)->SetTimerRunning(false);
    else (*player)->RefreshTimer();
  }
}
