#pragma once
// Module functions of the picture model: opening files as pictures, baking colour
// adjustments into a new picture, and installing the picture hooks of the layers below.
#include <array>
#include <memory>

#include "platform/files/FolderItem.h"

class MyPicture;

namespace MyPictureFunctions {

// Grey-scale weights of saturation (they add up to 1).
inline constexpr float redGreyScale = 0.3086f;
inline constexpr float greenGreyScale = 0.6094f;
inline constexpr float blueGreyScale = 0.082f;

// Never nil: an unreadable file gives an empty picture.
std::shared_ptr<MyPicture> OpenAsMyPicture(const fw::FolderItem& file);

// Entries 0..8: the 3 × 3 matrix row by row (row = output channel), entry 9: brightness.
std::array<double, 10> ColorAdjustMatrix(float brightness, float contrast, float saturation, float hue);
// A new picture with the adjustments in its pixels (alpha kept); nil when there is
// nothing to bake.
std::shared_ptr<MyPicture> BakeColorAdjustMac(const std::shared_ptr<MyPicture>& picture, float brightness,
                                              float contrast, float saturation, float hue);

// Installs Globals::MyPictureFramework.
void InstallGlobalsHooks();

}  // namespace MyPictureFunctions
