#pragma once
// The picture commands built so far (spot state effects, the room's background name, the
// paint listing, cursors), registered with the keyword table.
namespace KeldarPictureCommands {
void Register();
// The families, one file each.
void RegisterEffectCommands();
void RegisterRoomPictureCommands();
void RegisterPaintListing();
void RegisterCursorCommands();
}  // namespace KeldarPictureCommands
