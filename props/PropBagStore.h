#pragma once
// The prop bag on disk: the folder "PropBag.bundle" in the data folder with the data file of
// prop records (KeldarChat.props), its index of 16-byte big-endian entries (KeldarChat.pids),
// the avatar macros ("macro", 42-byte records), the one-byte "Version" and one ".favs" file
// per category. The whole index lives in memory (PBid, PBcrc, PBstart, PBlen); records are
// only ever appended, and each record reaches the system before its index entry.
//
// Edges:
// - A missing or unopenable macro, index or data file does not end the program: the damaged
//   file is kept aside (name + ".damaged-" + stamp), what is missing is created empty (a lost
//   index sets the data file aside too, since records carry no id), a chat notice is queued
//   and the bag opens.
// - An index whose length is not a whole number of entries is cut back to whole entries at
//   opening (a copy kept aside), and after a write that failed between record and index.
// - Records written while the bag is closed wait and are written when it opens again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/loop/Loop.h"
#include "props/PropCatagory.h"

namespace PropM {

// --- bag state
extern fw::FolderItem TheBag;
extern std::shared_ptr<fw::BinaryStream> PropBagStream, PropBagIDStream, PropBagMacroStream;
extern std::vector<int32_t> PBid;
extern std::vector<uint32_t> PBcrc;
extern std::vector<int64_t> PBstart;
extern std::vector<uint32_t> PBlen;
extern uint8_t loadedBAGversion;
extern std::vector<std::shared_ptr<PropCatagory>> PropCatagories;
extern int64_t CurrentCatagoryIndex;
extern int64_t mEditingOldPropID;

// One-shot fault switches of the debug chat command.
extern bool simulatePropBagWriteIOOnNext, simulatePropBagReadIOOnNext, simulatePropBagCorruptPayloadOnNext,
    simulateFlushTimerIOOnNext, simulateGetPropAsPNGIOOnNext, simulateQueryPropRequestIOOnNext,
    simulatePOSTNewIOOnNext, simulateMacroSetIOOnNext, simulateMacrosCellIOOnNext;

constexpr int64_t kMaxRecordBytes = 3145728;
// The WebP data a record can carry: the limit counts the 4,900 bytes of name, header and icon too.
constexpr int64_t kMaxWebPDataBytes = kMaxRecordBytes - 4900;
constexpr int64_t kBagMaxBytes = 4294967296LL;

// What the store needs of the windows above it; every default does nothing and never throws.
struct BagStoreHooks {
  // The bag cannot be opened (no data folder, a file of it missing or locked): shows the
  // text (none when empty: the user was told already), then the given folder in the
  // desktop's file manager when it is not nil, and ends the program.
  std::function<void(const std::string& text, const fw::FolderItem& folderToShow)> FatalMessage;
  std::function<void(bool resetSelection)> RefreshBag;
  // The question before emptying the trash; true to empty.
  std::function<bool()> ConfirmEmptyTrash;
  // Pause between tries of a file that will not open (tests make it instant).
  std::function<void(int64_t ms)> Sleep;
  // The purge's progress window: its title and detail line, the bar's end and one step.
  std::function<void(const std::string& title, const std::string& detail)> ProgressMessage;
  std::function<void(int64_t maximum)> ProgressMaximum;
  std::function<void()> ProgressStep;
  std::function<void(int64_t value)> ProgressValue;
  // The local clock in seconds since 1970 (tests set the day).
  std::function<int64_t()> Now;
  std::function<void()> ProgressClose;
};
BagStoreHooks& StoreHooks();

// --- opening and closing
void PropBagInitialize();
void PropBagCreateNew();
bool PropBagSaveVersion();  // true when "Version" could not be written
// Up to ten tries 200 ms apart, then a last one; nil when that fails too.
std::shared_ptr<fw::BinaryStream> OpenBagFileWithRetry(const fw::FolderItem& file, bool readWrite);
void PropBagMacroInit();
void PropBagPidsInit();
void PropBagPropsInit();
void PropBagClose();
bool BagIsOpen();
// Writes the records that arrived while the bag was closed (after each opening).
void WritePendingRecords();

// --- records
// Appends a record and its index entry, then arms the flush timer; false when nothing was
// written (closed bag: queued instead; wrong size; full; I/O error).
bool PropBagWrite(const std::string& record, int64_t id, uint32_t crc, int64_t flushDelayMs);
// The block a bag record hands the prop cache (offsets, field, flags, then the image bytes),
// or nothing for the placeholder. Every length is checked before anything is allocated.
std::optional<std::string> ReadBagBlock(int64_t index);
// The whole record, checked against the data file; nothing when it cannot be read.
std::optional<std::string> ReadBagRecord(int64_t index);
// The same, where a data file that fails on read or ends inside the record throws
// fw::IOException; nothing only when the index holds no entry for it.
std::optional<std::string> ReadBagRecordOrFail(int64_t index);
int64_t BagFindProp(int64_t id, uint32_t crc);
void SetFlag(int64_t& flags, int64_t mask, bool value);
void BagSaveAfterEdit(int64_t id, uint32_t crc);

// --- purge
// Rebuilds the bag with only what a category, a macro or the smiley faces keep. The new bag
// is built whole in "PropBag.bundle.purge" beside the live one, synced and marked complete,
// then takes its place in two folder renames; opening finishes or undoes a cut swap.
void purgeprops();
bool PurgeRunning();
bool searchMacros(const std::string& macros, int64_t id);
int64_t purgeFindAdded(int64_t k, const std::vector<int64_t>& ids, const std::vector<uint32_t>& crcs);
int64_t PurgeReadFailed(const std::exception& error, int64_t id, int64_t start);
void reloadallprops();
// Before the bag opens: a purge's folder swap that was cut short is finished or undone.
void RepairPurgeSwap(const fw::FolderItem& dataFolder);

// --- backups and restore (at start-up, before the bag opens)
void RestorePropBagIfPending();
void BackupPropBagIfDue();
bool BackupPropBag(const fw::FolderItem& bagFolder);
bool CopyBagFileWithProgress(const fw::FolderItem& source, const fw::FolderItem& target, int64_t from, int64_t to);
void RotateBagBackups(const fw::FolderItem& folder, int64_t keep);
std::string BagBackupStamp();  // YYYYMMDD-hhmmss, local time
int64_t BagBackupClock();      // local seconds since 1970
// Puts the complete bag staged in the data folder under stagingName in place of the live
// one (live → ".old", staged → live, old deleted); false, the live bag kept, on a failure.
bool SwapInBag(const fw::FolderItem& dataFolder, const std::string& stagingName);

// --- categories
void PropBagFavInit();
std::shared_ptr<PropCatagory> SafeCategory(const std::string& name, const fw::FolderItem& file);
void renameAllPropCategories();
bool PropBagSaveFav(int64_t id, uint32_t crc, bool flush);
int64_t FindFavProp(int32_t id);
uint64_t GetFavPropLength();
int64_t CountFavProps();
void EmptyPropTrash();
void updatepropwindow();

// The one timer that flushes and syncs the data file, then the index, after writes.
class FlushTimer : public fw::Timer {
public:
  void Event_Action() override;
};

// Installs the disk bag as the one the prop formats and the rooms use (PropM::Bag()).
void InstallDiskPropBag();
// Closes the bag, puts every piece of state back to its start and takes the disk bag out
// again (tests).
void ResetBagStore();

}  // namespace PropM
