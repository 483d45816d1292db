#pragma once
// The picture commands (spot picture lists, effects and animation, the room's background
// name and animation, the paint listing, cursors, images), registered with the keyword table.
#include <cstdint>
#include <memory>
#include <string_view>

namespace fw {
class Picture;
}

namespace KeldarPictureCommands {
void Register();
// The families, one file each.
void RegisterEffectCommands();
void RegisterRoomPictureCommands();
void RegisterPaintListing();
void RegisterCursorCommands();
void RegisterPictureListCommands();
void RegisterSpotAnimationCommands();
void RegisterBackgroundAnimationCommands();
void RegisterImageCommands();

// Picture bytes a script hands or names, decoded with the decoding counted against the run's
// steps beside `work`, the command's own: from the size the header gives, before any of it
// is done, or, for a kind the header probe does not know, from the size decoded. False when
// that passes what a run may take: nothing is decoded, and the step limit ends the run.
// `picture` is nil for bytes that are no picture.
bool DecodeCounted(std::string_view bytes, int64_t work, std::shared_ptr<fw::Picture>& picture);
}  // namespace KeldarPictureCommands
