#include "windows/avatar/MacroPreview.h"

#include <string>
#include <vector>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "props/MacroRecord.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropSmileys.h"
#include "props/decorations/DecorationManager.h"

namespace MacroPreview {
namespace {

int64_t be16(const std::string& s, size_t at) { return int16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])); }
int64_t be32(const std::string& s, size_t at) {
  return int32_t(uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
                 uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3])));
}

// The slot's ids as every reader takes them: at most nine, up to the first 0.
std::vector<int64_t> slotIds(fw::BinaryStream& macros, int64_t row) {
  macros.SetPosition(row * PropM::kMacroRecordBytes);
  std::vector<int64_t> ids;
  for (int64_t n = 0; n < PropM::kMacroProps; ++n) {
    const int64_t id = macros.ReadInt32();
    if (id == 0) break;
    ids.push_back(id);
  }
  return ids;
}

int64_t bagIndex(int64_t id) {
  const int64_t i = PropM::FindBagProp(id, 0);
  return i >= 0 && i < int64_t(PropM::PBstart.size()) && i < int64_t(PropM::PBlen.size()) ? i : -1;
}

// The flags word alone, for the head test; 0 for a record too short to hold it.
int64_t flagsOf(int64_t i) {
  auto& props = PropM::PropBagStream;
  if (!props || props->IsClosed() || PropM::PBlen[size_t(i)] < 44) return 0;
  props->SetPosition(PropM::PBstart[size_t(i)] + 42);
  return props->ReadInt16();
}

void drawWhole(fw::Graphics& g, MyPicture& p, int64_t x, int64_t y) {
  auto pic = p.RBPicture(true);
  if (pic && pic->Width() > 0 && pic->Height() > 0)
    g.DrawPicture(*pic, double(x), double(y), double(pic->Width()), double(pic->Height()));
}

// The prop's record as the props file holds it, into r. A file that ends inside the record
// (the stream then hands back fewer bytes and raises nothing) gives false, and the prop is
// skipped; a read that fails raises, and the row's paint ends there.
bool readRecord(int64_t i, std::string& r) {
  auto& props = PropM::PropBagStream;
  const int64_t start = PropM::PBstart[size_t(i)], length = PropM::PBlen[size_t(i)];
  if (!props || props->IsClosed() || start < 0 || length < 44 || length > PropM::kMaxRecordBytes) return false;
  props->SetPosition(start);
  r = props->Read(length);
  return int64_t(r.size()) == length;
}

// One prop at its offsets; nothing when the record does not hold what it claims.
void drawProp(fw::Graphics& g, int64_t i) {
  std::string r;
  if (!readRecord(i, r)) return;
  const int64_t flags = uint16_t(be16(r, 42));
  int64_t h = 0, v = 0;
  std::string_view data;
  if (PropM::GetFlag(flags, 1024) || PropM::GetFlag(flags, 2048)) {
    if (r.size() < 4900) return;
    const int64_t n = be32(r, 4884);
    if (n < 1 || 4900 + n > int64_t(r.size())) return;
    h = be16(r, 4892);
    v = be16(r, 4894);
    data = std::string_view(r).substr(4900, size_t(n));
  } else {
    h = be16(r, 36);
    v = be16(r, 38);
    data = std::string_view(r).substr(44);
  }
  if (auto pic = PropM::DecodePropData(int64_t(data.size()), flags, data, false))
    drawWhole(g, *pic, h + kOrigin, v + kOrigin);
}

void paintSlot(fw::Graphics& g, fw::BinaryStream& macros, int64_t row) {
  const auto ids = slotIds(macros, row);
  bool head = false;
  for (int64_t id : ids) {
    const int64_t i = bagIndex(id);
    if (i >= 0 && PropM::GetFlag(flagsOf(i), 2)) {
      head = true;
      break;
    }
  }
  if (!head) {
    macros.SetPosition(row * PropM::kMacroRecordBytes + 36);
    const uint8_t face = macros.ReadUInt8(), colour = macros.ReadUInt8();
    if (auto smiley = PropM::GetSmiley(face, colour)) drawWhole(g, *smiley, kOrigin, kOrigin);
  }
  for (int64_t id : ids)
    if (const int64_t i = bagIndex(id); i >= 0) drawProp(g, i);
  macros.SetPosition(row * PropM::kMacroRecordBytes + 38);
  const int64_t decoration = macros.ReadInt32();
  if (decoration > 0 && DecorationManager::GetByID(decoration))
    DecorationManager::PaintFor(g, kTagLeft, kTagTop, kTagWidth, kTagHeight, decoration, 0, 1.0, -1);
}

}  // namespace

void LogIOFailure(int64_t row) { Globals::AppendCrashLog("BAG", "macros CellTextPaint IO 131 row=" + std::to_string(row)); }

bool Paint(fw::Graphics& g, int64_t row) {
  const std::string at = " row=" + std::to_string(row);
  try {
    auto macros = PropM::PropBagMacroStream;
    if (!macros || macros->IsClosed()) return true;
    paintSlot(g, *macros, row);
    return true;
  } catch (const fw::IOException&) {
    LogIOFailure(row);
  } catch (const fw::RuntimeException& e) {
    Globals::AppendCrashLog("BAG", "macros CellTextPaint runtime: " + e.Message() + at);
  }
  return false;
}

}  // namespace MacroPreview
