#pragma once
// Frame loading of animated GIF and WebP files, installed into MyPicture's hooks.
#include "platform/files/FolderItem.h"

class MyPicture;

namespace AnimatedPictures {
void LoadLinuxFramesMetadata(MyPicture& picture, const fw::FolderItem& file);
void ReportLinuxGifLoad(MyPicture& picture, const fw::FolderItem& file, double totalMicros);
// Makes every MyPicture made from a file learn its frames and decode them stepwise.
void Install();
void Uninstall();
}  // namespace AnimatedPictures
