// The bag's records: appending a record and its index entry, reading one back for the prop
// cache, finding an entry, filing an edited prop, the flush timer, and the disk bag that the
// prop formats and the rooms reach through PropM::Bag().
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/OutOfMemoryException.h"
#include "platform/base/String.h"
#include "platform/data/Compression.h"
#include "platform/files/FileError.h"
#include "props/PropBag.h"
#include "props/PropM.h"
#include "wire/KeldarSocketHooks.h"
#include "props/PropBagStore.h"
#include "props/PropNameLoader.h"

namespace PropM {

// Each switch makes one operation fail on purpose. The code that honours it clears it before
// raising the error, so the call after that runs normally.
bool simulatePropBagWriteIOOnNext = false, simulatePropBagReadIOOnNext = false,
     simulatePropBagCorruptPayloadOnNext = false, simulateFlushTimerIOOnNext = false,
     simulateGetPropAsPNGIOOnNext = false, simulateQueryPropRequestIOOnNext = false, simulatePOSTNewIOOnNext = false,
     simulateMacroSetIOOnNext = false, simulateMacrosCellIOOnNext = false;
// Id of the prop an edit is replacing; 0 means none. BagSaveAfterEdit uses it up, so it applies to
// one save.
int64_t mEditingOldPropID = 0;

namespace {
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0x00, 0x00);
constexpr fw::Color kOrange = fw::Color::RGB(0xFF, 0x80, 0x00);

bool bagFullNoticeGiven = false;
std::unique_ptr<FlushTimer> flushTimer;
double flushDeadline = 0;  // microseconds of the armed timer's firing

// The sync comes at the earliest deadline any write asked for: a later write may bring it
// forward but never push it back, so a steady stream of writes still gets synced.
void armFlushTimer(int64_t delayMs) {
  // The timer is made by the first write that needs it, and again after ResetBagStore has dropped
  // it.
  if (!flushTimer) flushTimer = std::make_unique<FlushTimer>();
  const int64_t delay = std::max<int64_t>(0, delayMs);
  // The clock counts microseconds and the delay milliseconds: a delay of 500 is due 500,000 after
  // now.
  const double now = fw::Microseconds(), due = now + double(delay) * 1000.0;
  // With a sync armed for t = 1 s, a write at 0.5 s asking for 2 s is due at 2.5 s and changes
  // nothing; one asking for 100 ms is due at 0.6 s and arms the timer afresh.
  if (flushTimer->Enabled() && flushDeadline <= due) return;
  flushDeadline = due;
  flushTimer->SetRunMode(fw::Timer::Mode::Off);
  flushTimer->SetPeriod(delay);
  flushTimer->SetRunMode(fw::Timer::Mode::Single);
}

// Holds its own copy of the record along with its key, which is all PropBagWrite needs once the
// bag is open again.
struct PendingRecord {
  std::string record;
  int64_t id;
  uint32_t crc;
};
std::vector<PendingRecord> pendingRecords;
// Sum of the record sizes in pendingRecords. The two must change together, or the size limit would
// be checked against a wrong total.
int64_t pendingBytes = 0;
// Props that arrive while the bag is closed for a purge or a restore wait in memory: a
// server that sends many large ones meanwhile is held to a count and to a size.
constexpr size_t kMaxPending = 2000;
constexpr int64_t kMaxPendingBytes = int64_t(64) << 20;

// Takes the parallel index lists back to an earlier length, so a failed append leaves no entry
// behind. The name list may be shorter than the count given, and resize would then grow it with
// empty names, hence the test.
void shrinkTo(size_t entries, size_t names) {
  PBid.resize(entries);
  PBcrc.resize(entries);
  PBstart.resize(entries);
  PBlen.resize(entries);
  if (PBCachePropNames.size() > names) PBCachePropNames.resize(names);
}

void logCrash(const std::string& text) {
  Globals::AppendCrashLog("PROPM", text);
  Globals::DebugLogCat(Globals::UI, "[PROPM] " + text, kOrange);
}
}  // namespace

