// SETCURSOR and SETCURSORPIC: the room's script cursor, one of fifteen standard shapes or
// a picture from the local media folders, shown by the main window.
#include "core/Globals.h"
#include "core/ScriptFilename.h"
#include "host/HostCommandFrame.h"
#include "host/HostHooks.h"
#include "host/KeldarPictureCommands.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Cursor.h"
#include "room/media/MediaFolders.h"

using namespace HostFrame;

namespace {

// Cursors are shown at a few dozen pixels a side: a file past this is no cursor's.
constexpr int64_t kMaxCursorFileBytes = int64_t(4) << 20;
// A byte of the file is read, then walked whole by the decoder, whatever the picture's size.
constexpr int64_t kCursorReadPerByte = 4;

using Shape = std::shared_ptr<fw::MouseCursor> (*)();
// By script number, from 1.
const Shape kShapes[] = {
    fw::MouseCursor::ArrowAllDirections,  fw::MouseCursor::ArrowEastWest,
    fw::MouseCursor::ArrowNortheastSouthwest, fw::MouseCursor::ArrowNorthSouth,
    fw::MouseCursor::ArrowNorthwestSoutheast, fw::MouseCursor::Copy,
    fw::MouseCursor::FingerPointer,       fw::MouseCursor::HandClosed,
    fw::MouseCursor::HandOpen,            fw::MouseCursor::IBeam,
    fw::MouseCursor::MagnifyLarger,       fw::MouseCursor::MagnifySmaller,
    fw::MouseCursor::SplitterEastWest,    fw::MouseCursor::SplitterNorthSouth,
    fw::MouseCursor::Wait,
};

void show(KeldarController& kc, std::shared_ptr<fw::MouseCursor> cursor) {
  kc.customCursor = std::move(cursor);
  HostHooks::Get().SetBGcursor(kc.customCursor);
}

// The file of a relative name below the folder, one component at a time; nil when a part
// is missing.
fw::FolderItem below(const fw::FolderItem& folder, const std::string& name) {
  fw::FolderItem at = folder;
  for (const std::string& part : fw::String::Split(name, "/", true)) {
    if (!at || !at.Exists()) return {};
    at = at.Child(part);
  }
  return at && at.Exists() ? at : fw::FolderItem();
}

const HostCommandRow kRows[] = {
    {"SETCURSORCommand",
     [](ZirnExecutionContext& c) {
       const int64_t shape = PopInt(c);
       KeldarController* kc = Controller(c);
       if (!kc) return;
       show(*kc, shape >= 1 && shape <= int64_t(std::size(kShapes)) ? kShapes[shape - 1]() : nullptr);
     }},
    {"SETCURSORPICCommand",
     [](ZirnExecutionContext& c) {
       const std::string name = PopText(c);
       const int64_t hotY = PopInt(c);
       const int64_t hotX = PopInt(c);
       KeldarController* kc = Controller(c);
       if (!kc || !kc->parentroom) return;
       // A server's script names the file: no way out of the media folders.
       if (!Globals::ValidateScriptFilename(name)) {
         Globals::AppendCrashLog("SEC", "SETCURSORPIC rejected filename: " + fw::String::Left(name, 64));
         return;
       }
       const std::string path = fw::String::ReplaceAllB(name, "\\", "/");
       const fw::FolderItem media = MediaFolders::Root(false);
       if (!media || !media.Exists()) return;
       fw::FolderItem file = below(media.Child("Pictures"), path);
       const std::string& server = kc->parentroom->serverMedia;
       if (!file && MediaFolders::IsOneComponent(server))
         file = below(media.Child(server).Child("Pictures"), path);
       if (!file) return;
       // A file no cursor needs is not read: it stands for no picture, the standard pointer.
       if (file.Length() > kMaxCursorFileBytes) {
         show(*kc, nullptr);
         return;
       }
       // The bytes read count, and the decoding as IMAGERESIZE's does: a room's large file set
       // again and again would else hold the loop a long while each time. Not a picture: the
       // standard pointer.
       const std::string bytes = MediaFolders::FileBytes(file, kMaxCursorFileBytes);
       std::shared_ptr<fw::Picture> picture;
       if (!KeldarPictureCommands::DecodeCounted(bytes, int64_t(bytes.size()) * kCursorReadPerByte, picture)) return;
       show(*kc, picture ? fw::MouseCursor::FromPictureFitting(picture, hotX, hotY) : nullptr);
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterCursorCommands() { HostFrame::Register(kRows); }
