/*
 * Changes the picture's pixel words and mask words together and keeps the offsets, zoom, selection
 * and single undo copy that belong to them. The pixel tools take the buffer from RBPicture(true),
 * the mask from MaskOf, and call InvalidateCache around their writes. Clearing or dropping a
 * selection, cropping, rotating, flipping and inverting save the undo copy themselves; the pen,
 * the fill and the 8-bit snap do not, so a caller wanting an undo step calls saveundo before them.
 * Selection corners may be in either order and outside the picture, so code reads them through
 * SelL, SelR, SelT and SelB and clips before touching pixels.
 */
#include "windows/propeditor/PropEditorState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics/MyColor.h"
#include "graphics/MyGraphics.h"
#include "platform/draw/Graphics.h"
#include "graphics/MyPicture.h"
#include "graphics/PixelBrush.h"
#include "platform/data/Compression.h"
#include "platform/draw/Picture.h"
#include "core/Strings.h"
#include "props/PropM.h"

namespace {
constexpr uint32_t kMaskBlack = 0xFF000000u, kMaskWhite = 0xFFFFFFFFu;
// Mask levels run against alpha, as an opaque grey: alpha 255 gives 0xFF000000, alpha 0 gives
// 0xFFFFFFFF, and alpha 64 gives level 191, 0xFFBFBFBF.
uint32_t maskFor(uint32_t word) {
  const uint32_t t = 255 - (word >> 24);
  return 0xFF000000u | t << 16 | t << 8 | t;
}
// A mask pixel counts as transparent when it is lighter than mid-grey.
bool maskClear(uint32_t m) { return ((m >> 16) & 255) + ((m >> 8) & 255) + (m & 255) > 381; }

uint32_t* writable(fw::Picture& p) { return p.PixelsForWriting(); }
}  // namespace

// ---- geometry

int64_t PropEditorState::Origin(int64_t canvasSide, int64_t bufferSide) {
  // Centres a buffer smaller than the canvas: canvas 500 and buffer 352 give 250 - 176 = 74. A
  // larger buffer starts at 0, and ScrollMax gives the range to scroll instead.
  return std::max<int64_t>(0, canvasSide / 2 - bufferSide / 2);
}

int64_t PropEditorState::ScrollMax(int64_t bufferSide, int64_t canvasSide) {
  return std::max<int64_t>(0, bufferSide - canvasSide);
}

// The steps are 1, 2, 4, 6 and 8; at 8 zooming in stops.
uint8_t PropEditorState::ZoomIn(uint8_t z) { return z == 1 ? 2 : z < 8 ? uint8_t(z + 2) : z; }
// 1 and 2 are cases of their own: 2 - 2 would be 0, a divisor in RelativeX, and 1 - 2 would wrap
// to 255.
uint8_t PropEditorState::ZoomOut(uint8_t z) { return z == 1 ? 1 : z == 2 ? 1 : uint8_t(z - 2); }

// Steps down until the longer side fits: 1500 by 900 at zoom 4 needs 6000, over 4096, so it shows
// at 2 with 3000. At zoom 1 any size is accepted.
uint8_t PropEditorState::FitZoom(uint8_t z, int64_t width, int64_t height) {
  const int64_t side = std::max(width, height);
  while (z > 1 && side * z > kMaxBufferSide) z = ZoomOut(z);
  return z < 1 ? 1 : z;
}

// 0 without a picture, so the geometry needs no null test of its own.
int64_t PropEditorState::PW() const { return prop ? prop->Width : 0; }
int64_t PropEditorState::PH() const { return prop ? prop->Height : 0; }

// Undoes the centring and the zoom. An 88 wide picture at zoom 4 on a 500 wide canvas starts at
// 74, so x = 80 unscrolled is (80 - 74) / 4 = pixel 1. The result can lie outside the picture;
// callers must check or clamp it.
int64_t PropEditorState::RelativeX(int64_t x, int64_t canvasWidth, int64_t scrollH) const {
  return (x + scrollH - Origin(canvasWidth, PW() * magnify)) / magnify;
}

int64_t PropEditorState::RelativeY(int64_t y, int64_t canvasHeight, int64_t scrollV) const {
  return (y + scrollV - Origin(canvasHeight, PH() * magnify)) / magnify;
}

// The full width is allowed, which suits the exclusive right edge of a selection but is not a
// valid pixel index.
int64_t PropEditorState::boundryX(int64_t x) const { return std::clamp<int64_t>(x, 0, PW()); }
int64_t PropEditorState::boundryY(int64_t y) const { return std::clamp<int64_t>(y, 0, PH()); }

