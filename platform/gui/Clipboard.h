#pragma once
// The desktop clipboard. What is set is handed to the clipboard manager at once, so it
// outlives the program.
#include <memory>
#include <string>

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
}  // namespace Clipboard

}  // namespace fw
