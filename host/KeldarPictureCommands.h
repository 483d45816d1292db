#pragma once
// The picture commands of spot states built so far (effect setters and getters),
// registered with the keyword table.
namespace KeldarPictureCommands {
void Register();
// The families, one file each.
void RegisterEffectCommands();
}  // namespace KeldarPictureCommands
