#pragma once
// How a room starts the player of an animated WebP file: frame 0 decoded at once and the
// other frames fed by a background decoder while it plays; when frame 0 cannot be decoded
// alone, every frame decoded now.
#include <memory>
#include <string>

#include "graphics/AnimationRoom.h"
#include "platform/files/FolderItem.h"

class MyPicture;
class WebPAnimation;
class WebPAsyncBgDecoder;

namespace WebPAnimationStart {
struct Started {
  std::shared_ptr<WebPAnimation> player;       // nil when the file gives no frame
  std::shared_ptr<WebPAsyncBgDecoder> decoder;  // nil when every frame came at once
};
// target is the picture the room draws (its background picture, or the spot picture
// record's image); an empty name makes a background player.
Started FromFile(std::weak_ptr<AnimationRoom> room, const fw::FolderItem& file, std::shared_ptr<MyPicture> target,
                 const std::string& name);
}  // namespace WebPAnimationStart
