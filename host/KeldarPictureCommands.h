#pragma once
// The picture commands (spot picture lists, effects and animation, the room's background
// name and animation, the paint listing, cursors, images), registered with the keyword table.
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
}  // namespace KeldarPictureCommands
