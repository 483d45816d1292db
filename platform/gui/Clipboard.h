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
bool PictureAvailable();
std::shared_ptr<Picture> GetPicture();  // nullptr when it holds none
void SetPicture(const std::shared_ptr<Picture>& pic);
}  // namespace Clipboard

}  // namespace fw
