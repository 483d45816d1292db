// Checks of the WebP bridge and codec on a file the user names: a still decode saved as
// a PNG on the desktop, and an animated decode encoded again.
#include <filesystem>
#include <system_error>

#include "app/chatcommands/Handlers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "graphics/libwebp.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/files/SpecialFolder.h"
#include "props/PropInfo.h"
#include "props/PropM.h"
#include "room/TheRoom.h"

namespace ChatCommands {
namespace {

// Runs WebP files through the codec and logs each stage, so that a failure can be pinned to one
// step. Both commands check the bridge first, get their input from TestFile and refuse it unless
// IsReadableFile accepts it. WebPTest decodes a still, saves it as a PNG and then tries the same
// bytes as a prop. WebPMuxTest decodes an animation and encodes its frames again. Results go to
// the desktop through DesktopFile, and a failure before the saving stage ends the command with
// End::Stop.
const fw::Color kProgress = fw::Color::RGB(0x33, 0x33, 0x33);

// The typed path, or test.webp beside the program.
fw::FolderItem TestFile(const std::string& rest) {
  // Only the ends are trimmed, so a path with blanks inside it works without quotes.
  const std::string path = fw::String::Trim(rest);
  if (path.empty()) return fw::SpecialFolder::ProgramFolder().Child("test.webp");
  return fw::FolderItem(path);
}

// Only a regular file is read: a pipe or a device would hold the loop on its open or read.
bool IsReadableFile(const fw::FolderItem& file) {
  // With an error code passed in, a missing or unreachable file gives false where the other
  // overload would throw.
  std::error_code ec;
  return file && std::filesystem::is_regular_file(file.NativePath(), ec);
}

fw::FolderItem DesktopFile(const std::string& name) {
  const fw::FolderItem desktop = fw::SpecialFolder::Desktop();
  // Both commands call this inside the try block around their save, so that a missing desktop is
  // handled like any other failed save.
  if (!desktop) throw fw::IOException("no desktop folder", 101);
  return desktop.Child(name);
}

}  // namespace

End WebPTest(Command& c) {
  const fw::Color grey = fw::Color::RGB(0x66, 0x66, 0x66);
  const std::string usage = "[webp] usage: ~webptest [full path to .webp]  (default: test.webp next to exe)";
  // Tested before the file, so that later messages are about the file and not about a missing
  // library.
  if (!libwebp::IsAvailable()) {
    c.log("[webp] bridge NOT available — check Pictohost.dll is next to KeldarChat.exe", kRed);
    return End::Stop;
  }
  c.log("[webp] bridge OK (Pictohost.dll loaded)", kDarkGreen);
  const fw::FolderItem file = TestFile(c.rest);
  if (!file) {
    c.log("[webp] test file path invalid", kRed);
    c.log(usage, grey);
    return End::Stop;
  }
  if (!IsReadableFile(file)) {
    c.log("[webp] test file not found: " + file.NativePath(), kRed);
    c.log(usage, grey);
    return End::Stop;
  }
  c.log("[webp] decoding: " + file.NativePath(), kProgress);
  const std::string bytes = WebPCodec::ReadFileCapped(file);
  // An empty read never reaches the decoder. It ends in the same message as a failed decode,
  // because both leave picture null.
  auto picture = bytes.empty() ? nullptr : WebPCodec::Decode(bytes);
  if (!picture) {
    c.log("[webp] Decode returned nil — check DebugConsole for details", kRed);
    return End::Stop;
  }
  c.log("[webp] decoded OK: " + std::to_string(picture->Width) + "x" + std::to_string(picture->Height) + " px", kDarkGreen);
  // A failed save is logged and not returned from, so the prop check below still runs on the bytes
  // already read.
  try {
    const fw::FolderItem out = DesktopFile("webptest_out.png");
    fw::SaveAtomically(out, picture->mNativePic->ToData(fw::Picture::FormatPNG).ToString());
    c.log("[webp] saved as PNG: " + out.NativePath(), kDarkGreen);
    c.log("[webp] open that file to visually verify the decode", kProgress);
  } catch (const fw::RuntimeException& e) {
    c.log("[webp] PNG save failed: " + e.Message(), kRed);
  }
  try {
    // Sends the original file bytes, not the decoded picture, through the decoder that props use.
    // The two decodes can therefore succeed or fail independently.
    auto prop = PropM::DecodePropData(int64_t(bytes.size()), 0x800, bytes, false);
    // Failure may come back as null or as the shared FailedProp object, so both are ruled out
    // before the size is read.
    if (prop && prop != PropInfo::FailedProp() && prop->Width > 0)
      c.log("[webp] advanced-prop decode OK: " + std::to_string(prop->Width) + "x" + std::to_string(prop->Height), kDarkGreen);
    else
      c.log("[webp] advanced-prop decode FAILED (got FailedProp or nil)", kRed);
  } catch (const fw::RuntimeException& e) {
    c.log("[webp] advanced-prop test exception: " + e.Message(), kRed);
  }
  return End::Common;
}

End WebPMuxTest(Command& c) {
  if (!libwebp::IsAvailable()) {
    c.log("[mux] bridge NOT available", kRed);
    return End::Stop;
  }
  const fw::FolderItem file = TestFile(c.rest);
  if (!IsReadableFile(file)) {
    c.log("[mux] file not found. Usage: ~webpmuxtest [path to animated .webp]", kRed);
    return End::Stop;
  }
  // A still image stops here, as it has no frame sequence to take through the round trip.
  if (!WebPCodec::IsAnimatedFile(file)) {
    c.log("[mux] " + file.Name() + " is not animated — need an animated WebP to test round-trip", kRed);
    return End::Stop;
  }
  c.log("[mux] decoding: " + file.NativePath(), kProgress);
  // The decoder fills delays and loops along with the frames. They go to the encoder unchanged, so
  // the new file is given the timing and loop count of the source.
  std::vector<int64_t> delays;
  int64_t loops = 0;
  const auto frames = WebPCodec::DecodeAnimatedFile(file, delays, loops);
  // The first frame is tested for null as well, because its size is printed next.
  if (frames.empty() || !frames.front()) {
    c.log("[mux] DecodeAnimatedFile returned 0 frames", kRed);
    return End::Stop;
  }
  c.log("[mux] decoded " + std::to_string(frames.size()) + " frames, " + std::to_string(frames.front()->Width) + "x" +
            std::to_string(frames.front()->Height) + ", loops=" + std::to_string(loops),
        kDarkGreen);
  c.log("[mux] encoding animated WebP (quality 85)...", kProgress);
  const std::string encoded = WebPCodec::EncodeAnimated(frames, delays, 85.0f, loops);
  // An empty string is how the encoder reports failure; returning here keeps an empty file from
  // being written over an earlier result.
  if (encoded.empty()) {
    c.log("[mux] EncodeAnimated FAILED — check DebugConsole", kRed);
    return End::Stop;
  }
  c.log("[mux] encoded OK: " + std::to_string(encoded.size()) + " bytes", kDarkGreen);
  try {
    const fw::FolderItem out = DesktopFile("webpmuxtest_out.webp");
    // The encoded string is already a complete file and is written as it is, with no further
    // conversion.
    fw::SaveAtomically(out, encoded);
    c.log("[mux] saved to: " + out.NativePath(), kDarkGreen);
    c.log("[mux] open that file in a browser to verify animation", kProgress);
  } catch (const fw::RuntimeException& e) {
    c.log("[mux] save failed: " + e.Message(), kRed);
  }
  return End::Common;
}

}  // namespace ChatCommands