void PropEditorState::boundryOffset(int64_t& x, int64_t& y, int64_t px, int64_t py) const {
  // -10000 in both means no drag: px and py are then the wanted offset. Otherwise they are a
  // position from which the grab point is taken away.
  if (lastx == -10000 && lasty == -10000) {
    x = px, y = py;
  } else {
    x = px - lastx, y = py - lasty;
  }
  // A 44 wide picture may lie from -88 to 88, or from -44 to 44 as a legacy prop.
  const int64_t low = legacyprop ? -44 : -88, high = legacyprop ? 88 : 132;
  // The upper clamp comes second and wins for a picture too large for both.
  if (x < low) x = low;
  if (x > high - PW()) x = high - PW();
  if (y < low) y = low;
  if (y > high - PH()) y = high - PH();
}

void PropEditorState::Zoom(bool in) {
  if (!in) {
    magnify = ZoomOut(magnify);
    return;
  }
  // A step that would pass the limit is refused, not shortened: a side of 1000 at zoom 4 stays
  // there, as 6 would need 6000.
  const uint8_t next = ZoomIn(magnify);
  if (std::max(PW(), PH()) * next <= kMaxBufferSide) magnify = next;
}

// ---- pixels

std::shared_ptr<fw::Picture> PropEditorState::MaskOf(MyPicture& picture) {
  auto pic = picture.RBPicture(true);
  if (!pic) return nullptr;
  std::shared_ptr<fw::Picture> m = picture.mNativeMask;
  if (!m) {
    try {
      m = pic->Mask(false);
    } catch (const fw::RuntimeException&) {
      m.reset();
    }
  }
  // Callers index the mask with the picture's width, so a mask of another size would be written in
  // the wrong places.
  if (m && (m->Width() != pic->Width() || m->Height() != pic->Height())) m.reset();
  return m;
}

// The array must hold width * height words. With a side below 1 it is not read, so an empty
// vector's data() will do.
std::shared_ptr<MyPicture> PropEditorState::FromWords(int64_t width, int64_t height, const uint32_t* words) {
  auto result = MyPicture::New(width, height);
  if (width < 1 || height < 1) return result;
  auto m = fw::Picture::New(width, height);
  uint32_t* out = result->mNativePic->PixelsForOverwrite();
  uint32_t* mw = m->PixelsForOverwrite();
  for (int64_t i = 0, n = width * height; i < n; ++i) {
    out[i] = words[i];
    mw[i] = maskFor(words[i]);
  }
  result->mNativeMask = std::move(m);
  return result;
}

void PropEditorState::PutPixel(int64_t x, int64_t y, bool erase, fw::Color colour) {
  auto pic = prop ? prop->RBPicture(true) : nullptr;
  if (!pic || x < 0 || y < 0 || x >= pic->Width() || y >= pic->Height()) return;
  auto mask = MaskOf(*prop);
  // The pen colour's own alpha is replaced by 255, and erasing writes 0, colour included. Stroke
  // and the fill build their word the same way.
  const uint32_t word = erase ? 0u : (0xFF000000u | (colour.ToARGB() & 0xFFFFFFu));
  // The rectangle names the area to be changed; the pointer still counts from the picture's first
  // pixel, hence the full index.
  pic->PixelsForWriting(x, y, 1, 1)[y * pic->Width() + x] = word;
  if (mask) mask->PixelsForWriting(x, y, 1, 1)[y * pic->Width() + x] = erase ? kMaskWhite : kMaskBlack;
  prop->InvalidateCache();
}

void PropEditorState::Stroke(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t penSize, bool erase,
                             fw::Color colour) {
  if (!prop) return;
  prop->InvalidateCache();
  auto pic = prop->RBPicture(true);
  if (!pic) return;
  auto mask = MaskOf(*prop);
  const int64_t w = pic->Width(), h = pic->Height();
  const uint32_t word = erase ? 0u : (0xFF000000u | (colour.ToARGB() & 0xFFFFFFu));
  PixelBrush::StrokeLine(writable(*pic), mask ? writable(*mask) : nullptr, w, h, x0, y0, x1, y1,
                         PixelBrush::RadiusForPen(penSize), word, erase ? kMaskWhite : kMaskBlack);
}

