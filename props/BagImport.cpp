// The classic prop file import and the older bag folder import.
#include "props/BagImport.h"

#include <memory>

#include "core/GlobalsHelpers.h"
#include "core/ProgressGuard.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Compression.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"

namespace PropM {

namespace {

constexpr int64_t kIndexOffsetLimit = 0x3D303400;
constexpr int64_t kRecordBytes = 32;
constexpr int64_t kCompressedBits = PropFormat20Bit | PropFormat16Bit | PropFormat32Bit | PropFormatS20Bit;

ClassicImportTable gTable;
bool gRunning = false;

int32_t word32(const std::string& bytes, int64_t at, bool little) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto b = uint8_t(bytes[size_t(at + (little ? 3 - i : i))]);
    v = v << 8 | b;
  }
  return int32_t(v);
}

// Reads exactly count bytes at a checked position; false when they are not all in the file.
bool readAt(fw::BinaryStream& s, int64_t at, int64_t count, std::string& out) {
  if (at < 0 || count < 0 || at > s.Length() - count) return false;
  s.SetPosition(at);
  out = s.Read(count);
  return int64_t(out.size()) == count;
}

// Whatever way the import ends: the progress closed, the table dropped, the category's
// entries on disk.
struct ImportScope {
  // Held for the import (the menu command may hold it already): a purge, a second import
  // or anything else that waits for long work is refused while events come in.
  ProgressGuard::Run guard;
  std::shared_ptr<PropCatagory> category;
  bool progressShown = false;
  ImportScope() {
    gRunning = true;
    if (CurrentCatagoryIndex >= 0 && CurrentCatagoryIndex < int64_t(PropCatagories.size()))
      category = PropCatagories[size_t(CurrentCatagoryIndex)];
  }
  void showProgress(int64_t maximum) {
    progressShown = true;
    if (StoreHooks().ProgressMessage) StoreHooks().ProgressMessage(Strings::importprops(), "");
    if (StoreHooks().ProgressMaximum) StoreHooks().ProgressMaximum(maximum);
  }
  void closeProgress() {
    if (progressShown && StoreHooks().ProgressClose) StoreHooks().ProgressClose();
    progressShown = false;
  }
  ~ImportScope() {
    closeProgress();
    gTable = {};
    if (category && category->PropStream && !category->PropStream->IsClosed()) {
      try {
        category->PropStream->Flush();
      } catch (const fw::RuntimeException&) {
      }
    }
    gRunning = false;
  }
};

bool lists(const PropCatagory& c, int32_t id) { return c.FindProp(id) >= 0; }

ImportEnd damaged(ImportScope& scope) {
  scope.closeProgress();
  fw::MessageBox(Strings::bagImportBadFile());
  return ImportEnd::Damaged;
}

}  // namespace

bool ImportRunning() { return gRunning; }

const ClassicImportTable& CurrentClassicTable() { return gTable; }

int64_t FindClassicRecord(const ClassicImportTable& table, int32_t id) {
  const auto n = int64_t(table.records.size()) / kRecordBytes;
  for (int64_t r = n - 1; r >= 0; --r)
    if (word32(table.records, r * kRecordBytes, table.littleEndian) == id) return r * kRecordBytes;
  return -1;
}

