#pragma once
// The users windows' pictures: the rank faces from the built-in smileys at 17 x 17, the
// interface graphics by name, and the copies their lists draw at rest or for hidden rows
// (grey, faded, mirrored). Every copy is baked into new pixels, so a picture already taken
// keeps its colours.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {
class Picture;
}

namespace UsersIcons {
// Every picture a users window's lists draw: the rank faces, the pin and gag sheet, the
// talk and go buttons lit and dim (the room list's go button mirrored), and the room state
// icons with their faded copies for hidden rooms.
struct Set {
  std::shared_ptr<fw::Picture> godface, wizface, memberface, propgagface, pingag, talkPic, talkPicDim, gotoPic,
      gotoPicDim, goto2Pic, goto2PicDim, lockedIcon, lockedGhost, lockableIcon, lockableGhost, openIcon, openGhost;
};
// Fills the set in drawing order; a missing or unreadable interface picture throws there,
// and what was kept before it stays (the buttons and the state icons are kept by group). The faces stay empty when the smileys are not there.
void Load(Set& s);

// A copy whose every pixel's opacity is multiplied by `opacity`.
std::shared_ptr<fw::Picture> Faded(const std::shared_ptr<fw::Picture>& src, double opacity);
// A copy in grey by the picture model's grey weights, opacity kept.
std::shared_ptr<fw::Picture> Grey(const std::shared_ptr<fw::Picture>& src);
// A copy mirrored left to right.
std::shared_ptr<fw::Picture> Mirrored(const std::shared_ptr<fw::Picture>& src);
// Smiley face 5 in the colour, scaled to 17 x 17.
std::shared_ptr<fw::Picture> Face(uint8_t colour);
// A picture of the interface graphics folder; throws when it is missing or unreadable.
std::shared_ptr<fw::Picture> Resource(const std::string& name);
}  // namespace UsersIcons