// Must come before StraightLine, which takes no pen arguments and draws with what is set here.
void PropEditorState::PreparePen(int64_t penSize, bool erase, fw::Color colour, bool antiAlias) {
  if (!prop) return;
  auto g = prop->Graphics();
  g->LineWidth(float(penSize));
  const uint8_t alpha = erase ? 0 : 255;
  const fw::Color c = erase ? fw::Color::RGB(0, 0, 0) : colour.Opaque();
  g->LineColor(alpha, c);
  g->FillColor(alpha, c);
  g->SetAntiAlias(antiAlias);
  g->SetLineCaps(false);
  penAntiAlias = antiAlias;
}

void PropEditorState::StraightLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (!prop) return;
  auto pic = prop->RBPicture(true);
  if (!pic) return;
  const int64_t n = pic->Width() * pic->Height();
  // The line is drawn into the picture only, so this copy shows afterwards which pixels changed
  // and need a new mask level.
  const std::vector<uint32_t> before(pic->Pixels(), pic->Pixels() + n);
  auto g = prop->Graphics();
  if (!g->mNativeG) return;
  g->mNativeG->SetAntiAlias(penAntiAlias);
  g->DrawLine(x0, y0, x1, y1);
  g->mNativeG.reset();
  prop->InvalidateCache();
  if (auto mask = MaskOf(*prop)) {
    const uint32_t* now = pic->Pixels();
    uint32_t* m = mask->PixelsForWriting();
    // The level follows the resulting alpha, so a smoothed edge pixel left at alpha 128 gets 127.
    // Pixels the line did not change keep their mask.
    for (int64_t i = 0; i < n; ++i)
      if (now[i] != before[size_t(i)]) m[i] = maskFor(now[i]);
  }
}

// Fills the four-way connected area around (x, y). From a clear seed it spreads over clear pixels
// whatever their colour; from an opaque one, over opaque pixels close to the seed's colour.
void PropEditorState::MacFloodFillPaint(int64_t x, int64_t y, bool erase, int64_t tolerance, fw::Color colour) {
  if (!prop) return;
  auto pic = prop->RBPicture(true);
  if (!pic) return;
  const int64_t w = pic->Width(), h = pic->Height();
  if (x < 0 || x >= w || y < 0 || y >= h) return;
  auto mask = MaskOf(*prop);
  const uint32_t* src = pic->Pixels();
  const uint32_t* levels = mask ? mask->Pixels() : nullptr;
  const uint32_t seed = src[y * w + x];
  const bool seedClear = levels && maskClear(levels[y * w + x]);
  const uint32_t fillWord = erase ? 0u : (0xFF000000u | (colour.ToARGB() & 0xFFFFFFu));
  const uint32_t fillMask = erase ? kMaskWhite : kMaskBlack;
  // Filling a colour with itself, or erasing what is already clear, would change nothing.
  if (!erase && !seedClear && (seed & 0xFFFFFFu) == (fillWord & 0xFFFFFFu)) return;
  if (erase && seedClear) return;
  // Every test reads the colours from before the fill: the written pixels are marked
  // visited first, so they are never read again.
  std::vector<uint8_t> visited(size_t(w * h), 0);
  std::vector<int64_t> work;
  // Reserves at most 1048576 entries up front; the list still grows past that when needed.
  work.reserve(size_t(std::min<int64_t>(w * h, 1 << 20)));
  work.push_back(y * w + x);
  uint32_t* out = writable(*pic);
  uint32_t* mout = mask ? writable(*mask) : nullptr;
  const auto channel = [](uint32_t a, uint32_t b, int shift) {
    return std::abs(int64_t((a >> shift) & 255) - int64_t((b >> shift) & 255));
  };
  // Walks by index because push_back may move the list's storage.
  for (size_t at = 0; at < work.size(); ++at) {
    const int64_t i = work[at];
    // A pixel can be queued by several neighbours; only its first turn counts.
    if (visited[size_t(i)]) continue;
    visited[size_t(i)] = 1;
    const bool t = mout && maskClear(mout[i]);
    // Without a mask both sides are false, and colour alone decides.
    if (t != seedClear) continue;
    if (!t) {
      const uint32_t c = out[i];
      // Compared with the seed and not the neighbour, so a gradient cannot creep on. Each channel
      // counts alone: tolerance 10 and seed red 100 accept 90 to 110.
      if (channel(c, seed, 16) > tolerance || channel(c, seed, 8) > tolerance || channel(c, seed, 0) > tolerance)
        continue;
    }
    out[i] = fillWord;
    if (mout) mout[i] = fillMask;
    // Column and row keep the spread from wrapping: in a picture 10 wide, index 9 is a row's end
    // and index 10 starts the next row.
    const int64_t u = i % w, v = i / w;
    if (u + 1 < w) work.push_back(i + 1);
    if (u > 0) work.push_back(i - 1);
    if (v + 1 < h) work.push_back(i + w);
    if (v > 0) work.push_back(i - w);
  }
  prop->InvalidateCache();
}

