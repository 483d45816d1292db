// A room's web embeds as a whole: all of them moved after a zoom or layout change.
#include "core/Globals.h"
#include "room/TheRoom.h"

bool TheRoom::hasWebEmbed() const {
  for (const auto& d : door)
    if (d && d->webViewerActive) return true;
  return false;
}

void TheRoom::MoveEmbedsNow() {
  mEmbedsMovePending = false;
  const auto spots = door;  // a move may run a script that edits the list
  for (const auto& d : spots)
    if (d && d->webViewerActive) d->moveWebViewer();
}

void TheRoom::EmbedsMoveFallback() {
  if (!Globals::MainClosed && mEmbedsMovePending) MoveEmbedsNow();
}
