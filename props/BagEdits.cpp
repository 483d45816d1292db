/*
 * Edits categories, whose entries are parallel columns of id, checksum, start and length, and
 * builds pictures or copies from the raw bag records behind them. Moves and removals turn recorded
 * refs into current positions first, change the columns in memory, then call Resave once for the
 * whole batch. Copies into another category go through SaveProp and end with a flush instead.
 * DuplicateEntry and FrameFromRecord share PropBagStream, so each sets its position before
 * reading.
 */
#include "props/BagEdits.h"

#include <algorithm>
#include <set>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "props/PropBagStore.h"
#include "platform/base/Exceptions.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"

namespace PropM {

namespace {
constexpr int64_t kFrameSide = 220;
bool holds(const PropCatagory& c, int64_t p, int32_t id, uint32_t crc) {
  return p >= 0 && p < int64_t(c.catID.size()) && c.catID[size_t(p)] == id && c.catCRC[size_t(p)] == crc;
}
}  // namespace

std::vector<int64_t> CurrentPositions(const PropCatagory& c, const std::vector<BagEntryRef>& entries) {
  std::vector<int64_t> out;
  // Positions already given out. With one prop listed at 2 and 5, two refs that both say 2 yield 2
  // and then 5, and a third yields nothing, so no row is returned twice.
  std::set<int64_t> used;
  for (const auto& e : entries) {
    int64_t at = holds(c, e.position, e.id, e.crc) && !used.count(e.position) ? e.position : -1;
    for (int64_t p = 0; at < 0 && p < int64_t(c.catID.size()); ++p)
      if (!used.count(p) && holds(c, p, e.id, e.crc)) at = p;
    if (at < 0) continue;
    used.insert(at);
    out.push_back(at);
  }
  return out;
}

std::vector<BagEntryRef> RefsAt(const PropCatagory& c, const std::vector<int64_t>& positions) {
  std::vector<BagEntryRef> out;
  for (int64_t p : positions)
    if (p >= 0 && p < int64_t(c.catID.size())) out.push_back({p, c.catID[size_t(p)], c.catCRC[size_t(p)]});
  return out;
}

std::vector<int64_t> MoveWithinCategory(PropCatagory& c, const std::vector<BagEntryRef>& entries, int64_t insertAt) {
  std::vector<int64_t> from = CurrentPositions(c, entries);
  if (from.empty()) return {};
  // The moved props keep their order in the category, whichever was grabbed first.
  std::sort(from.begin(), from.end());
  std::vector<char> moving(c.catID.size(), 0);
  for (int64_t p : from) moving[size_t(p)] = 1;
  // The four columns travel together as one row; moving only id and checksum would leave an entry
  // pointing at another prop's bytes.
  struct Row {
    int32_t id;
    uint32_t crc;
    int64_t start;
    uint32_t len;
  };
  auto rowAt = [&](int64_t p) { return Row {c.catID[size_t(p)], c.catCRC[size_t(p)], c.catStart[size_t(p)], c.catLen[size_t(p)]}; };
  std::vector<Row> kept, moved;
  int64_t before = 0;  // kept rows ahead of the insertion point
  // With rows A to E, 1 and 3 moving and insertAt 4, A and C are counted but E is not: before is 2
  // and the result is A C B D E, the moved rows at 2 and 3. An insertAt of 0 or less puts them
  // first, one past the end puts them last.
  for (int64_t p = 0; p < int64_t(c.catID.size()); ++p) {
    if (moving[size_t(p)]) continue;
    if (p < insertAt) ++before;
    kept.push_back(rowAt(p));
  }
  for (int64_t p : from) moved.push_back(rowAt(p));
  kept.insert(kept.begin() + before, moved.begin(), moved.end());
  for (size_t i = 0; i < kept.size(); ++i) {
    c.catID[i] = kept[i].id;
    c.catCRC[i] = kept[i].crc;
    c.catStart[i] = kept[i].start;
    c.catLen[i] = kept[i].len;
  }
  c.Resave();
  std::vector<int64_t> now;
  for (size_t i = 0; i < moved.size(); ++i) now.push_back(before + int64_t(i));
  return now;
}

int64_t CopyToCategory(const std::vector<BagEntryRef>& entries, PropCatagory& target, bool skipListed) {
  int64_t taken = 0;
  for (const auto& e : entries)
    if (!(skipListed && target.ContainsProp(e.id, e.crc)) && target.SaveProp(e.id, e.crc, false)) ++taken;
  if (target.PropStream && !target.PropStream->IsClosed()) target.PropStream->Flush();
  return taken;
}

int64_t MoveToCategory(PropCatagory& source, const std::vector<BagEntryRef>& entries, PropCatagory& target,
                       bool skipListed) {
  // With one category on both sides, the target would list every entry found and the loop below
  // would take them all out.
  if (&source == &target) return 0;
  // The count is not needed: what leaves the source depends on what the target lists now,
  // including props it listed before this call.
  CopyToCategory(entries, target, skipListed);
  std::vector<int64_t> remove;
  for (int64_t p : CurrentPositions(source, entries)) {
    const int32_t id = source.catID[size_t(p)];
    const uint32_t crc = source.catCRC[size_t(p)];
    // An entry whose prop the bag no longer holds can go nowhere: it leaves rather than stay stuck.
    if (target.ContainsProp(id, crc) || BagFindProp(id, crc) < 0) remove.push_back(p);
  }
  // Highest first, since each removal shifts the rows behind it: taking out 2 before 5 would make
  // 5 name the row that was at 6.
  std::sort(remove.rbegin(), remove.rend());
  for (int64_t p : remove) source.RemoveProp(p);
  if (!remove.empty()) source.Resave();
  return int64_t(remove.size());
}

int64_t RemoveFromCategory(PropCatagory& c, const std::vector<BagEntryRef>& entries) {
  auto at = CurrentPositions(c, entries);
  std::sort(at.rbegin(), at.rend());
  for (int64_t p : at) c.RemoveProp(p);
  if (!at.empty()) c.Resave();
  return int64_t(at.size());
}

int64_t InsertIntoCategory(PropCatagory& c, const std::vector<BagEntryRef>& entries, int64_t at) {
  // The clamped position stays valid through the loop because the list only grows. Props A and B
  // dropped at 3 end with B at 3 and A at 4.
  at = std::clamp<int64_t>(at, 0, int64_t(c.catID.size()));
  int64_t inserted = 0;
  for (const auto& e : entries) {
    if (BagFindProp(e.id, e.crc) < 0) continue;
    c.InsertProp(at, e.id, e.crc, false);
    ++inserted;
  }
  if (inserted > 0) c.Resave();
  return inserted;
}

Duplicated DuplicateEntry(PropCatagory& c, int64_t position) {
  Duplicated out;
  if (position < 0 || position >= int64_t(c.catID.size())) return out;
  const int32_t id = c.catID[size_t(position)];
  const uint32_t crc = c.catCRC[size_t(position)];
  const int64_t k = BagFindProp(id, crc);
  if (k < 0) return out;
  const int64_t start = PBstart[size_t(k)], length = PBlen[size_t(k)];
  if (length < 44 || length > kMaxRecordBytes) {
    out.result = DuplicateResult::Size;
    return out;
  }
  std::string bytes;
  try {
    if (!PropBagStream || PropBagStream->IsClosed()) throw fw::IOException("the bag is not open");
    PropBagStream->SetPosition(start);
    bytes = PropBagStream->Read(length);
  } catch (const fw::IOException& e) {
    out.result = DuplicateResult::Read;
    out.error = e.Message();
    return out;
  }
  if (int64_t(bytes.size()) != length) {
    out.result = DuplicateResult::ShortRead;
    return out;
  }
  // An id is asked for only once the bytes are whole. The copy keeps the original's checksum and
  // differs by id alone; 0 means none was to be had.
  const int64_t newId = createpropid(crc);
  if (newId == 0) {
    out.result = DuplicateResult::NoId;
    return out;
  }
  PropBagWrite(bytes, newId, crc, 1);
  c.InsertProp(position + 1, newId, crc, true);
  out.result = DuplicateResult::Done;
  out.newId = newId;
  return out;
}

std::shared_ptr<MyPicture> FrameFromRecord(int64_t bagIndex, int64_t origin) {
  try {
    auto& s = PropBagStream;
    // CombineFrames passes on whatever FindBagProp returns, so a negative index for an unknown
    // prop ends here as no frame.
    if (bagIndex < 0 || bagIndex >= int64_t(PBstart.size()) || !s || s->IsClosed()) return nullptr;
    const int64_t start = PBstart[size_t(bagIndex)], length = PBlen[size_t(bagIndex)];
    if (length < 44 || start + length > s->Length()) return nullptr;
    s->SetPosition(start + 42);
    const int64_t flags = s->ReadInt16();
    int64_t dataLength = 0, dx = 0, dy = 0, dataAt = 0;
    if (GetFlag(flags, PropFormatPNG) || GetFlag(flags, PropFormatWebP)) {
      // The large layout has its data length at 4884, the offsets at 4892 and 4894, and the image
      // from 4900. A record of 5000 bytes may therefore declare 1 to 100 image bytes.
      if (length < 4900) return nullptr;
      s->SetPosition(start + 4884);
      dataLength = s->ReadInt32();
      // The payload lies within its record, or the record is not a prop.
      if (dataLength <= 0 || dataLength > length - 4900) return nullptr;
      s->SetPosition(start + 4892);
      dx = s->ReadInt16();
      dy = s->ReadInt16();
      dataAt = start + 4900;
    } else {
      // In the small layout the offsets sit at 36 and 38, and everything after the 44-byte head is
      // the image.
      s->SetPosition(start + 36);
      dx = s->ReadInt16();
      dy = s->ReadInt16();
      dataLength = length - 44;
      dataAt = start + 44;
    }
    s->SetPosition(dataAt);
    const std::string data = s->Read(dataLength);
    auto picture = DecodePropData(dataLength, flags, data, true);
    if (!picture || !picture->mNativePic) return nullptr;
    auto frame = std::make_shared<MyPicture>(kFrameSide, kFrameSide, GdiPlus::Format32bppARGB);
    auto g = frame->mNativePic->Graphics();
    g->ClearRect(0, 0, double(kFrameSide), double(kFrameSide));
    // At origin 110 with offset -22, a prop 44 pixels wide covers 88 to 131, leaving 88 pixels on
    // either side.
    g->DrawPicture(*picture->mNativePic, double(origin + dx), double(origin + dy));
    return frame;
  } catch (const fw::RuntimeException&) {
    // A failed read or decode costs only this frame, so CombineFrames goes on with the next pick.
    return nullptr;
  }
}

std::vector<std::shared_ptr<MyPicture>> CombineFrames(const PropCatagory& category, const std::vector<int64_t>& picks,
                                                      int64_t origin) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  const auto* cat = &category;
  for (int64_t p : picks) {
    // The cap counts frames built, not picks, so skipped picks use up none of it. A position
    // picked twice gives two frames.
    if (frames.size() >= kMaxCombineFrames) break;
    if (p < 0 || p >= int64_t(cat->catID.size())) continue;
    if (auto frame = FrameFromRecord(FindBagProp(cat->catID[size_t(p)], cat->catCRC[size_t(p)]), origin))
      frames.push_back(frame);
  }
  return frames;
}

bool SameCategoryName(const std::string& a, const std::string& b) {
  return fw::String::Equals(fw::String::Trim(a), fw::String::Trim(b));
}

std::string UniqueCategoryName(const std::vector<std::string>& taken) {
  // Ends after at most one more try than there are names taken. Where the word is New, with New1
  // and new3 taken, the answer is New2.
  for (int64_t n = 1;; ++n) {
    const std::string name = Strings::neww() + std::to_string(n);
    const bool used =
        std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameCategoryName(t, name); });
    if (!used) return name;
  }
}

std::shared_ptr<PropCatagory> AddCategory(const std::string& name) {
  if (TheBag.IsNil()) return nullptr;
  // Taken before the push, so the number in the file name is the new category's place in the list:
  // 3 when three exist.
  const int64_t index = int64_t(PropCatagories.size());
  auto c = std::make_shared<PropCatagory>(name, TheBag.Child(std::to_string(index) + "-" + name + ".favs"), 1, true);
  PropCatagories.push_back(c);
  return c;
}

}  // namespace PropM
