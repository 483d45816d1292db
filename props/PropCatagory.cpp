/*
 * Keeps the entries of one category in memory and in its file. The constructor reads the file into
 * parallel lists; edits then look a prop up with BagFindProp and copy its index entry, so a prop
 * must be in the bag before it can join a category. SaveProp appends one entry, ReplacePropInPlace
 * overwrites one, and Resave writes the whole file anew. RemoveProp touches only the lists and
 * needs a Resave afterwards. All share PropStream, which Resave and Rename close and open again
 * around their work on the file.
 */
#include "props/PropCatagory.h"

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/AtomicSave.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "props/PropBagStore.h"

namespace PropM {

namespace {
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x8C, 0x00);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0x00, 0x00);

// Writes at the current position, which the caller sets. The byte order is the stream's own, so
// each opening must be followed by SetLittleEndian(false).
void writeEntry(fw::BinaryStream& s, int32_t id, uint32_t crc, int64_t start, uint32_t len) {
  s.WriteInt32(id);
  s.WriteUInt32(crc);
  s.WriteUInt32(uint32_t(start));
  s.WriteUInt32(len);
}

// The uint8_t casts keep bytes above 127 from spreading their sign into the result: 00 00 01 2C
// reads as 300. Four bytes must be present from at.
uint32_t be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}
}  // namespace

// May end without a stream: when there is no file, when a missing file is not to be created, or
// when opening or reading fails. Only the last sets LoadFailed.
PropCatagory::PropCatagory(const std::string& n, const fw::FolderItem& file, uint8_t version, bool create)
    : name(n), thefile(file) {
  if (file.IsNil()) {
    Globals::DebugLogCat(Globals::BOO, "[PROPBAG] category '" + name + "' created empty (no file)", kOrange);
    return;
  }
  if (!file.Exists()) {
    if (!create) return;
    PropStream = fw::BinaryStream::Create(file, false);
    PropStream->SetLittleEndian(false);
    return;
  }
  PropStream = OpenBagFileWithRetry(file, create);
  if (!PropStream) {
    LoadFailed = true;
    return;
  }
  std::string bytes;
  try {
    PropStream->SetLittleEndian(false);
    PropStream->SetPosition(0);
    bytes = PropStream->Read(PropStream->Length());
  } catch (const fw::IOException& e) {
    Globals::DebugLogCat(Globals::BOO,
                         "[PROPBAG] could not read category '" + name + "': IOException " +
                             std::to_string(e.ErrorNumber()) + " -- skipped, will retry on next launch",
                         kRed);
    try {
      PropStream->Close();
    } catch (...) {
      // The read already failed; closing cannot make it worse.
    }
    // Without a stream SaveProp refuses to append to a file whose contents are unknown.
    PropStream.reset();
    LoadFailed = true;
    return;
  }
  // Entry size by version: 14 bytes for 0, 16 for 1.
  const size_t r = 14 + 2 * size_t(version);
  // The division drops a part entry at the end: 40 bytes in entries of 16 give 2, and the last 8
  // are ignored.
  const size_t count = bytes.size() / r;
  catID.resize(count);
  catCRC.resize(count);
  catStart.resize(count);
  catLen.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = i * r;
    catID[i] = int32_t(be32(bytes, at));
    catCRC[i] = be32(bytes, at + 4);
    // Widened from an unsigned value, so starts beyond 2 GB stay positive.
    catStart[i] = int64_t(be32(bytes, at + 8));
    catLen[i] = version == 0 ? uint32_t(uint8_t(bytes[at + 12])) << 8 | uint8_t(bytes[at + 13]) : be32(bytes, at + 12);
  }
}

// Closes the stream but keeps the pointer, which is why SaveProp tests IsClosed as well.
void PropCatagory::CloseStream() {
  if (PropStream) PropStream->Close();
}

int64_t PropCatagory::FindProp(int32_t id) const {
  for (size_t i = 0; i < catID.size(); ++i)
    if (catID[i] == id) return int64_t(i);
  return -1;
}

