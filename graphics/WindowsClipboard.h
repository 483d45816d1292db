#pragma once
// Pictures to and from the desktop clipboard. A paste tries, in order: the framework's
// clipboard picture; the toolkit's clipboard image; raw data of four picture types;
// picture files named by a copied file list or copied text. Every step is logged
// ("[CLIP] ..."); a paste never fails because of what the clipboard holds.
#include <memory>
#include <string>

class MyPicture;

namespace WindowsClipboard {
// A new picture, or nil. While one paste waits for the clipboard's owner, another that
// the event loop starts meanwhile gives nil at once.
std::shared_ptr<MyPicture> picFromClipboard();
// The picture's native picture onto the clipboard; nil or empty pictures change nothing.
void picToClipboard(const std::shared_ptr<MyPicture>& picture);
void ClipStep(const std::string& text);
std::shared_ptr<MyPicture> picFromClipboardLinux();
std::shared_ptr<MyPicture> picFromGtkClipboardLinux();
// Files larger than this are not opened as pictures from a copied path.
inline constexpr int64_t kMaxPastedFileBytes = 64 * 1024 * 1024;
}  // namespace WindowsClipboard
