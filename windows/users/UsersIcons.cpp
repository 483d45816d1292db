/*
 * Prepares the pictures for the users window: small faces made from smileys, and buttons and state
 * icons read from resource files. Load fills a Set, deriving the grey, dim and mirrored variants
 * through helpers that write to a new picture and answer a null source with null. Pixels are
 * 32-bit values with alpha in the top byte, then red, green and blue. A resource file that is
 * missing or cannot be opened throws out of Load, while a missing smiley does not.
 */
#include "windows/users/UsersIcons.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "props/PropSmileys.h"

namespace UsersIcons {

// Scales alpha alone and keeps the colour bits: alpha 200 at opacity 0.3 becomes 60. The cap at
// 255 matters for opacities above 1; a negative opacity is not expected.
std::shared_ptr<fw::Picture> Faded(const std::shared_ptr<fw::Picture>& src, double opacity) {
  if (!src) return nullptr;
  auto out = fw::Picture::New(src->Width(), src->Height(), 32);
  const uint32_t* in = src->Pixels();
  uint32_t* px = out->PixelsForOverwrite();
  for (int64_t i = 0, n = src->Width() * src->Height(); i < n; ++i) {
    const uint32_t a = uint32_t(std::lround(double(in[i] >> 24) * opacity));
    px[i] = (std::min<uint32_t>(a, 255) << 24) | (in[i] & 0xFFFFFF);
  }
  return out;
}

std::shared_ptr<fw::Picture> Grey(const std::shared_ptr<fw::Picture>& src) {
  if (!src) return nullptr;
  auto out = fw::Picture::New(src->Width(), src->Height(), 32);
  const uint32_t* in = src->Pixels();
  uint32_t* px = out->PixelsForOverwrite();
  for (int64_t i = 0, n = src->Width() * src->Height(); i < n; ++i) {
    const uint32_t c = in[i];
    // The picture model's own weights, so a grey button matches a picture greyed elsewhere.
    const double l = double(MyPictureFunctions::redGreyScale) * double((c >> 16) & 255) +
                     double(MyPictureFunctions::greenGreyScale) * double((c >> 8) & 255) +
                     double(MyPictureFunctions::blueGreyScale) * double(c & 255);
    // The cap keeps a sum that rounds above 255 from spilling into the bits of the next channel.
    const uint32_t g = std::min<uint32_t>(uint32_t(std::lround(l)), 255);
    px[i] = (c & 0xFF000000u) | g << 16 | g << 8 | g;
  }
  return out;
}

std::shared_ptr<fw::Picture> Mirrored(const std::shared_ptr<fw::Picture>& src) {
  if (!src) return nullptr;
  const int64_t w = src->Width(), h = src->Height();
  auto out = fw::Picture::New(w, h, 32);
  const uint32_t* in = src->Pixels();
  uint32_t* px = out->PixelsForOverwrite();
  // Reverses each row and keeps the order of rows: at width 4, x 0 reads column 3 and x 1 reads
  // column 2.
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) px[y * w + x] = in[y * w + (w - 1 - x)];
  return out;
}

std::shared_ptr<fw::Picture> Face(uint8_t colour) {
  auto smiley = PropM::GetSmiley(5, colour);
  if (!smiley) return nullptr;
  auto scaled = smiley->MakeCopy(1.0f)->Resize(17, 17, 7, false);
  return scaled ? scaled->RBPicture(true) : nullptr;
}

// Never returns null, so callers can use the result unchecked.
std::shared_ptr<fw::Picture> Resource(const std::string& name) {
  const fw::FolderItem f = Globals::App.ResourceFiles.Child(name);
  if (!f.Exists()) throw fw::IOException("no " + name);
  auto p = fw::Picture::Open(f.NativePath());
  if (!p) throw fw::UnsupportedFormatException("cannot open " + name);
  return p;
}

void Load(Set& s) {
  // Without this smiley both faces keep what the set held before.
  if (auto smiley = PropM::GetSmiley(5, 0)) {
    s.godface = smiley->MakeCopy(1.0f)->Resize(17, 17, 7, false)->RBPicture(true);
    s.propgagface = Grey(s.godface);
  }
  s.wizface = Face(9);
  s.memberface = Face(3);
  s.pingag = Resource("pin-gag.png");
  // The buttons, and then the state icons, are read as a group before any is kept: a
  // window never shows a talk button without its go button, or one state icon of three.
  auto talk = Resource("tab-whisper.png");
  auto go = Resource("goto.png");
  auto go2 = Mirrored(go);
  s.talkPic = talk;
  s.gotoPic = go;
  s.goto2Pic = go2;
  // Greyed first, then faded to 30 percent, so an unlit button loses its colour as well as its
  // strength; the ghosts below keep their colour at half strength.
  s.talkPicDim = Faded(Grey(s.talkPic), 0.3);
  s.gotoPicDim = Faded(Grey(s.gotoPic), 0.3);
  s.goto2PicDim = Faded(Grey(s.goto2Pic), 0.3);
  auto locked = Resource("locked.png");
  auto lockable = Resource("lockable.png");
  auto open = Resource("open.png");
  s.lockedIcon = locked;
  s.lockableIcon = lockable;
  s.openIcon = open;
  s.lockedGhost = Faded(s.lockedIcon, 0.5);
  s.lockableGhost = Faded(s.lockableIcon, 0.5);
  s.openGhost = Faded(s.openIcon, 0.5);
}

}  // namespace UsersIcons
