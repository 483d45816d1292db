// Name tags over the occupants, back to front.
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "props/decorations/DecorationManager.h"

// Walks userLayered in order, so where tags overlap a later occupant's covers an earlier one's,
// each decoration lying beneath its own tag. Given a surface, the decorations go there while the
// tags still go to gr.
void TheRoom::PaintNameTagsMac(fw::Graphics& gr, MyGraphics* surface) {
  // Only the room dims the tags of those a whisper leaves out.
  const bool whispering = !surface && HasWhisperTargets();
  gr.SetTransparency(0);
  for (const auto& u : userLayered) {
    if (!u) continue;
    // A tag at most 10 wide is rebuilt first; if it is still missing or at most 1 wide, the
    // occupant gets neither tag nor decoration.
    if (u->tag && u->tag->Width() <= 10) u->CreateNameTag();
    if (!u->tag || u->tag->Width() <= 1) continue;
    const int64_t left = u->NameXbounds(u->x), top = u->NameYbounds(u->y);
    // This changes the occupant's record, so the decoration stays set after the frame.
    if (u->userid == currentUserId && u->currentDecorationID == 0 && lastDecoID > 0)
      u->currentDecorationID = lastDecoID;
    const bool dimmed = whispering && u->userid != currentUserId && !IsWhisperTarget(u->userid);
    const double opacity = dimmed ? 0.5 : 1.0;
    if (u->currentDecorationID > 0) {
      if (surface)
        DecorationManager::PaintFor(surface, left, top, u->tag->Width(), u->tag->Height(), u->currentDecorationID,
                                    u->userid, opacity);
      else
        DecorationManager::PaintFor(gr, left, top, u->tag->Width(), u->tag->Height(), u->currentDecorationID, u->userid,
                                    opacity, -1);
    }
    std::shared_ptr<fw::Picture> pic = u->NameTag();
    if (dimmed)
      if (auto d = u->DimmedTagPic()) pic = d;
    gr.DrawPicture(*pic, double(left), double(top));
  }
}