void PropEditorState::MacRebuildPropMask() {
  if (!prop || prop->Width < 1 || prop->Height < 1) return;
  auto pic = prop->RBPicture(true);
  if (!pic) return;
  const uint32_t* src = pic->Pixels();
  // One pixel with any colour ends it with nothing changed. Alpha is not looked at, so 0xFF000000
  // counts as black just like 0. Past this loop the whole picture becomes clear.
  for (int64_t i = 0, n = pic->Width() * pic->Height(); i < n; ++i)
    if (src[i] & 0xFFFFFFu) return;
  auto mask = MaskOf(*prop);
  if (!mask) {
    mask = fw::Picture::New(pic->Width(), pic->Height());
    prop->mNativeMask = mask;
  }
  uint32_t* mw = mask->PixelsForOverwrite();
  uint32_t* out = writable(*pic);
  for (int64_t i = 0, n = pic->Width() * pic->Height(); i < n; ++i) {
    mw[i] = kMaskWhite;
    out[i] = 0;
  }
  prop->InvalidateCache();
}

void PropEditorState::snapTo8Bit() {
  if (prop) PropM::KeldarPalette(*prop);
}

// ---- undo

void PropEditorState::saveundo() {
  if (!prop) return;
  // A copy is needed because the tools change prop in place. It replaces the previous one, so
  // there is a single undo step.
  undoprop = prop->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  undopropx = propx, undopropy = propy;
}

// Swaps instead of restoring, so a second call brings the undone state back.
bool PropEditorState::Undo() {
  if (!undoprop) return false;
  std::swap(propx, undopropx);
  std::swap(propy, undopropy);
  std::swap(prop, undoprop);
  return true;
}

// ---- selection

int64_t PropEditorState::SelL() const { return std::min(selectionx1, selectionx2); }
// A drag may run either way: corners 30 and 10 give left 10 and right 30.
int64_t PropEditorState::SelR() const { return std::max(selectionx1, selectionx2); }
int64_t PropEditorState::SelT() const { return std::min(selectiony1, selectiony2); }
int64_t PropEditorState::SelB() const { return std::max(selectiony1, selectiony2); }

// Right and bottom are exclusive, so 10 to 30 covers 20 columns and an empty selection contains no
// point.
bool PropEditorState::InSelection(int64_t x, int64_t y) const {
  return SelL() <= x && x < SelR() && SelT() <= y && y < SelB();
}

// The result has the selection's full size; parts beyond the picture stay transparent.
std::shared_ptr<MyPicture> PropEditorState::PicFromSelection(bool cut) {
  const int64_t L = SelL(), T = SelT(), W = SelR() - L, H = SelB() - T;
  auto pic = prop ? prop->RBPicture(true) : nullptr;
  std::vector<uint32_t> words(size_t(std::max<int64_t>(W, 0) * std::max<int64_t>(H, 0)), 0u);
  if (pic && W > 0 && H > 0) {
    const uint32_t* src = pic->Pixels();
    const int64_t pw = pic->Width(), ph = pic->Height();
    // Starts at the first row inside the picture: with T = -3 that is j = 3. The columns do
    // likewise.
    for (int64_t j = std::max<int64_t>(0, -T); j < H && T + j < ph; ++j)
      for (int64_t i = std::max<int64_t>(0, -L); i < W && L + i < pw; ++i)
        words[size_t(j * W + i)] = src[(T + j) * pw + L + i];
  }
  auto result = FromWords(W, H, words.data());
  // Clears only after the pixels are copied, and saves the undo copy on the way.
  if (cut) PicClearSelection();
  return result;
}

void PropEditorState::PicClearSelection() {
  if (!selectionOn || !prop) return;
  saveundo();
  auto pic = prop->RBPicture(true);
  if (!pic) return;
  auto mask = MaskOf(*prop);
  const int64_t pw = pic->Width(), ph = pic->Height();
  const int64_t l = std::max<int64_t>(0, SelL()), r = std::min(pw, SelR());
  const int64_t t = std::max<int64_t>(0, SelT()), b = std::min(ph, SelB());
  if (l >= r || t >= b) return;
  uint32_t* out = pic->PixelsForWriting(l, t, r - l, b - t);
  uint32_t* mw = mask ? mask->PixelsForWriting(l, t, r - l, b - t) : nullptr;
  for (int64_t y = t; y < b; ++y)
    for (int64_t x = l; x < r; ++x) {
      out[y * pw + x] = 0;
      if (mw) mw[y * pw + x] = kMaskWhite;
    }
  prop->InvalidateCache();
}

