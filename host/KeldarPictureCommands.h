#pragma once
// The picture commands built so far (spot picture lists and effects, the room's background
// name, the paint listing, cursors), registered with the keyword table.
namespace KeldarPictureCommands {
void Register();
// The families, one file each.
void RegisterEffectCommands();
void RegisterRoomPictureCommands();
void RegisterPaintListing();
void RegisterCursorCommands();
void RegisterPictureListCommands();
}  // namespace KeldarPictureCommands
