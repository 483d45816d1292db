#pragma once
// The user's prop bag as the prop formats see it: finding a prop by id, writing a new
// record, filing it in the categories and refreshing the bag windows. The disk store
// installs itself with SetPropBag; until then an in-memory bag serves.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PropBag {
public:
  virtual ~PropBag() = default;
  // Index of the prop, −1 when absent. Checksum 0: the first entry with the id; else the
  // last entry with both.
  virtual int64_t FindBagProp(int64_t id, uint32_t crc) = 0;
  // Appends a record (32-byte name field, 12-byte header, data); false when it was refused.
  virtual bool PropBagWrite(const std::string& record, int64_t id, uint32_t crc, int64_t flushDelayMs) = 0;
  virtual void PropBagSaveAfterEdit(int64_t id, uint32_t crc) = 0;
  virtual void RefreshBag(bool flag) = 0;
  // The records in bag order, and each one's id, checksum and name.
  virtual int64_t RecordCount() = 0;
  virtual int64_t RecordID(int64_t index) = 0;
  virtual uint32_t RecordCRC(int64_t index) = 0;
  virtual std::string RecordName(int64_t index) = 0;
  // The whole record as stored, or nothing when it cannot be read.
  virtual std::optional<std::string> ReadRecord(int64_t index) = 0;
  // The same, where a data file that fails on read throws fw::IOException, so that the
  // reader can tell which error it met.
  virtual std::optional<std::string> ReadRecordOrFail(int64_t index) { return ReadRecord(index); }
  // What the prop cache decodes of a record: the offsets, a field, the flags (big-endian
  // words), then the image bytes (the payload of an advanced record); nothing when the
  // record cannot give one.
  virtual std::optional<std::string> ReadPropBlock(int64_t index);
};

// Records in memory; a record under 8 or over 3145728 bytes is refused.
class MemoryPropBag : public PropBag {
public:
  struct Entry {
    int64_t id;
    uint32_t crc;
    std::string record;
  };
  int64_t FindBagProp(int64_t id, uint32_t crc) override;
  bool PropBagWrite(const std::string& record, int64_t id, uint32_t crc, int64_t flushDelayMs) override;
  void PropBagSaveAfterEdit(int64_t id, uint32_t crc) override;
  void RefreshBag(bool) override { ++refreshes; }
  int64_t RecordCount() override { return int64_t(entries.size()); }
  int64_t RecordID(int64_t index) override;
  uint32_t RecordCRC(int64_t index) override;
  std::string RecordName(int64_t index) override;
  std::optional<std::string> ReadRecord(int64_t index) override;

  std::vector<Entry> entries;
  std::vector<int64_t> category;  // the current category's ids, in order
  int64_t refreshes = 0;
  bool full = false;  // refuses every record while set
};

namespace PropM {
PropBag& Bag();
// Installs the bag the prop formats use; nullptr goes back to a fresh in-memory bag.
void SetPropBag(std::shared_ptr<PropBag> bag);
}  // namespace PropM