// Hands out a reference to one static object, so callers set hooks by assigning to its members. It
// is built on the first call and so does not depend on the order of static initialisation.
BagStoreHooks& StoreHooks() {
  static BagStoreHooks hooks;
  return hooks;
}

// Appends the record to the data file, then its entry to the index file. True means both were
// flushed out of the process; false covers a refused size, a full bag, an error, and also a record
// that was only queued because the bag is closed.
bool PropBagWrite(const std::string& record, int64_t id, uint32_t crc, int64_t flushDelayMs) {
  const auto m = int64_t(record.size());
  if (m < 8 || m > kMaxRecordBytes) return false;
  if (!BagIsOpen()) {
    // Closed for a purge or a restore: kept until it opens again. Before the first opening
    // (and after the last closing) nothing is kept: there is no bag to write to.
    if (!TheBag.IsNil() && pendingRecords.size() < kMaxPending && pendingBytes + m <= kMaxPendingBytes) {
      pendingRecords.push_back({ record, id, crc });
      pendingBytes += m;
    }
    return false;
  }
  // Lengths to return to if a later step throws, since the lists grow before anything is written.
  const size_t entriesBefore = PBstart.size(), namesBefore = PBCachePropNames.size();
  // Stays −1 until the index file is reached, which tells the handler whether there is anything to
  // cut back.
  int64_t indexBefore = -1;
  try {
    if (simulatePropBagWriteIOOnNext) {
      simulatePropBagWriteIOOnNext = false;
      throw fw::IOException("Synthetic IO 665 from ~crashtest propwrite", 665);
    }
    const int64_t s = PropBagStream->Length();
    // The index stores a record's start in 32 bits, so the limit keeps uint32_t(s) below from
    // wrapping round to another record's place.
    if (s + m > kBagMaxBytes) {
      // The user is told once; only ResetBagStore arms the notice again. Later records are refused
      // without a message.
      if (!bagFullNoticeGiven) {
        bagFullNoticeGiven = true;
        Globals::DebugLogCat(Globals::UI,
                             "[PropBagWrite] bag is full: " + std::to_string(s) +
                                 " bytes, 4 GB limit -- new props are not saved to the bag until it is purged",
                             kRed);
        const std::string notice = fw::String::ReplaceAll(Strings::bag_full_msg(), "%1",
                                                  Strings::cachecontrol() + " > " + Strings::purgepropcache());
        // Added below a message already waiting, so neither one is lost.
        auto& pending = Globals::pendingBagBackupMsg;
        pending = pending.empty() ? notice : pending + "\n" + notice;
      }
      return false;
    }
    PBstart.push_back(s);
    PBlen.push_back(uint32_t(m));
    // Keeps the low 32 bits: 4294967295 is stored as −1. BagFindProp converts the id it looks for
    // in the same way, so both forms match.
    PBid.push_back(int32_t(uint32_t(id)));
    PBcrc.push_back(crc);
    // The record opens with a length byte and the name. The length is held to 31 and to the bytes
    // present: a first byte of 40 in a 20-byte record gives 19.
    const size_t n = std::min<size_t>(uint8_t(record[0]), std::min<size_t>(31, record.size() - 1));
    // The entry's index is the last position of PBid, so this has to follow the push above.
    PropNameFiled(int64_t(PBid.size()) - 1, record.substr(1, n));
    PropBagStream->SetPosition(s);
    PropBagStream->Write(record);
    // The record must reach the system before the entry that points at it.
    PropBagStream->Flush();
    // Serves both as the place to append and as the length to cut back to on failure.
    indexBefore = PropBagIDStream->Length();
    PropBagIDStream->SetPosition(indexBefore);
    // An entry is 16 bytes in this order: id, checksum, start, length.
    PropBagIDStream->WriteInt32(int32_t(uint32_t(id)));
    PropBagIDStream->WriteUInt32(crc);
    PropBagIDStream->WriteUInt32(uint32_t(s));
    PropBagIDStream->WriteUInt32(uint32_t(m));
    // A prop counts as filed only once its entry has left the process; the disk sync waits
    // for the timer.
    PropBagIDStream->Flush();
  } catch (const fw::RuntimeException& e) {
    // Record bytes that already reached the data file stay there with no entry pointing at them;
    // the next record is appended after them.
    shrinkTo(entriesBefore, namesBefore);
    if (indexBefore >= 0) {
      // A part entry would shift every later one: cut the index back to whole entries.
      try {
        PropBagIDStream->SetLength(indexBefore);
      } catch (const fw::RuntimeException&) {
        // The next opening cuts it.
      }
    }
    const bool io = dynamic_cast<const fw::IOException*>(&e) != nullptr;
    Globals::DebugLogCat(Globals::UI,
                         io ? "[PropBagWrite] IO error " + std::to_string(e.ErrorNumber()) + " writing prop id=" +
                                  std::to_string(id) + " len=" + std::to_string(m) + "; entry skipped"
                            : "[PropBagWrite] " + e.Message() + " writing prop id=" + std::to_string(id) + "; entry skipped",
                         kOrange);
    return false;
  }
  // Reached only after both flushes, so a failed write does not arm a sync.
  armFlushTimer(flushDelayMs);
  return true;
}