// With commit the floating picture is blended into prop after an undo copy is saved. If nothing
// floats, committing just ends the selection and leaves the undo copy alone.
void PropEditorState::EndSelection(bool commit) {
  if (commit && selectionpic && prop) {
    saveundo();
    auto pic = prop->RBPicture(true);
    auto sel = selectionpic->RBPicture(true);
    if (pic && sel) {
      auto mask = MaskOf(*prop);
      const int64_t pw = pic->Width(), ph = pic->Height(), sw = sel->Width(), sh = sel->Height();
      const int64_t L = SelL(), T = SelT();
      const std::vector<uint32_t> from = selectionpic->PixelValues(sw, sh);
      uint32_t* out = writable(*pic);
      uint32_t* mw = mask ? writable(*mask) : nullptr;
      for (int64_t j = std::max<int64_t>(0, -T); j < sh && T + j < ph; ++j)
        for (int64_t i = std::max<int64_t>(0, -L); i < sw && L + i < pw; ++i) {
          const uint32_t s = from[size_t(j * sw + i)], sa = s >> 24;
          if (sa == 0) continue;
          uint32_t& d = out[(T + j) * pw + L + i];
          if (sa == 255) {
            d = s;
          } else {
            // Straight-alpha "over".
            const uint32_t da = d >> 24, oa = sa + da * (255 - sa) / 255;
            // Colours are weighted by alpha and divided by the result's alpha. A source of 200 at
            // alpha 128 over an opaque 100 gives (25600 + 12700) / 255 = 150. A result alpha of 0
            // would divide by zero, so it yields 0.
            const auto mix = [&](int shift) {
              const uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
              return oa ? (sc * sa + dc * da * (255 - sa) / 255) / oa : 0u;
            };
            d = oa << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
          }
          // Taken from the blended pixel, not the source, so the mask matches what the picture now
          // holds.
          if (mw) mw[(T + j) * pw + L + i] = maskFor(d);
        }
      prop->InvalidateCache();
    }
  }
  selectionpic.reset();
  selectionOn = false;
  // Equal corners make the selection empty, so InSelection is false everywhere.
  selectionx1 = selectionx2 = selectiony1 = selectiony2 = -1;
}

void PropEditorState::SelectAll() {
  // A picture still floating is discarded here, not dropped into prop.
  EndSelection(false);
  selectionx1 = 0, selectiony1 = 0, selectionx2 = PW(), selectiony2 = PH();
  selectionOn = true;
}

// The picture must not be null. It is held as passed, not copied, and floats at the top left
// corner.
void PropEditorState::SetPasted(const std::shared_ptr<MyPicture>& picture) {
  EndSelection(false);
  selectionpic = picture;
  selectionx1 = 0, selectiony1 = 0, selectionx2 = picture->Width, selectiony2 = picture->Height;
  selectionOn = true;
}

bool PropEditorState::Crop() {
  const int64_t W = std::llabs(selectionx2 - selectionx1), H = std::llabs(selectiony2 - selectiony1);
  // A floating picture is accepted whatever the corners say; otherwise an empty selection ends
  // here with nothing changed.
  if (!selectionpic && (W < 1 || H < 1)) return false;
  saveundo();
  const int64_t L = SelL(), T = SelT();
  // Moves the offset by the selection's corner so the kept part stays in place: 22 with a left
  // edge of 10 becomes 32.
  propx += L, propy += T;
  // Has to come before EndSelection, which resets the corners, and before boundryOffset, which
  // clamps by the new size. The undo copy is already saved.
  prop = selectionpic ? selectionpic : PicFromSelection(false);
  int64_t x = 0, y = 0;
  boundryOffset(x, y, propx, propy);
  propx = x, propy = y;
  selectionpic.reset();
  EndSelection(false);
  // A large pasted picture shows at the zoom that keeps the buffer drawable.
  magnify = FitZoom(magnify, PW(), PH());
  return true;
}

// ---- whole-picture commands