ImportEnd ImportClassicPropFile(fw::BinaryStream& s, const ClassicImportOptions& given) {
  ClassicImportOptions options = given;
  ImportScope scope;
  struct Closer {
    fw::BinaryStream& s;
    ~Closer() {
      if (!s.IsClosed()) s.Close();
    }
  } closer {s};
  const int64_t fileLength = s.Length();

  // The byte order: an index offset that is negative or past the limit read little-endian
  // means the file is big-endian.
  std::string head;
  if (!readAt(s, 0, 16, head)) return damaged(scope);
  bool little = true;
  int64_t index = word32(head, 8, true);
  if (index < 0 || index > kIndexOffsetLimit) {
    little = false;
    index = word32(head, 8, false);
  }
  s.SetLittleEndian(little);
  auto at = [&](const std::string& b, int64_t off) { return int64_t(word32(b, off, little)); };

  std::string header, descriptor, favRecord, list;
  if (!readAt(s, index, 24, header)) return damaged(scope);
  if (at(header, 0) < 0 || at(header, 4) < 0 || at(header, 8) < 0) return damaged(scope);
  const int64_t namesAt = index + at(header, 20);
  if (!readAt(s, index + at(header, 12), 24, descriptor)) return damaged(scope);
  const int64_t count = at(descriptor, 4);
  if (count < 1) return damaged(scope);
  // A count whose table (and the favourites record behind it) cannot be in the file is
  // the damaged case, before anything is allocated for it.
  const int64_t tableAt = index + at(header, 16);
  if (count > (fileLength - kRecordBytes) / kRecordBytes) return damaged(scope);
  if (!readAt(s, tableAt, count * kRecordBytes, gTable.records)) return damaged(scope);
  gTable.littleEndian = little;
  if (!readAt(s, tableAt + count * kRecordBytes, kRecordBytes, favRecord)) return damaged(scope);
  const int64_t favLength = at(favRecord, 12);
  if (favLength < 1) return damaged(scope);
  if (options.chooseWalk) options.chooseWalk(options);

  // The entries to walk, each an id and a checksum; taken from the end backwards.
  struct Entry {
    int32_t id;
    uint32_t crc;
  };
  std::vector<Entry> entries;
  if (options.wholeTable) {
    // Every record of the table: its id at 0 and its checksum at 28.
    for (int64_t r = 0; r < count; ++r)
      entries.push_back({int32_t(at(gTable.records, r * kRecordBytes)),
                         uint32_t(at(gTable.records, r * kRecordBytes + 28))});
  } else {
    if (!readAt(s, at(favRecord, 8) + 16, favLength, list)) return damaged(scope);
    for (int64_t off = favLength % 8; off + 8 <= favLength; off += 8)
      entries.push_back({int32_t(at(list, off)), uint32_t(at(list, off + 4))});
  }

  scope.showProgress(100);
  PropCatagory* category = scope.category.get();
  const auto total = int64_t(entries.size());
  int64_t done = 0;
  for (int64_t e = total - 1; e >= 0; --e) {
    if (options.cancelled && options.cancelled()) break;
    const Entry entry = entries[size_t(e)];
    [&] {
      if (!category) return;
      const int64_t rec = FindClassicRecord(gTable, entry.id);
      if (rec < 0 || lists(*category, entry.id)) return;
      const std::string& t = gTable.records;
      const int64_t size = at(t, rec + 12);
      if (size <= 12 || size >= 8000) return;
      const int32_t recId = int32_t(at(t, rec));
      const auto recCrc = uint32_t(at(t, rec + 28));
      if (FindBagProp(entry.id, entry.crc) >= 0) {
        category->SaveProp(entry.id, entry.crc, false);
        return;
      }
      std::string name, data;
      if (const int64_t namePos = at(t, rec + 20); namePos >= 0) {
        std::string length;
        if (!readAt(s, namesAt + namePos, 1, length) || !readAt(s, namesAt + namePos + 1, uint8_t(length[0]), name))
          name.clear();
      }
      if (!readAt(s, at(t, rec + 8) + 16, size, data)) return;  // the prop's data is not in the file
      if (little)
        for (size_t w = 0; w < 12; w += 2) std::swap(data[w], data[w + 1]);
      const auto flags = int16_t(uint16_t(uint8_t(data[10]) << 8 | uint8_t(data[11])));
      std::string image = data.substr(12);
      if (options.wholeTable && options.compressedOnly && !(flags & kCompressedBits)) return;
      if (flags & kCompressedBits) {
        // No more than the format's image: a block that inflates past it, or does not
        // inflate, is not a prop.
        try {
          image = fw::Compression::Inflate(image, fw::Compression::Format::Zlib, ClassicInflatedSize(flags));
        } catch (const fw::RuntimeException&) {
          return;
        }
        if (image.empty()) return;
      }
      PropBagWrite(StringUtils::PstringPADDING(name, 32) + data.substr(0, 12) + image, recId, recCrc, 10);
      if (!lists(*category, entry.id)) category->SaveProp(entry.id, entry.crc, false);
    }();
    ++done;
    if (StoreHooks().ProgressValue) StoreHooks().ProgressValue(done * 100 / total);
  }
  updatepropwindow();
  return done < total ? ImportEnd::Cancelled : ImportEnd::Done;
}

OlderBagResult ImportOlderBagFolder(const fw::FolderItem& folder) {
  ImportScope scope;
  OlderBagResult result;
  scope.showProgress(0);
  std::vector<std::shared_ptr<PropCatagory>> older;
  std::shared_ptr<fw::BinaryStream> props;
  const std::string propsName = Globals::PackageName() + ".props";
  const int64_t n = folder.Count();
  for (int64_t i = 1; i <= n; ++i) {
    const fw::FolderItem item = folder.Item(i);
    if (item.IsNil() || !item.Exists()) continue;
    const std::string name = item.Name();
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".favs") == 0) {
      try {
        older.push_back(std::make_shared<PropCatagory>("", item, 1, false));
      } catch (const fw::RuntimeException&) {
        older.push_back(std::make_shared<PropCatagory>());
      }
    } else if (name == propsName) {
      try {
        props = fw::BinaryStream::Open(item, false);
        props->SetLittleEndian(false);
      } catch (const fw::IOException&) {
        props.reset();
      }
    }
  }
  struct Closer {
    std::vector<std::shared_ptr<PropCatagory>>& older;
    ~Closer() {
      for (size_t c = older.size(); c-- > 0;)
        if (older[c]) older[c]->CloseStream();
    }
  } closer {older};
  if (!props || older.empty()) {
    scope.closeProgress();
    fw::MessageBox(Strings::bagImportReadFailed());
    result.end = ImportEnd::Damaged;
    return result;
  }
  int64_t total = 0;
  for (const auto& c : older) total += c ? c->propCount() + 1 : 0;
  if (StoreHooks().ProgressMaximum) StoreHooks().ProgressMaximum(total);
  PropCatagory* target = scope.category.get();
  int64_t step = 0;
  for (size_t c = older.size(); c-- > 0;) {
    if (!older[c]) continue;
    const PropCatagory& from = *older[c];
    for (int64_t k = 0; k <= from.propCount(); ++k) {
      const int32_t id = from.catID[size_t(k)];
      const uint32_t crc = from.catCRC[size_t(k)];
      const int64_t start = from.catStart[size_t(k)], length = from.catLen[size_t(k)];
      // A record lies inside the props file and holds at least the name field and header.
      std::string record;
      if (length < 44 || length > kMaxRecordBytes || !readAt(*props, start, length, record)) {
        ++result.rejected;
      } else if (target) {
        // Entered once per older listing, as the older bag listed it; a prop already in the
        // bag is not written again.
        if (FindBagProp(id, crc) < 0 && PropBagWrite(record, id, crc, 10)) ++result.written;
        if (target->SaveProp(id, crc, false)) ++result.entered;
      }
      if (StoreHooks().ProgressValue) StoreHooks().ProgressValue(++step);
    }
  }
  scope.closeProgress();
  updatepropwindow();
  return result;
}

}  // namespace PropM
