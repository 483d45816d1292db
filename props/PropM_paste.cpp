// Pasted pictures and frame lists made into props.
#include "props/PropPaste.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "props/PropBag.h"

namespace PropM {

// Makes props out of pictures and frame lists. A plain picture is fitted to the import size and
// either cut into 44 pixel cells or stored as one large prop, while a frame list is resized,
// encoded as WebP and thinned until it fits the byte budget. All routes end in makepropdata, and
// the bag is refreshed once after the writing. The encoders are replaceable function objects, and
// an empty one counts as a failed encoding.
std::function<std::string(MyPicture&, float, bool)> EncodeWebP;
std::function<std::string(const std::vector<std::shared_ptr<MyPicture>>&, const std::vector<int64_t>&, float,
                          int64_t)>
    EncodeAnimatedWebP;

void ResetWebPEncoders() {
  EncodeWebP = WebPCodec::Encode;
  EncodeAnimatedWebP = WebPCodec::EncodeAnimated;
}

namespace {

// Installs the encoders during static initialisation. It must stay below the two function objects,
// because objects in one source file are constructed in the order they are defined.
struct EncodersInit {
  EncodersInit() { ResetWebPEncoders(); }
} encodersInit;

// Settings outside 0 to 3 give no format bit, which makepropdata stores as an 8-bit prop.
int64_t formatBit() {
  switch (Pref::propformat) {
    case 0: return PropFormatPNG;
    case 1: return PropFormat32Bit;
    case 2: return PropFormat20Bit;
    case 3: return PropFormatS20Bit;
    default: return 0;
  }
}

void log(const std::string& text, int rgb) {
  Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
}

// An import size of 88 gives 132; from 176 upwards the cap stays at 220.
int64_t advancedCap() { return std::min<int64_t>(int64_t(Pref::importavatarsize) + 44, 220); }

// A side that truncates to 0 is raised to 1 for every maker.
std::shared_ptr<MyPicture> fitted(MyPicture& p, int64_t s) {
  // FitInto only shrinks. A 300 × 1 picture fitted to 220 would get a height of 1 × 220 / 300 = 0,
  // hence the lower bound of 1.
  int64_t w = p.Width, h = p.Height;
  FitInto(s, w, h);
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  return p.Resize(w, h, 7, true);
}

// Copies src into dst with src's top left at (x, y), clipped.
void blit(fw::Picture& src, fw::Picture& dst, int64_t x, int64_t y) {
  const uint32_t* s = src.Pixels();
  uint32_t* d = dst.PixelsForWriting();
  for (int64_t sy = 0; sy < src.Height(); ++sy) {
    const int64_t dy = y + sy;
    if (dy < 0 || dy >= dst.Height()) continue;
    for (int64_t sx = 0; sx < src.Width(); ++sx) {
      const int64_t dx = x + sx;
      if (dx >= 0 && dx < dst.Width()) d[dy * dst.Width() + dx] = s[sy * src.Width() + sx];
    }
  }
}
}  // namespace

// h × s / w in whole numbers: the ratio as a double can fall a hair short of a whole
// result (a 300 × 300 picture would fit as 220 × 219).
void FitInto(int64_t s, int64_t& w, int64_t& h) {
  // The height is worked out before the width is overwritten, as it needs the old width.
  if (w > s) {
    h = h * s / w;
    w = s;
  }
  // Tests the height as already reduced: 400 × 800 into 220 first becomes 220 × 440, then 110 ×
  // 220.
  if (h > s) {
    w = w * s / h;
    h = s;
  }
}

// The more frames there are, the lower the quality, to keep long animations near the byte budget.
float AnimatedQuality(int64_t n) {
  if (n >= 151) return 65;
  if (n >= 76) return 70;
  if (n >= 31) return 75;
  return 85;
}

std::vector<int64_t> KeptFrames(int64_t n, int64_t length) {
  // Assumes size grows evenly with the frame count. Ten frames at twice the budget keep 5, with a
  // step of 9 / 4 = 2.25, which picks 0, 2, 5, 7 and 9. The first and last frames survive, and the
  // minimum of 2 keeps the divisor of the step above zero. For a length over the budget and at
  // least three frames, the result is shorter than n, so each pass makes progress.
  const int64_t keep = std::max<int64_t>(2, int64_t(double(n * kAnimatedBudget) / double(length)));
  const double step = double(n - 1) / double(keep - 1);
  std::vector<int64_t> out;
  for (int64_t k = 0; k < keep; ++k) out.push_back(std::min<int64_t>(n - 1, int64_t(std::lround(double(k) * step))));
  return out;
}

void makepasteprops(const std::shared_ptr<MyPicture>& picture, bool flag, int64_t extraFlags) {
  if (!picture) throw fw::NilObjectException("makepasteprops: no picture");
  const int64_t flags = formatBit() | PropFlagHead | extraFlags;
  if (Pref::propformat == 0) {
    makepasteLARGEprops(picture, flags, flag, "", 100, 0, 0, "");
    return;
  }
  // These settings make 8-bit props, whose colours come from the palette.
  if (Pref::propformat > 3 || Pref::propformat < 0) KeldarClutOpen();
  const int64_t s = int64_t(Pref::importavatarsize) + 44;
  auto resized = fitted(*picture, s);
  auto canvas = fw::Picture::New(s, s);
  // Centres the fitted picture on the square canvas.
  blit(*resized->RBPicture(true), *canvas, (s - resized->Width) / 2, (s - resized->Height) / 2);
  std::vector<std::pair<int64_t, int64_t>> cells;
  for (int64_t y = 0; y <= s - 1; y += 44)
    for (int64_t x = 0; x <= s - 1; x += 44) cells.push_back({ x, y });
  // With a canvas of 132 there are nine cells, written from the bottom right to the top left.
  // Blank cells become props as well.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    auto cell = MyPicture::New(44, 44, GdiPlus::Format32bppARGB);
    blit(*canvas, *cell->mNativePic, -it->first, -it->second);
    // The offset is the distance from the canvas centre to the cell centre: for 132, the columns
    // at 0, 44 and 88 get -44, 0 and 44.
    makepropdata(cell, flags, it->first + 22 - s / 2, it->second + 22 - s / 2, flag, nullptr, 0, 0, "", 100, "");
  }
  Bag().RefreshBag(false);
}

