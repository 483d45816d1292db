#pragma once
// Imports of two older prop stores into the bag's current category: a classic prop file
// (either byte order, some images zlib-compressed) and an older bag folder of this
// program (its ".favs" files and props file). Both run synchronously under the store's
// progress window and write through PropBagWrite and the category's SaveProp.
//
// Every position, count and length taken from the files is checked against the file's
// length before it is used, and inflating is capped at the format's image size, so a
// damaged or hostile file can neither make the import read gigabytes nor allocate them.
//
// Edges:
// - The category is taken once, at the start; the import does not follow a change of the
//   current category made meanwhile (the progress window lets events in).
// - On every way out, a thrown I/O failure included, the progress window is closed, the
//   prop table is dropped and the target category is flushed.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

namespace PropM {

struct ClassicImportOptions {
  bool wholeTable = false;      // walk every record of the prop table, not the favourites
  bool compressedOnly = false;  // with wholeTable: only props whose images are compressed
  std::function<bool()> cancelled;  // asked before each entry
  // Asked once the file has passed its checks, just before the walk: may set the two
  // choices above from what the user holds down at that moment.
  std::function<void(ClassicImportOptions&)> chooseWalk;
};

enum class ImportEnd { Done, Cancelled, Damaged };

// The prop table of the classic file being imported (its records in the file's byte order)
// and that order, while an import runs; empty otherwise.
struct ClassicImportTable {
  std::string records;
  bool littleEndian = false;
};
const ClassicImportTable& CurrentClassicTable();
// The byte offset of the last 32-byte record of the table with this id, or -1.
int64_t FindClassicRecord(const ClassicImportTable& table, int32_t id);

// Reads the classic file from its start; "Damaged" tells the user through a message box.
ImportEnd ImportClassicPropFile(fw::BinaryStream& stream, const ClassicImportOptions& options);

struct OlderBagResult {
  ImportEnd end = ImportEnd::Done;
  int64_t written = 0;   // records written to the bag
  int64_t entered = 0;   // entries added to the category
  int64_t rejected = 0;  // entries whose record lies outside the props file or has no sane size
};
// The older folder is opened read-only and never written.
OlderBagResult ImportOlderBagFolder(const fw::FolderItem& folder);

// Whether an import runs now (the progress window may be letting events in).
bool ImportRunning();

}  // namespace PropM