void WritePendingRecords() {
  if (!BagIsOpen()) return;
  // Moved into a local first: PropBagWrite may queue a record again if the bag closes meanwhile,
  // and that must not change the list being walked.
  auto waiting = std::move(pendingRecords);
  pendingRecords.clear();
  pendingBytes = 0;
  // The lookup runs anew for each record, so a prop queued twice is written once: the first write
  // puts it in the index and the second finds it there. A delay of 1 ms asks for the sync almost
  // at once.
  for (const auto& r : waiting)
    if (BagFindProp(r.id, r.crc) < 0) PropBagWrite(r.record, r.id, r.crc, 1);
}

void FlushTimer::Event_Action() {
  if (PropBagStream && PropBagIDStream) {
    // Each stream has its own try, so an IO error on the data file still lets the index be synced.
    auto flush = [](fw::BinaryStream& s, const char* name, bool injected) {
      try {
        if (injected) throw fw::IOException("Synthetic IO 131 from ~xt flushtimer", 131);
        s.Sync();
      } catch (const fw::IOException& e) {
        const std::string text = "FlushTimer: IO " + std::to_string(e.ErrorNumber()) + " flushing " + name + ", skipped";
        Globals::AppendCrashLog("BAG", text);
        Globals::DebugLogCat(Globals::UI, "[BAG] " + text, kOrange);
      }
    };
    // Read and cleared before syncing, so the synthetic error hits the data stream of this firing
    // alone.
    const bool injected = simulateFlushTimerIOOnNext;
    simulateFlushTimerIOOnNext = false;
    flush(*PropBagStream, "PropBagStream", injected);
    flush(*PropBagIDStream, "PropBagIDStream", false);
  }
  // The deadline has now passed. Were the timer still enabled, armFlushTimer would find that old
  // deadline earlier than any new one and never arm again.
  SetRunMode(Mode::Off);
}

// Has two kinds of failure: nullopt when the index entry is unusable or the bag is closed, and an
// IOException when the data file cannot deliver what the entry promises.
std::optional<std::string> ReadBagRecordOrFail(int64_t index) {
  if (index < 0 || index >= int64_t(PBlen.size())) return std::nullopt;
  const int64_t l = PBlen[size_t(index)], s = PBstart[size_t(index)];
  if (l < 8 || l > kMaxRecordBytes || s < 0 || !PropBagStream || PropBagStream->IsClosed()) return std::nullopt;
  // The index holds the record: a data file that ends inside it fails like one that cannot
  // be read.
  const auto endsEarly = [&] {
    return fw::IOException("The prop bag's data file ends inside the record of index " + std::to_string(index),
                           fw::FileError::kOther);
  };
  // A record starting at 1000 with length 500 needs a file of at least 1500 bytes; at 1400 this
  // throws.
  if (PropBagStream->Length() < s + l) throw endsEarly();
  PropBagStream->SetPosition(s);
  std::string r = PropBagStream->Read(l);
  // A read may still come back short after the length check, and a part record must not pass for a
  // whole one.
  if (int64_t(r.size()) != l) throw endsEarly();
  return r;
}

