/*
 * Fetches a picture from the clipboard by trying one source after another, and puts a picture on
 * it. A paste asks the framework first, then GTK's own image, then encoded image data by type, and
 * last the paths found in copied file lists or plain text; the first source that yields a picture
 * ends the search. Steps are logged and flushed as they happen, so the log shows how far a paste
 * got even if the process dies inside a toolkit call. gPasting is the shared state that keeps
 * pastes from nesting.
 */
#include "graphics/WindowsClipboard.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Clipboard.h"

namespace WindowsClipboard {

namespace {
// Tried in this order, so PNG, which is lossless and can carry alpha, wins when the same picture
// is offered in several types.
const char* const kRawTypes[] = {"image/png", "image/jpeg", "image/gif", "image/bmp"};
const char* const kFileListTypes[] = {"x-special/gnome-copied-files", "x-special/mate-copied-files", "text/uri-list"};
constexpr fw::Color kStepColour = fw::Color::RGB(0, 255, 0);
constexpr fw::Color kFailColour = fw::Color::RGB(204, 0, 0);

// Null passes straight through, so callers can hand over the result of a decode without testing it
// first.
std::shared_ptr<MyPicture> wrap(std::shared_ptr<fw::Picture> p) {
  return p ? MyPicture::New(std::move(p), GdiPlus::Format32bppARGB) : nullptr;
}

std::string size(const MyPicture& p) { return std::to_string(p.Width) + "x" + std::to_string(p.Height); }

// A copied path names a picture only when it is a regular file of a sane size: a device
// or a FIFO would block the paste, and a huge file would be read whole.
bool pastableFile(const fw::FolderItem& file) {
  std::error_code ec;
  std::filesystem::path path(file.NativePath());
  // Links are followed, so a link to a regular file passes and a link to a device does not. The
  // error_code forms report a failure through ec instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
  auto bytes = std::filesystem::file_size(path, ec);
  // ec is tested before the size because a failed file_size returns the largest possible value,
  // not a real length.
  return !ec && bytes <= uintmax_t(kMaxPastedFileBytes);
}

std::shared_ptr<MyPicture> fromLine(std::string_view raw) {
  // Every kind of white space, as a path copied from a document or a page may carry.
  const std::string line = fw::String::Trim(raw);
  fw::FolderItem file;
  try {
    if (line.rfind("file://", 0) == 0) {
      file = fw::FolderItem::FromURLPath(line);
    } else if (line.rfind("/", 0) == 0) {
      file = fw::FolderItem(line);
    } else {
      return nullptr;  // the operation line of a file list, or anything else
    }
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
  try {
    // The file checks come before Open, which would otherwise touch the device or huge file they
    // are there to refuse. A file that fails to open is passed over, and the caller goes on to the
    // next line.
    if (file && file.Exists() && !file.IsFolder() && pastableFile(file)) return wrap(fw::Picture::Open(file.NativePath()));
  } catch (const fw::RuntimeException&) {
  }
  return nullptr;
}

// Stops nested calls on one thread; as a plain bool it is no lock between threads.
bool gPasting = false;
}  // namespace

// Swallows every exception, so trouble in the log cannot break off a paste.
void ClipStep(const std::string& text) {
  try {
    Globals::DebugLogCat(Globals::UI, "[CLIP] " + text, kStepColour);
    Globals::CrashRingFlush();
  } catch (...) {
  }
}

std::shared_ptr<MyPicture> picFromGtkClipboardLinux() {
  ClipStep("GTK: the clipboard");
  void* pixbuf = nullptr;
  try {
    ClipStep("GTK: is there a picture?");
    bool yes = fw::Clipboard::NativeImageAvailable();
    ClipStep(std::string("GTK: ") + (yes ? "yes" : "no"));
    if (!yes) return nullptr;
    pixbuf = fw::Clipboard::WaitForNativeImage();
    // The clipboard can change hands between the question and the fetch, so a yes above does not
    // promise an image here.
    if (!pixbuf) {
      ClipStep("GTK: no picture after all");
      return nullptr;
    }
    ClipStep("GTK: a picture of " + std::to_string(fw::Clipboard::NativeImageWidth(pixbuf)) + "x" +
             std::to_string(fw::Clipboard::NativeImageHeight(pixbuf)) + ", making it a Picture");
    std::shared_ptr<fw::Picture> picture;
    // The native image is held from the wait until ReleaseNativeImage, and each way out of this
    // block releases it once: here before the rethrow, or below after the conversion.
    try {
      picture = fw::Picture::FromNativePixbuf(pixbuf);
    } catch (...) {
      fw::Clipboard::ReleaseNativeImage(pixbuf);
      throw;
    }
    fw::Clipboard::ReleaseNativeImage(pixbuf);
    ClipStep(std::string("GTK: ") + (picture ? "Picture made" : "no Picture"));
    return wrap(std::move(picture));
  } catch (const fw::RuntimeException& e) {
    try {
      Globals::DebugLogCat(Globals::UI, std::string("[CLIP] GTK's picture failed: ") + e.TypeName() + " " + e.what(),
                           kFailColour);
    } catch (...) {
    }
    return nullptr;
  }
}

std::shared_ptr<MyPicture> picFromClipboardLinux() {
  if (auto p = picFromGtkClipboardLinux()) return p;
  ClipStep("raw types");
  for (const char* type : kRawTypes) {
    // Each type has its own try, so one that throws, is empty or does not decode only moves the
    // search on to the next.
    try {
      if (!fw::Clipboard::RawDataAvailable(type)) continue;
      std::string bytes = fw::Clipboard::RawData(type);
      if (bytes.empty()) continue;
      if (auto p = wrap(fw::Picture::FromData(fw::MemoryBlock::FromString(bytes)))) return p;
    } catch (const fw::RuntimeException&) {
    }
  }
  ClipStep("copied files");
  // The texts are gathered before any path is opened, with file lists ahead of plain text, so a
  // path from a list is tried first.
  std::vector<std::string> texts;
  for (const char* type : kFileListTypes) {
    try {
      if (fw::Clipboard::RawDataAvailable(type)) texts.push_back(fw::Clipboard::RawData(type));
    } catch (const fw::RuntimeException&) {
    }
  }
  try {
    if (fw::Clipboard::TextAvailable()) texts.push_back(fw::Clipboard::Text());
  } catch (const fw::RuntimeException&) {
  }
  for (std::string& text : texts) {
    std::erase(text, '\r');
    size_t start = 0;
    for (;;) {
      size_t end = text.find('\n', start);
      if (auto p = fromLine(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos
                                                                                           : end - start)))
        return p;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return nullptr;
}

std::shared_ptr<MyPicture> picFromClipboard() {
  // The toolkit's waits run the event loop; a second paste started from it meanwhile
  // would nest inside this one.
  if (gPasting) return nullptr;
  gPasting = true;
  // The destructor clears the flag on every return and on an exception; left set, it would make
  // each later paste return null.
  struct Done {
    ~Done() { gPasting = false; }
  } done;
  ClipStep("paste: looking at the framework's clipboard picture");
  std::shared_ptr<MyPicture> result;
  try {
    if (fw::Clipboard::PictureAvailable()) {
      if (auto p = fw::Clipboard::GetPicture()) result = wrap(std::move(p));
    }
  } catch (const fw::RuntimeException&) {
    result.reset();
  }
  ClipStep("paste: the framework's picture: " + (result ? "found " + size(*result) : std::string("nothing")));
  if (!result) result = picFromClipboardLinux();
  ClipStep("paste: " + (result ? "a picture of " + size(*result) : std::string("no picture")));
  return result;
}

void picToClipboard(const std::shared_ptr<MyPicture>& picture) {
  if (!picture) return;
  // Without a native Picture nothing is set, and the clipboard keeps what it held.
  if (auto native = picture->RBPicture(true)) fw::Clipboard::SetPicture(native);
}

}  // namespace WindowsClipboard
