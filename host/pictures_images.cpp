// Whole pictures and single pixels for scripts: IMAGETOPROP hands a media picture to the
// prop import, IMAGETOMEDIA (and IMAGESAVEAS) stores picture bytes as a media picture,
// IMAGERESIZE scales picture bytes into a PNG, GETPICPIXEL reads a spot picture's pixel
// at a room position.
#include <limits>

#include "core/Globals.h"
#include "core/ScriptFilename.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/MyColor.h"
#include "graphics/MyPicture.h"
#include "host/HostCommandFrame.h"
#include "host/HostHooks.h"
#include "host/KeldarPictureCommands.h"
#include "host/PictureAddress.h"
#include "host/interface/ScriptModal.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "room/media/PictureProbe.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnMemory.h"

using namespace HostFrame;

namespace {

constexpr int64_t kResizePerByte = 64;
// A media picture is written to disk and made to last there (two syncs, a millisecond or more
// each): counted as many steps, so a room writing one in a loop holds the loop for moments a
// run, not minutes.
constexpr int64_t kMediaWriteWork = 16384 * ZirnMemory::kWorkBytesPerStep;

int64_t saturated(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

// The picture as the picture model sees it, without the mask copy a new MyPicture makes:
// pixel reads take the alpha from the pixels, and the PNG encoder never reads a mask.
std::shared_ptr<MyPicture> viewOf(const std::shared_ptr<fw::Picture>& picture) {
  auto view = std::make_shared<MyPicture>();
  view->mNativePic = picture;
  view->Width = picture->Width(), view->Height = picture->Height();
  return view;
}

// The import opens its windows after the script's step, one a tab at a time and within
// the room's burst of boxes, as every box a script opens.
void importLater(ZirnExecutionContext& ctx, KeldarController& kc, const fw::FolderItem& file) {
  {
    ScriptModal guard(ctx);
    if (!guard.open()) return;
  }
  std::weak_ptr<KeldarController> weak = kc.parentroom ? kc.parentroom->KeldarControl : nullptr;
  fw::CallLater(0, [weak, file] {
    auto held = weak.lock();
    if (!held) return;
    ++held->modalBoxes;
    HostHooks::Get().CreateAvatarFromFile(file);
    if (held->modalBoxes > 0) --held->modalBoxes;
  });
}

// Work a command is about to do, counted before it is done (as the run counts copying: bytes
// times their rate); false when that alone passes all a run may take. The step limit then
// ends the run on this step all the same, so the work is left undone rather than holding the
// loop for seconds. Outside a counted run nothing is counted and nothing refused.
bool ChargeBeforehand(int64_t work) {
  ZirnMemory::addWork(work);
  return !ZirnMemory::current() || work / ZirnMemory::kWorkBytesPerStep <= ZirnManager::kMaxSteps;
}

// Decoding a picture, per byte of its pixels: a fifth of what it costs against a copy, so a
// photo of 12 megapixels still fits in a run, and one of more than 32 never does.
constexpr int64_t kDecodePerByte = 4;

const HostCommandRow kRows[] = {
    // name IMAGETOPROP: room scripts only.
    {"IMAGETOPROPCommand",
     [](ZirnExecutionContext& c) {
       const std::string name = PopText(c);
       KeldarController* kc = Controller(c);
       if (!kc) return;
       if (!kc->isRoomScript())
         throw ZirnError("This function is for room scripting only and will not function in cyborgs.", -1);
       if (!kc->parentroom || !Globals::ValidateScriptFilename(name)) return;
       const fw::FolderItem file = HostHooks::Get().MediaFile(*kc->parentroom, name, "Pictures");
       if (!file || !file.Exists() || file.IsFolder()) {
         Globals::DebugLogCat(Globals::ZIRN, "[ZIRN] IMAGETOPROP: no media picture " + name, fw::Color::RGB(200, 120, 0));
         return;
       }
       importLater(c, *kc, file);
     }},
    // name data IMAGETOMEDIA
    {"IMAGETOMEDIACommand",
     [](ZirnExecutionContext& c) {
       const std::string data = PopText(c);
       const std::string name = PopText(c);
       ZirnMemory::addWork(kMediaWriteWork);
       if (KeldarController* kc = Controller(c)) kc->SaveMediaPicture("IMAGETOMEDIA", name, data);
     }},
    // height width data IMAGERESIZE: PNG bytes of exactly width × height, or 0 when the
    // data is no picture or the size is none the codecs allocate.
    {"IMAGERESIZECommand",
     [](ZirnExecutionContext& c) {
       const std::string data = PopText(c);
       const int64_t width = PopInt(c);
       const int64_t height = PopInt(c);
       Controller(c);
       if (!LinuxGdkPixbuf::SizeAllowed(width, height)) {
         PushInt(c, 0);
         return;
       }
       // Scaling and encoding cost some sixteen nanoseconds a byte of the new picture,
       // counted with the decoding before either is done: a script repeating a large one
       // would else hold the loop for minutes.
       std::shared_ptr<fw::Picture> picture;
       if (!KeldarPictureCommands::DecodeCounted(data, width * height * 4 * kResizePerByte, picture) || !picture) {
         PushInt(c, 0);
         return;
       }
       auto resized = viewOf(picture)->Resize(width, height, 7, true);
       PushText(c, resized ? resized->toPngData() : std::string());
     }},
    // x y state spotid GETPICPIXEL: the ARGB value of the state picture's pixel at that
    // room position; 0 for no picture or a point outside it.
    {"GETPICPIXELCommand",
     [](ZirnExecutionContext& c) {
       const int64_t spotId = PopInt(c);
       const int64_t state = PopInt(c);
       const int64_t y = PopInt(c);
       const int64_t x = PopInt(c);
       TheRoom* room = Room(c);
       const Addressed a = Address(c, spotId, state);
       auto picture = room ? a.picture(*room) : nullptr;
       int64_t value = 0;
       if (picture && picture->image) {
         const std::shared_ptr<fw::Picture> image = picture->image;
         const int64_t w = image->Width(), h = image->Height();
         const int64_t left = saturated(__int128(a.spot->x) + a.state->picX - w / 2);
         const int64_t top = saturated(__int128(a.spot->y) + a.state->picY - h / 2);
         const int64_t col = saturated(__int128(x) - left), row = saturated(__int128(y) - top);
         if (col >= 0 && row >= 0 && col < w && row < h) {
           value = int64_t(viewOf(image)->Pixel(col, row)->GetValue());
         }
       }
       PushInt(c, value);
     }},
};

}  // namespace

void KeldarPictureCommands::RegisterImageCommands() { HostFrame::Register(kRows); }

bool KeldarPictureCommands::DecodeCounted(std::string_view bytes, int64_t work, std::shared_ptr<fw::Picture>& picture) {
  picture.reset();
  // A size past the decoders' is refused from the header, at once.
  const auto claimed = PictureProbe::Dimensions(bytes);
  const bool known = claimed && claimed->width >= 1 && claimed->height >= 1 &&
                     claimed->width <= fw::Picture::kMaxSide && claimed->height <= fw::Picture::kMaxSide &&
                     claimed->Pixels() <= fw::Picture::kMaxPixels;
  if (!ChargeBeforehand(work + (known ? claimed->Pixels() * 4 * kDecodePerByte : 0))) return false;
  try {
    picture = fw::Picture::FromData(bytes);
  } catch (const fw::RuntimeException&) {
  }
  if (picture && !known) ZirnMemory::addWork(picture->Width() * picture->Height() * 4 * kDecodePerByte);
  return true;
}