// For callers that need no reason: an IO error becomes nullopt like an unusable entry, while other
// exceptions pass through.
std::optional<std::string> ReadBagRecord(int64_t index) {
  try {
    return ReadBagRecordOrFail(index);
  } catch (const fw::IOException&) {
    return std::nullopt;
  }
}

// Returns the part of a record that CacheProp takes as a bag block, without the name. Damaged
// records, IO errors and lack of memory give nullopt, but an index outside the list throws.
std::optional<std::string> ReadBagBlock(int64_t index) {
  if (index < 0 || index >= int64_t(PBlen.size())) throw fw::OutOfBoundsException("bag index " + std::to_string(index));
  const int64_t l = PBlen[size_t(index)], s = PBstart[size_t(index)];
  if (l < 8 || l > kMaxRecordBytes) return std::nullopt;
  const std::string at = "RetrieveBagProp index=" + std::to_string(index);
  try {
    if (simulatePropBagReadIOOnNext) {
      simulatePropBagReadIOOnNext = false;
      throw fw::IOException("Synthetic IO 131 from ~crashtest propread", 131);
    }
    if (!PropBagStream || PropBagStream->IsClosed()) return std::nullopt;
    auto& d = *PropBagStream;
    const int64_t f = d.Length();
    // The first 44 bytes must be present because the flags are the two bytes at 42 and 43.
    if (s < 0 || f < s + 44 || f < s + l) return std::nullopt;
    d.SetPosition(s + 42);
    const int64_t flags = d.ReadInt16();
    // With either bit set the payload lies further in: its length at 4884 and the block itself
    // from 4892.
    if ((flags & 0x400) || (flags & 0x800)) {
      d.SetPosition(s + 4884);
      // The length field ends at 4888. A shorter record gets 0, which the range check below
      // rejects.
      int64_t p = l >= 4888 ? d.ReadInt32() : 0;
      if (simulatePropBagCorruptPayloadOnNext) {
        simulatePropBagCorruptPayloadOnNext = false;
        p = 2147483647;
      }
      // The block is p + 8 bytes from 4892 and so ends at 4900 + p. For p = 1000 the record must
      // hold at least 5900 bytes, and 1008 are read.
      if (p < 1 || p > kMaxRecordBytes || l < 4900 + p) {
        logCrash(at + " corrupt payloadLen=" + std::to_string(p) + " PBlen=" + std::to_string(l));
        return std::nullopt;
      }
      d.SetPosition(s + 4892);
      return d.Read(p + 8);
    }
    // A record shorter than its own head has no block to give.
    if (l < 44) return std::nullopt;
    // Everything from byte 36 on: a record of 1044 bytes gives 8 bytes of head and 1000 of data.
    d.SetPosition(s + 36);
    return d.Read(l - 36);
  } catch (const fw::IOException& e) {
    logCrash(at + " skipped (errno=" + std::to_string(e.ErrorNumber()) + " msg='" + e.Message() + "')");
  } catch (const std::exception& e) {
    // A picture too large for memory costs only that prop; other exceptions go on to the caller.
    if (!fw::IsOutOfMemory(e)) throw;
    logCrash(at + " OOM (msg='" + std::string(e.what()) + "')");
  }
  return std::nullopt;
}

// Returns the entry's index or −1. A checksum of 0 matches any and finds the oldest entry of the
// id; a given checksum finds the newest. With entries (5,A), (5,B), (5,A), asking for 5 and 0
// gives 0, while 5 and A gives 2.
int64_t BagFindProp(int64_t id, uint32_t crc) {
  const auto want = int32_t(uint32_t(id));
  if (crc == 0) {
    const auto it = std::find(PBid.begin(), PBid.end(), want);
    return it == PBid.end() ? -1 : int64_t(it - PBid.begin());
  }
  // The test comes before the decrement, so the unsigned counter covers size − 1 down to 0 and an
  // empty list is never entered.
  for (size_t i = PBid.size(); i-- > 0;)
    if (PBid[i] == want && PBcrc[i] == crc) return int64_t(i);
  return -1;
}

