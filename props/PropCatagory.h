#pragma once
// One category of the prop bag: a ".favs" file of 16-byte big-endian entries (id, checksum,
// record start, record length; 14 bytes with a 16-bit length in the old version 0, which is
// only read), copies of bag index entries, so one prop can stand in several categories while
// its record is stored once. The four lists mirror the file in order.
//
// Edges:
// - A file that exists but cannot be opened or read leaves the category empty with
//   LoadFailed set; such a category refuses every full rewrite, so the unreadable file is
//   never replaced by an empty list.
// - A partial record at the end of the file is cut before the first append.
// - Resave replaces the file through its own name + ".tmp", synced, renamed over the old.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

namespace PropM {

class PropCatagory {
public:
  // create: make a missing file empty and open the file read-write (else read-only).
  PropCatagory(const std::string& name, const fw::FolderItem& file, uint8_t version, bool create);
  PropCatagory() = default;

  void CloseStream();
  int64_t FindProp(int32_t id) const;  // first position of the id, −1
  bool ContainsProp(int32_t id, uint32_t crc) const;
  // The prop at a position as the bytes of a PNG file, read from the bag's data file; empty
  // when the bag is closed, the record is damaged or the picture does not decode.
  std::string getPropAsPNG(int64_t position);
  void InsertProp(int64_t position, int64_t id, uint32_t crc, bool save);
  void RemoveProp(int64_t position);
  std::string Rename(const std::string& newName, int64_t position);
  void ReplaceProp(int64_t id, uint32_t crc, int64_t position);
  // The code of the failure (0 when written); a failure is also reported to the user.
  int64_t Resave();
  void ReplacePropInPlace(int64_t position, int64_t id, uint32_t crc);
  bool SaveProp(int64_t id, uint32_t crc, bool flush);
  int64_t propCount() const { return int64_t(catID.size()) - 1; }
  // The purge's share: copies every prop this category refers to (once, however many
  // entries refer to it) into the new data and index files and writes the category's new
  // entries into a file of the same name in the purge's folder. 0, or the failure's code.
  int64_t PurgeStart(fw::BinaryStream& newProps, fw::BinaryStream& newPids, std::vector<int64_t>& addedID,
                     std::vector<uint32_t>& addedCRC, std::vector<uint32_t>& addedStart, const fw::FolderItem& into);

  std::vector<int32_t> catID;
  std::vector<uint32_t> catCRC;
  std::vector<int64_t> catStart;
  std::vector<uint32_t> catLen;
  bool LoadFailed = false;
  std::string name;
  std::shared_ptr<fw::BinaryStream> PropStream;
  fw::FolderItem thefile;

private:
  void cutPartialTail();
  bool tailChecked_ = false;
};

}  // namespace PropM
