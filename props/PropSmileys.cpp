// Smiley faces: the sheet geometry, cutting a face, the bag read-back and the set import.
#include "props/PropSmileys.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropM.h"

namespace PropM {

// The flag is read after the cache lookup and the bag index lookup, so a cached face leaves it
// set. GetSmiley clears it before throwing, which limits the failure to one read.
bool simulateGetSmileyIOOnNext = false;

namespace {
// The pitch is one pixel more than the cell, which leaves a one-pixel gap between neighbouring
// cells. A cell takes 44 × 44 × 4 = 7744 bytes.
constexpr int64_t kCell = 44, kPitch = 45, kCellBytes = kCell * kCell * 4;
constexpr int64_t kWideFrom = 719;  // sheets this wide hold their colours bottom up
const char* const kDefaultSet = "defaultsmileys.png";

// Turns an item that does not exist into an empty one, so that callers can test for both cases
// with a plain if.
fw::FolderItem existing(fw::FolderItem item) { return item && item.Exists() ? item : fw::FolderItem(); }
}  // namespace

// Face 12 in colour 15 gives 207 − 2147483648 = −2147483441. Ids are distinct only for faces 0 to
// 12: face 13 in colour 0 would equal face 0 in colour 1.
int64_t givesmiley(int64_t face, int64_t colour) { return face + 13 * colour - 2147483648LL; }

std::vector<fw::FolderItem> SmileySetFolders() {
  const fw::FolderItem& base = Globals::App.ResourceFiles;
  std::vector<fw::FolderItem> out;
  // The user's own folder last: the smiley window lists its sets when no other folder exists.
  for (const fw::FolderItem& folder : {base, base ? base.Parent() : fw::FolderItem(),
                                       base ? existing(base.Child("Resources")) : fw::FolderItem(),
                                       Globals::App.UserSupport})
    if (auto sets = folder ? existing(folder.Child("Smiley Sets")) : fw::FolderItem()) out.push_back(sets);
  return out;
}

// The first pass looks for the chosen name in all folders before the second tries the default
// name, so a chosen set in the last folder beats a default set in the first. An empty name skips
// its pass. When nothing is found usedDefault stays false, so callers must test the returned item
// as well.
fw::FolderItem FindSmileySet(const std::string& name, bool* usedDefault) {
  if (usedDefault) *usedDefault = false;
  const auto folders = SmileySetFolders();
  for (int pass = 0; pass < 2; ++pass) {
    const std::string n = pass == 0 ? name : std::string(kDefaultSet);
    if (n.empty()) continue;
    for (const fw::FolderItem& folder : folders)
      if (auto f = existing(folder.Child(n))) {
        if (usedDefault) *usedDefault = pass == 1;
        return f;
      }
  }
  return {};
}

// Narrow sheets run downwards, so colour 3 starts at y = 135. Wide ones hold two blocks, each
// upside down: colours 0 to 11 run from 495 up to 0, and colours 12 to 15 from 675 up to 540.
// There is no range check here; BuildSmileyFromSet clamps first, and Cachesmileys derives both
// numbers from an index below 208.
void SmileyCellOrigin(int64_t sheetWidth, int64_t face, int64_t colour, int64_t& x, int64_t& y) {
  x = kPitch * face;
  if (sheetWidth < kWideFrom) y = kPitch * colour;
  else y = colour < 12 ? 495 - kPitch * colour : 675 - kPitch * (colour - 12);
}

// The result has its full length from the start and is zero-filled, so a sheet without pixels, or
// a cell partly outside it, still gives 7744 bytes. Callers that need a whole cell check that
// themselves, as BuildSmileyFromSet does.
std::string SmileyCellPixels(MyPicture& sheet, int64_t face, int64_t colour, bool bgra) {
  std::string out(size_t(kCellBytes), '\0');
  auto pic = sheet.RBPicture(true);
  if (!pic) return out;
  int64_t x0 = 0, y0 = 0;
  SmileyCellOrigin(sheet.Width, face, colour, x0, y0);
  const int64_t w = pic->Width(), h = pic->Height();
  const uint32_t* px = pic->Pixels();
  auto mask = pic->Mask(false);
  const uint32_t* mk = mask ? mask->Pixels() : nullptr;
  for (int64_t i = 0; i < kCell; ++i)
    for (int64_t j = 0; j < kCell; ++j) {
      const int64_t x = x0 + j, y = y0 + i;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;  // outside a small sheet: transparent black
      // A pixel is one number with alpha in the top byte, then red, green and blue: 0xFF102030 has
      // red 0x10 and blue 0x30, and goes out as 30 20 10 FF when bgra is set. The mask is read at
      // the same index, so it must have the picture's size.
      const uint32_t p = px[size_t(y * w + x)];
      const uint8_t r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
      uint8_t a = uint8_t(p >> 24);
      // A fully opaque pixel takes its transparency from a separate mask, if any.
      if (a == 255 && mk) a = uint8_t(255 - uint8_t(mk[size_t(y * w + x)] >> 16));
      char* o = out.data() + 4 * (kCell * i + j);
      o[0] = char(bgra ? b : r), o[1] = char(g), o[2] = char(bgra ? r : b), o[3] = char(a);
    }
  return out;
}

std::shared_ptr<MyPicture> BuildSmileyFromSet(int64_t face, int64_t colour) {
  // Out-of-range numbers are pulled to the nearest valid one instead of failing: face 20 becomes
  // 12.
  face = std::clamp<int64_t>(face, 0, 12);
  colour = std::clamp<int64_t>(colour, 0, 15);
  auto file = FindSmileySet(Pref::smilefile);
  if (!file) return nullptr;
  MyPicture sheet(file, false);
  if (sheet.Width <= 0 || !sheet.RBPicture(true)) return nullptr;
  int64_t x = 0, y = 0;
  SmileyCellOrigin(sheet.Width, face, colour, x, y);
  // Without this check SmileyCellPixels would fill the part outside the sheet with transparent
  // black. Face 12 starts at x = 540, so the sheet must be at least 584 wide.
  if (x < 0 || y < 0 || sheet.Width < x + kCell || sheet.Height < y + kCell) return nullptr;
  // The 32-bit ARGB format keeps its bytes in memory as blue, green, red, alpha, hence bgra; a row
  // is 44 × 4 = 176 bytes.
  const auto block = fw::MemoryBlock::FromString(SmileyCellPixels(sheet, face, colour, true));
  return MyPicture::New(kCell, kCell, kCell * 4, GdiPlus::Format32bppARGB, block, false);
}

std::shared_ptr<MyPicture> GetSmiley(uint8_t face, uint8_t colour) {
  const int64_t id = givesmiley(face, colour);
  // Adding 2³¹ + 1 gives the face's index + 1. Face 2 in colour 1 has index 15, id −2147483633 and
  // checksum 16, the same pair Cachesmileys writes.
  const int64_t crc = id + 2147483649LL;
  if (auto cached = PROPfind(id, crc); cached && cached->PROP) {
    // The cache's own picture, seen through a fresh holder: full opacity, no brightening.
    return MyPicture::New(cached->PROP, GdiPlus::Format32bppARGB);
  }
  const int64_t k = FindBagProp(int64_t(int32_t(id)), uint32_t(crc));
  if (k < 0) return PropInfo::FailedProp();
  try {
    if (simulateGetSmileyIOOnNext) {
      simulateGetSmileyIOOnNext = false;
      throw fw::IOException("Synthetic IO 131 from ~xt smiley", 131);
    }
    auto record = Bag().ReadRecordOrFail(k);
    // Raised as an IO error so that it takes the same logged path to the placeholder as a failing
    // read.
    if (!record) throw fw::IOException("bag record unreadable", 5);
    // A record without room for its name and header holds no face.
    if (record->size() <= 44) return PropInfo::FailedProp();
    // The payload is a view into the record, not a copy, so the record must live until the
    // decoding is done. The 44 bytes skipped are the header Cachesmileys puts in front.
    const std::string_view payload = std::string_view(*record).substr(44);
    if (auto pic = DecodePropData(int64_t(payload.size()), PropFormat32Bit, payload, false)) return pic;
  } catch (const fw::IOException& e) {
    const std::string m = "GetSmiley: IO " + std::to_string(e.ErrorNumber()) + " face=" + std::to_string(face) +
                          " color=" + std::to_string(colour) + ", falling back to FailedProp";
    Globals::AppendCrashLog("BAG", m);
    Globals::DebugLogCat(Globals::UI, "[BAG] " + m, fw::Color::RGB(255, 128, 0));
  }
  return PropInfo::FailedProp();
}

}  // namespace PropM