void SetFlag(int64_t& flags, int64_t mask, bool value) {
  if (value)
    flags |= mask;
  else
    flags &= ~mask;
}

// Files a prop after editing. With no old id it is filed as a new one; otherwise the user's save
// mode decides where it goes in the current category.
void BagSaveAfterEdit(int64_t id, uint32_t crc) {
  const int64_t old = mEditingOldPropID;
  if (old == 0) {
    PropBagSaveFav(id, crc, true);
    return;
  }
  // Cleared before filing, so the next new prop is not taken for a replacement of this one.
  mEditingOldPropID = 0;
  // With no usable current category there is no entry to replace, so the prop is filed like a new
  // one.
  if (CurrentCatagoryIndex < 0 || CurrentCatagoryIndex >= int64_t(PropCatagories.size()) ||
      !PropCatagories[size_t(CurrentCatagoryIndex)]) {
    PropBagSaveFav(id, crc, true);
    return;
  }
  auto& category = *PropCatagories[size_t(CurrentCatagoryIndex)];
  switch (Pref::editPropSaveMode) {
    case 1:
      PropBagSaveFav(id, crc, true);
      break;
    case 2:
      // Goes to the top of the category, leaves the old prop's entry in place and rewrites the
      // category's file.
      category.InsertProp(0, id, crc, true);
      break;
    default: {
      // The old prop is sought by id alone, so its first entry is the one replaced. If it is not
      // in this category, the edit is filed as a new prop.
      const int64_t at = category.FindProp(int32_t(uint32_t(old)));
      if (at >= 0)
        category.ReplacePropInPlace(at, id, crc);
      else
        PropBagSaveFav(id, crc, true);
    }
  }
}

