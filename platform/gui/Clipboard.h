#pragma once
// The desktop clipboard. What is set is handed to the clipboard manager at once, so it
// outlives the program.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class Picture;

namespace Clipboard {
bool TextAvailable();
std::string Text();  // "" when the clipboard holds no text
void SetText(const std::string& text);
bool PictureAvailable();  // asks the owner and waits for it (a nested loop)
// Whether the clipboard holds a picture, as last heard from its owner: kept up to date from
// the clipboard's owner-change signal without waiting, so that a menu opening never stalls
// on a slow owner. The first call starts the watch (false until the first answer).
bool PictureFlag();
std::shared_ptr<Picture> GetPicture();  // nullptr when it holds none
void SetPicture(const std::shared_ptr<Picture>& pic);

// Raw data by MIME type ("image/png", "text/uri-list", ...). The wait for the owner's
// answer runs the event loop.
bool RawDataAvailable(const std::string& mimeType);
std::string RawData(const std::string& mimeType);  // "" when none
// Offers the bytes under each type at once, as another program would.
void SetRawData(const std::vector<std::pair<std::string, std::string>>& typesAndBytes);

// The toolkit's own clipboard image, as a native GdkPixbuf* that the caller releases
// with ReleaseNativeImage; nullptr when there is none.
bool NativeImageAvailable();
void* WaitForNativeImage();
int64_t NativeImageWidth(void* image);
int64_t NativeImageHeight(void* image);
void ReleaseNativeImage(void* image);
}  // namespace Clipboard

}  // namespace fw