bool PropCatagory::ContainsProp(int32_t id, uint32_t crc) const {
  for (size_t i = 0; i < catID.size(); ++i)
    if (catID[i] == id && catCRC[i] == crc) return true;
  return false;
}

void PropCatagory::InsertProp(int64_t position, int64_t id, uint32_t crc, bool save) {
  // A prop the bag lacks is passed over silently, even before the position is checked.
  const int64_t k = BagFindProp(int32_t(id), crc);
  if (k < 0) return;
  // A position equal to the count is allowed and appends.
  if (position < 0 || position > int64_t(catID.size())) throw fw::OutOfBoundsException("category position");
  const auto at = size_t(position);
  catStart.insert(catStart.begin() + at, PBstart[size_t(k)]);
  catLen.insert(catLen.begin() + at, PBlen[size_t(k)]);
  catID.insert(catID.begin() + at, PBid[size_t(k)]);
  catCRC.insert(catCRC.begin() + at, PBcrc[size_t(k)]);
  if (save) Resave();
}

// Erases from each list at the same position, since one entry is spread over all of them.
void PropCatagory::RemoveProp(int64_t position) {
  if (position < 0 || position >= int64_t(catID.size())) throw fw::OutOfBoundsException("category position");
  const auto at = size_t(position);
  catID.erase(catID.begin() + at);
  catCRC.erase(catCRC.begin() + at);
  catStart.erase(catStart.begin() + at);
  catLen.erase(catLen.begin() + at);
}

// Rewrites the whole file and throws on a bad position, where ReplacePropInPlace ignores one and
// writes a single entry.
void PropCatagory::ReplaceProp(int64_t id, uint32_t crc, int64_t position) {
  const int64_t k = BagFindProp(int32_t(id), crc);
  if (k < 0) return;
  if (position < 0 || position >= int64_t(catID.size())) throw fw::OutOfBoundsException("category position");
  const auto at = size_t(position);
  catStart[at] = PBstart[size_t(k)];
  catLen[at] = PBlen[size_t(k)];
  catID[at] = PBid[size_t(k)];
  catCRC[at] = PBcrc[size_t(k)];
  Resave();
}

void PropCatagory::ReplacePropInPlace(int64_t position, int64_t id, uint32_t crc) {
  if (position < 0 || position >= int64_t(catID.size())) return;
  const int64_t k = BagFindProp(int32_t(id), crc);
  if (k < 0) return;
  const auto at = size_t(position);
  catStart[at] = PBstart[size_t(k)];
  catLen[at] = PBlen[size_t(k)];
  catID[at] = PBid[size_t(k)];
  catCRC[at] = PBcrc[size_t(k)];
  if (!PropStream) return;
  try {
    // Entries are 16 bytes, so position 3 starts at byte 48.
    const int64_t offset = position * 16;
    PropStream->SetPosition(offset + 16 <= PropStream->Length() ? offset : PropStream->Length());
    writeEntry(*PropStream, catID[at], catCRC[at], catStart[at], catLen[at]);
    PropStream->Flush();
  } catch (...) {
    // The lists hold the new entry; the next full rewrite puts it in the file.
  }
}

void PropCatagory::cutPartialTail() {
  // One check per object is enough, because later appends add whole entries.
  if (tailChecked_ || !PropStream) return;
  tailChecked_ = true;
  const int64_t length = PropStream->Length();
  // A length of 40 is cut to 32. Otherwise the next entry would start at 40 and be read back out
  // of step.
  if (length % 16 != 0) PropStream->SetLength(length - length % 16);
}

// Returns false with nothing changed when the bag lacks the prop or the stream is not open.
bool PropCatagory::SaveProp(int64_t id, uint32_t crc, bool flush) {
  const int64_t k = BagFindProp(int32_t(id), crc);
  if (k < 0 || !PropStream || PropStream->IsClosed()) return false;
  cutPartialTail();
  const auto i = size_t(k);
  catStart.push_back(PBstart[i]);
  catLen.push_back(PBlen[i]);
  catID.push_back(PBid[i]);
  catCRC.push_back(PBcrc[i]);
  // Set each time, because ReplacePropInPlace can leave the position in the middle of the file.
  PropStream->SetPosition(PropStream->Length());
  writeEntry(*PropStream, PBid[i], PBcrc[i], PBstart[i], PBlen[i]);
  if (flush) PropStream->Flush();
  return true;
}