namespace Pref {

void Cachesmileys(bool force) {
  bool usedDefault = false;
  auto file = PropM::FindSmileySet(smilefile, &usedDefault);
  if (usedDefault || !file) smilefile = PropM::kDefaultSet;
  if (!file) {
    fw::MessageBox("Error: smiley set file not found.");
    return;
  }
  const double t = double(file.ModificationTime());
  // Any difference counts, so replacing the set by an older file also brings a new import.
  const bool changed = t != smileydate;
  smileydate = t;
  Cachesmileys(file, force || changed);
}

void Cachesmileys(const fw::FolderItem& setFile, bool force) {
  auto idOf = [](int64_t i) { return int32_t(i - 2147483648LL); };
  bool work = false;
  // The search ends at the first face not in the bag, or at once when forced. The sheet is loaded
  // only after it, so an unchanged set costs no more than these lookups.
  for (int64_t i = 0; i < 208 && !work; ++i) work = force || PropM::FindBagProp(idOf(i), uint32_t(i + 1)) < 0;
  if (!work) return;
  std::string header(44, '\0');
  header[33] = 44, header[35] = 44, header[42] = 0x01;
  MyPicture sheet(setFile, false);
  if (sheet.Width <= 0) {
    fw::MessageBox("Error loading " + setFile.Name());
    return;
  }
  int64_t written = 0, already = 0;
  for (int64_t i = 0; i < 208; ++i) {
    // The index runs through the faces of one colour first: 20 is face 7 in colour 1. The bag's
    // records hold red first, unlike the blue-first block BuildSmileyFromSet hands over.
    const std::string record = header + PropM::SmileyCellPixels(sheet, i % 13, i / 13, false);
    if (PropM::BagHasIdenticalProp(idOf(i), uint32_t(i + 1), record)) {
      ++already;
    } else {
      PropM::Bag().PropBagWrite(record, idOf(i), uint32_t(i + 1), 1);
      ++written;
    }
  }
  Globals::DebugLogCat(Globals::BOO,
                       "[SMILEYS] " + std::to_string(written) + " written, " + std::to_string(already) +
                           " already in the bag",
                       fw::Color::RGB(0, 255, 0));
}

}  // namespace Pref