void PropEditorState::RotateProp(bool clockwise) {
  if (!prop) return;
  saveundo();
  prop->Rotate(clockwise);
  std::swap(propx, propy);
}

void PropEditorState::FlipProp(bool horizontal) {
  if (!prop) return;
  saveundo();
  prop->Flip(horizontal);
}

void PropEditorState::InvertProp() {
  if (!prop) return;
  saveundo();
  std::vector<uint32_t> words = prop->PixelValues(prop->Width, prop->Height);
  // Flips the colour bits and keeps alpha: 0x80FF0010 becomes 0x8000FFEF. FromWords then makes the
  // mask from that same alpha.
  for (auto& w : words) w = (w & 0xFF000000u) | (~w & 0xFFFFFFu);
  prop = FromWords(prop->Width, prop->Height, words.data());
}

// ---- colours, title, cursors, options

fw::Color PropEditorState::Get8BitColor(fw::Color c) const {
  if (!legacy8bit) return c;
  PropM::KeldarClutOpen();
  // With no match the colour itself is returned, made opaque.
  auto nearest = PropM::nearest8bitcolor(MyColor(255, c.red, c.green, c.blue));
  return nearest ? nearest->RBcolor() : c.Opaque();
}

PropEditorState::Format PropEditorState::MeasureFormat(int64_t flags, MyPicture& picture) {
  Format f;
  // A failed compression counts as 0 bytes instead of stopping the title from being made. PNG and
  // 8-bit data are measured as encoded, without this step.
  const auto zipped = [](const std::string& data) {
    try {
      return int64_t(fw::Compression::Compress(data).size());
    } catch (const fw::RuntimeException&) {
      return int64_t(0);
    }
  };
  // The first flag found wins, so 0x40 together with 0x400 is measured as 20bit; with none of the
  // four it is 8bit.
  if (PropM::GetFlag(flags, 0x40)) {
    f.text = Strings::legacy() + " 20bit", f.bytes = zipped(PropM::propencode20BIT(picture));
  } else if (PropM::GetFlag(flags, 0x100)) {
    f.text = Strings::legacy() + " 32bit", f.bytes = zipped(PropM::propencode32BIT(picture));
  } else if (PropM::GetFlag(flags, 0x200)) {
    f.text = Strings::legacy() + " s20bit", f.bytes = zipped(PropM::propencodeS20BIT(picture));
  } else if (PropM::GetFlag(flags, 0x400)) {
    f.text = Strings::custom() + " 32bit", f.bytes = int64_t(picture.toPngData().size());
  } else {
    f.text = Strings::legacy() + " 8bit", f.legacy8bit = true;
    f.bytes = int64_t(PropM::propencode8BIT(picture).size());
  }
  return f;
}

std::string PropEditorState::TitleFor(const Format& f) {
  char size[32];
  // 1536 bytes read as 1.5.
  std::snprintf(size, sizeof size, "%.1f", double(f.bytes) / 1024.0);
  return Strings::propeditor() + "  -  " + f.text + "    " + size + "kb";
}

PropEditorState::CursorKind PropEditorState::CursorFor(int64_t x, int64_t y, bool space, bool control,
                                                       bool alt) const {
  int64_t n = tool;
  if (space) n = 7;
  // Tested after space, so for tools 1 and 4 control wins when both are held.
  if ((tool == 1 || tool == 4) && control) n = 6;
  switch (n) {
    case 1: return CursorKind::Pencil;
    case 2: return CursorKind::Paintbrush;
    case 3: return CursorKind::Eraser;
    case 4: return CursorKind::Paintbucket;
    case 5: return InSelection(x, y) ? CursorKind::HandOpen : CursorKind::Crosshair;
    case 6: return CursorKind::Eyedropper;
    case 7: return CursorKind::Move;
    case 8: return alt ? CursorKind::ZoomOut : CursorKind::ZoomIn;
    default: return CursorKind::Keep;
  }
}

PropEditorState::Options PropEditorState::OptionsFor(uint8_t tool) {
  // Tools up to 2 get smoothing and size, 3 tolerance and size, 4 tolerance alone, and higher ones
  // nothing.
  return Options{tool >= 3 && tool <= 4, tool <= 2, tool <= 3};
}

int64_t PropEditorState::ResizedOffset(int64_t kept, int64_t oldSide, int64_t newSide) {
  // Halved as a double so that only the final value is cut: 22 with 44 going to 49 is 19.5, so 19,
  // while -10 gives -12.5, so -12.
  return int64_t(double(kept) - double(newSide - oldSide) / 2.0);
}