int64_t PropCatagory::Resave() {
  if (thefile.IsNil()) return 0;
  if (LoadFailed) {
    // Its file could not be read: the lists do not hold what it holds.
    Globals::AppendCrashLog("BAG", "Resave of category '" + name + "' refused: its file could not be read at startup");
    return 0;
  }
  int64_t code = 0;
  try {
    // Closed before the save renames a new file over this one; a stream left open would not belong
    // to the new file.
    if (PropStream) PropStream->Close();
    PropStream.reset();
    // The whole file in one write: a category of thousands rewritten on every reorder.
    std::string bytes;
    bytes.reserve(catID.size() * 16);
    // Puts the high byte first, as be32 reads it: 300 becomes 00 00 01 2C.
    auto put = [&bytes](uint32_t v) {
      const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
      bytes.append(b, 4);
    };
    for (size_t i = 0; i < catID.size(); ++i) {
      put(uint32_t(catID[i]));
      put(catCRC[i]);
      put(uint32_t(catStart[i]));
      put(catLen[i]);
    }
    fw::SaveAtomically(thefile, [&bytes](fw::BinaryStream& s) { s.Write(bytes); });
  } catch (const fw::IOException& e) {
    // An error number of 0 would look like success, so it is reported as 100003.
    code = e.ErrorNumber() != 0 ? e.ErrorNumber() : 100003;
  } catch (const fw::NilObjectException&) {
    code = 100001;
  } catch (const fw::InvalidArgumentException&) {
    code = 100001;
  }
  tailChecked_ = true;
  if (thefile.Exists()) {
    // Opened again even after a failed save, so later appends still have a stream.
    PropStream = OpenBagFileWithRetry(thefile, true);
    if (PropStream)
      PropStream->SetLittleEndian(false);
    else if (code == 0)
      code = 100002;
  }
  if (code != 0) {
    Globals::AppendCrashLog("BAG", "Resave of category '" + name + "' failed, code " + std::to_string(code));
    fw::MessageBox(fw::String::ReplaceAll(fw::String::ReplaceAll(Strings::bagCategorySaveFailed(), "%1", name), "%2",
                                  std::to_string(code)));
  }
  return code;
}

// The position is part of the file name: position 3 and "Hats" give "3-Hats.favs". Returns the
// name the category has afterwards, so a result other than newName tells the caller it was not
// renamed.
std::string PropCatagory::Rename(const std::string& newName, int64_t position) {
  if (thefile.IsNil()) return name;
  const std::string old = thefile.Name();
  const std::string target = std::to_string(position) + "-" + newName + ".favs";
  if (fw::String::Equals(target, old)) {
    if (!PropStream) fw::Beep();
    return name;
  }
  fw::FolderItem folder = thefile.Parent();
  // An existing file of that name may be another category's and must not be replaced.
  if (folder.IsNil() || folder.Child(target).Exists()) return name;
  if (PropStream) PropStream->Close();
  PropStream.reset();
  if (!thefile.Rename(target)) {
    // The file keeps its old name, and so does the category.
    fw::Beep();
    PropStream = OpenBagFileWithRetry(thefile, true);
    if (PropStream) PropStream->SetLittleEndian(false);
    else fw::Beep();
    return name;
  }
  PropStream = OpenBagFileWithRetry(thefile, true);
  if (PropStream) {
    PropStream->SetLittleEndian(false);
    // Changed only once the renamed file has opened.
    name = newName;
  } else {
    // The renamed file did not open, so this looks for one under the old name and keeps the
    // category's name as it was.
    thefile = folder.Child(old);
    if (!thefile.Exists()) {
      fw::Beep();
      return name;
    }
    PropStream = OpenBagFileWithRetry(thefile, true);
    if (PropStream) PropStream->SetLittleEndian(false);
    fw::Beep();
  }
  if (!PropStream) fw::Beep();
  return name;
}

}  // namespace PropM