namespace {
// The disk store behind the prop formats' bag interface.
class DiskPropBag : public PropBag {
public:
  int64_t FindBagProp(int64_t id, uint32_t crc) override { return BagFindProp(id, crc); }
  bool PropBagWrite(const std::string& record, int64_t id, uint32_t crc, int64_t flushDelayMs) override {
    // The qualifier is needed: the member hides the namespace's function of that name, and a plain
    // call would recurse without end.
    return PropM::PropBagWrite(record, id, crc, flushDelayMs);
  }
  void PropBagSaveAfterEdit(int64_t id, uint32_t crc) override { BagSaveAfterEdit(id, crc); }
  void RefreshBag(bool flag) override {
    if (StoreHooks().RefreshBag) StoreHooks().RefreshBag(flag);
  }
  int64_t RecordCount() override { return int64_t(PBid.size()); }
  int64_t RecordID(int64_t index) override { return inRange(index) ? PBid[size_t(index)] : 0; }
  uint32_t RecordCRC(int64_t index) override { return inRange(index) ? PBcrc[size_t(index)] : 0; }
  // Reads the name from the data file, cut to 31 characters as in PropBagWrite. Any failure gives
  // an empty name.
  std::string RecordName(int64_t index) override {
    if (!inRange(index) || !PropBagStream || PropBagStream->IsClosed()) return {};
    try {
      if (PBstart[size_t(index)] >= PropBagStream->Length()) return {};
      PropBagStream->SetPosition(PBstart[size_t(index)]);
      std::string n = PropBagStream->ReadPString();
      return n.size() > 31 ? n.substr(0, 31) : n;
    } catch (const fw::IOException&) {
      return {};
    }
  }
  std::optional<std::string> ReadRecord(int64_t index) override { return ReadBagRecord(index); }
  std::optional<std::string> ReadRecordOrFail(int64_t index) override { return ReadBagRecordOrFail(index); }
  std::optional<std::string> ReadPropBlock(int64_t index) override { return ReadBagBlock(index); }

private:
  // Tests PBid alone, which stands for all the index lists because they are kept at equal length.
  static bool inRange(int64_t i) { return i >= 0 && i < int64_t(PBid.size()); }
};

// A prop of the bag as it goes to the server that asked for it: classic formats travel
// compressed, as their checksum was made; advanced props are not served this way.
std::optional<KeldarSocketHooks::ServedProp> serveBagProp(int32_t propId, uint32_t checksum) {
  const int64_t index = BagFindProp(propId, checksum);
  if (index < 0 || !BagIsOpen()) return std::nullopt;
  std::string record;
  try {
    auto& d = *PropBagStream;
    const int64_t start = PBstart[size_t(index)], length = PBlen[size_t(index)];
    if (start < 0 || d.Length() < start + 44 || length == 0 || d.Length() < start + length) return std::nullopt;
    d.SetPosition(start + 42);
    const int64_t flags = d.ReadInt16();
    if ((flags & 0x400) || (flags & 0x800)) return std::nullopt;
    // Reading the flags moved the position, so it goes back to the start for the whole record.
    d.SetPosition(start);
    record = d.Read(length);
  } catch (const fw::IOException& e) {
    Globals::AppendCrashLog("BAG", "sendBagProp: IO " + std::to_string(e.ErrorNumber()) + " on prop id=" +
                                       std::to_string(propId) + ", skipped");
    return std::nullopt;
  } catch (const std::exception&) {
    Globals::AppendCrashLog("BAG", "sendBagProp: unknown error on prop id=" + std::to_string(propId) + ", skipped");
    return std::nullopt;
  }
  // substr(44) throws on anything shorter. A record of exactly 44 bytes passes with an empty
  // payload.
  if (record.size() < 44) return std::nullopt;
  // Two bytes, high one first: 0x01 and 0x40 give 0x0140.
  const int64_t flags = int16_t(uint16_t(uint8_t(record[42]) << 8 | uint8_t(record[43])));
  KeldarSocketHooks::ServedProp p;
  p.propId = PBid[size_t(index)];
  p.recordHead = record.substr(0, 44);
  p.payload = record.substr(44);
  if (flags & (PropFormat20Bit | PropFormat16Bit | PropFormat32Bit | PropFormatS20Bit))
    p.payload = fw::Compression::Compress(p.payload);
  // Computed after any compression, so it covers the very bytes being sent rather than repeating
  // the index's checksum.
  p.checksum = GenerateCRC(p.payload);
  return p;
}
}  // namespace

// Sets both ways into the disk bag, the interface and the socket hook; ResetBagStore clears both.
void InstallDiskPropBag() {
  SetPropBag(std::make_shared<DiskPropBag>());
  KeldarSocketHooks::ServeBagProp = serveBagProp;
}

void ResetBagStore() {
  PropBagClose();
  // Stopped before it is destroyed, so no sync is left armed for a bag that is closed.
  if (flushTimer) flushTimer->SetRunMode(fw::Timer::Mode::Off);
  flushTimer.reset();
  flushDeadline = 0;
  pendingRecords.clear();
  pendingBytes = 0;
  bagFullNoticeGiven = false;
  TheBag = fw::FolderItem();
  shrinkTo(0, 0);
  PBCachePropNames.clear();
  PropCatagories.clear();
  // Out of range while the category list is empty, so BagSaveAfterEdit files as new until
  // categories are loaded.
  CurrentCatagoryIndex = 1;
  mEditingOldPropID = 0;
  loadedBAGversion = 0;
  simulatePropBagWriteIOOnNext = simulatePropBagReadIOOnNext = simulatePropBagCorruptPayloadOnNext =
      simulateFlushTimerIOOnNext = simulateGetPropAsPNGIOOnNext = simulateQueryPropRequestIOOnNext =
          simulatePOSTNewIOOnNext = simulateMacroSetIOOnNext = simulateMacrosCellIOOnNext = false;
  StoreHooks() = BagStoreHooks {};
  SetPropBag(nullptr);
  KeldarSocketHooks::ServeBagProp = nullptr;
}

}  // namespace PropM