// With WebP data the picture is stored at the size it has, so the caller must have fitted it and
// encoded it at that size. Otherwise it is fitted here, and the speed and the shifts are not used.
MadeProp makepasteLARGEprops(const std::shared_ptr<MyPicture>& picture, int64_t flags, bool flag,
                             const std::string& webp, int64_t speed, int64_t shiftX, int64_t shiftY,
                             const std::string& name) {
  if (!picture) throw fw::NilObjectException("makepasteLARGEprops: no picture");
  MadeProp made;
  if (GetFlag(flags, PropFormatWebP) && !webp.empty()) {
    auto icon = picture->MakeIcon(44);
    // Centres the large picture on the 44 pixel icon: a width of 132 gives 22 - 66 = -44, before
    // the shift.
    made = makepropdata(icon, flags, 0, 0, flag, picture, 22 - picture->Width / 2 + shiftX,
                        22 - picture->Height / 2 + shiftY, webp, speed, name);
  } else {
    auto resized = fitted(*picture, advancedCap());
    auto icon = resized->MakeIcon(44);
    made = makepropdata(icon, flags, 0, 0, false, resized, 22 - resized->Width / 2, 22 - resized->Height / 2, "", 100,
                        name);
  }
  Bag().RefreshBag(false);
  return made;
}

