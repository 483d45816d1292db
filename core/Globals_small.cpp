// One-step helpers, and those that other desktops need and this one answers trivially.
#include <algorithm>

#include "core/Globals.h"
#include "core/Globals_diagnostics_support.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Control.h"
#include "platform/gui/Screen.h"

namespace Globals {

// The hooks here start out empty, and the helpers below test them before calling. Without its hook
// ScriptBox answers false, and the help tag functions do nothing.
std::function<bool(const std::string&, const std::string&, bool)> ScriptMessageBoxAsk;
std::function<void(ToolTip2&)> ClearToolTip;
std::function<void(ToolTip2&, const std::string&)> ShowToolTip;
std::function<void(ToolTip2&)> HideToolTip;
std::function<bool(const ToolTip2&)> ToolTipPointerIsOver;
std::function<void(ToolTip2&)> HideToolTipNow;

// The offset is in bytes but the count is in 16-bit units: offset 4 and count 2 swap byte 4 with 5
// and byte 6 with 7. A count of zero or less changes nothing. The block must reach offset + 2 *
// count bytes.
fw::MemoryBlock EndianSwap16(fw::MemoryBlock block, int64_t offset, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    int64_t at = offset + 2 * i;
    // Both bytes are read before either is written, or the second write would put back the byte
    // just stored.
    uint8_t first = block.Byte(at), second = block.Byte(at + 1);
    block.SetByte(at, second);
    block.SetByte(at + 1, first);
  }
  return block;
}

void DebugLog(const std::string& text, fw::Color colour) {
  // Like the categorised line, it leaves the console alone once the main window has closed.
  if (!MainClosed && MainDebugEnabled && MainDebugEnabled() && DebugConsoleLog)
    DebugConsoleLog(text.size() > kLogLineBytes ? diagnostics::CutLine(text) : text, colour);
  // Outside the condition above, so the crash log is handed the whole text even when the console
  // is off or was given a cut line.
  AppendCrashLog("LOG", text);
}

std::string iTunesSong() { return {}; }

void MacPumpBoost(int64_t) {}

std::string MacPumpModeName() { return macPumpAuto ? "auto" : std::to_string(macPumpSleepMs) + " ms"; }

void Mac_FloatToFront(fw::Window*) {}

bool ScriptBox(const std::string& title, const std::string& message, bool showCancel) {
  return ScriptMessageBoxAsk ? ScriptMessageBoxAsk(title, message, showCancel) : false;
}

}  // namespace Globals

namespace Globals {

std::shared_ptr<fw::Picture> DragPictureAtZoom(const std::shared_ptr<fw::Picture>& picture, double zoom) {
  // The drag's outline rectangle follows the zoom; the picture under the pointer keeps its
  // own size whatever the zoom.
  (void)zoom;
  // A picture without an area counts as none, so a caller has just the null case to test.
  // Otherwise the same shared picture is returned, not a copy.
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
  return picture;
}

std::shared_ptr<fw::Picture> DragPictureAtZoom(const MyPicture* picture, double zoom) {
  // The hook may give no picture; the other overload turns that into null as well.
  return picture && MyPictureFramework ? DragPictureAtZoom(MyPictureFramework(*picture), zoom) : nullptr;
}

void CloseHelpTag() {
  if (AuthorSpotTip && ClearToolTip) ClearToolTip(*AuthorSpotTip);
}

void ShowHelpTag(const std::string& text) {
  if (AuthorSpotTip && ShowToolTip) ShowToolTip(*AuthorSpotTip, text);
}

void HideHelpTag() {
  if (AuthorSpotTip && HideToolTip) HideToolTip(*AuthorSpotTip);
}

bool HelpTagPointerIsOver() { return AuthorSpotTip && ToolTipPointerIsOver && ToolTipPointerIsOver(*AuthorSpotTip); }

// True means that a tip and a hook were there and the hook was called, not that a tip was on
// screen.
bool HideHelpTagNow() {
  if (!AuthorSpotTip || !HideToolTipNow) return false;
  HideToolTipNow(*AuthorSpotTip);
  return true;
}

void flipcancelbuttonwithokbutton(fw::Control& first, fw::Control& second) {
  // Both positions are read before either control moves: lefts of 10 and 100 become 100 and 10,
  // where reading the second one late would leave both at 100.
  const int64_t firstLeft = first.Left(), secondLeft = second.Left();
  first.SetLeft(secondLeft);
  second.SetLeft(firstLeft);
  second.SetHeight(30);
  first.SetHeight(30);
}

// Opens the folder that holds the file, without selecting the file in it. False when there is no
// file, no parent folder, or the folder's address could not be opened.
bool RevealinFinder(const fw::FolderItem& file) {
  if (!file) return false;
  fw::FolderItem folder = file.Parent();
  return folder && fw::ShowURL(folder.URLPath());
}

}  // namespace Globals