AnimatedSave SaveAnimatedProp(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                              int64_t w, int64_t h, int64_t flags, bool flag) {
  AnimatedSave out;
  std::vector<std::shared_ptr<MyPicture>> list;
  std::vector<int64_t> times;
  // Each frame is resized once; the dropping passes reuse the resized ones.
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i]) throw fw::NilObjectException("SaveAnimatedProp: a frame is missing");
    list.push_back(frames[i]->Resize(w, h, 7, true));
    // Frames without a delay of their own play for 100 ms, so a short delay list does no harm.
    times.push_back(i < delays.size() ? delays[i] : 100);
  }
  log("[anim-import] preserving " + std::to_string(list.size()) + " source frames (no resample)", 0x008800);
  // Set from the original frame count and kept through all passes, even when frames are dropped.
  out.quality = AnimatedQuality(int64_t(list.size()));
  auto encode = [&] {
    return EncodeAnimatedWebP && !list.empty() ? EncodeAnimatedWebP(list, times, out.quality, 0) : std::string();
  };
  std::string data = encode();
  int passes = 0;
  // Stops when the data fits, when encoding fails, when two frames are left or after ten passes.
  // Data may therefore still be over the budget afterwards, which is why the size is tested again
  // before filing.
  for (; !data.empty() && int64_t(data.size()) > kAnimatedBudget && list.size() >= 3 && passes < 10; ++passes) {
    std::vector<std::shared_ptr<MyPicture>> keptFrames;
    std::vector<int64_t> keptTimes;
    for (int64_t i : KeptFrames(int64_t(list.size()), int64_t(data.size()))) {
      keptFrames.push_back(list[size_t(i)]);
      keptTimes.push_back(times[size_t(i)]);
    }
    list = std::move(keptFrames);
    times = std::move(keptTimes);
    data = encode();
  }
  out.frames = int64_t(list.size());
  out.bytes = int64_t(data.size());
  out.trimmed = passes > 0;
  if (passes > 0)
    log("[anim-import] trimmed to " + std::to_string(list.size()) + " frames q=" + std::to_string(int(out.quality)) +
            " \u2192 " + std::to_string(data.size()) + "B",
        0xCC8800);
  // The record holds the data after 4,900 bytes of its own: data past the budget would be
  // refused by the bag whatever we hand it.
  if (data.empty() || int64_t(data.size()) > kAnimatedBudget) return out;
  // The first frame supplies the icon and the stored size. KeptFrames keeps index 0, so trimming
  // does not change the icon.
  out.filed = makepasteLARGEprops(list[0], flags, flag, data, 100, 0, 0, "").filed;
  if (out.filed)
    log("[anim-import] encoded " + std::to_string(list.size()) + " frames " + std::to_string(w) + "x" +
            std::to_string(h) + " \u2192 " + std::to_string(data.size()) + "B",
        0x008800);
  return out;
}

// Returns true when the bag accepted the prop, the opposite sense to CreateAvatarFromFile. An
// empty list is a plain false, but a missing frame inside the list throws.
bool SaveAnimatedPropSilent(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                            bool flag, bool head, bool ghost) {
  if (frames.empty()) return false;
  for (const auto& f : frames)
    if (!f) throw fw::NilObjectException("SaveAnimatedPropSilent: a frame is missing");
  // The first frame sets the size for the whole animation, and frames of other proportions are
  // resized to it.
  int64_t w = frames[0]->Width, h = frames[0]->Height;
  FitInto(advancedCap(), w, h);
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  const int64_t flags = PropFormatWebP | (head ? PropFlagHead : 0) | (ghost ? PropFlagGhost : 0);
  // A single frame uses the still encoder at quality 100 and has no trimming passes.
  if (frames.size() == 1) {
    auto one = frames[0]->Resize(w, h, 7, true);
    const std::string data = EncodeWebP ? EncodeWebP(*one, 100, true) : std::string();
    if (data.empty()) return false;
    return makepasteLARGEprops(one, flags, flag, data, 100, 0, 0, "").filed;
  }
  return SaveAnimatedProp(frames, delays, w, h, flags, flag).filed;
}

}  // namespace PropM
