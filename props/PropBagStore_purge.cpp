// The purge: a new bag holding only what the categories, the avatar macros and the smiley
// faces keep, built whole beside the live one and swapped in by folder renames, so that a
// cut at any moment leaves the old bag or the new one, never new offsets over old data.
#include "core/ProgressGuard.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/AtomicSave.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropRooms.h"

namespace PropM {

namespace {
// PropBagInitialize opens the bag under this same literal name, so the two must change together.
// All three folders sit side by side in the data folder, which lets the swap be done by renames.
constexpr const char* kLive = "PropBag.bundle";
constexpr const char* kStaging = "PropBag.bundle.purge";
constexpr const char* kOld = "PropBag.bundle.old";
constexpr const char* kCompleteMark = "complete";
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0x00, 0x00);

// Set once purgeprops gets past its guards and cleared by the destructor of Done, so each return
// path resets it.
bool purgeRunning = false;

// Must make the same choice as PropBagInitialize, or the new bag would be built away from the live
// one.
fw::FolderItem dataFolder() { return Globals::App.UserSupport.IsNil() ? Globals::DataFolder() : Globals::App.UserSupport; }

// Works depth first, emptying a folder before deleting it. A nil or absent item is a no-op, and
// the result of Delete is not passed on, so callers can't tell whether something was left behind.
void deleteTree(fw::FolderItem item) {
  if (item.IsNil() || !item.Exists()) return;
  if (item.IsFolder())
    for (auto& child : item.Children()) deleteTree(child);
  item.Delete();
}

void progress(const std::string& title, const std::string& detail) {
  if (StoreHooks().ProgressMessage) StoreHooks().ProgressMessage(title, detail);
}

void progressClose() {
  if (StoreHooks().ProgressClose) StoreHooks().ProgressClose();
}

// Big-endian: the bytes 00 00 01 02 give 258. The casts to uint8_t stop bytes of 0x80 and above
// from being sign-extended into the higher ones. The caller must make sure that at + 3 lies inside
// the string.
uint32_t be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}

// The 16 bytes must keep the field order PropBagPidsInit reads: id, crc, start, length. Byte order
// comes from the stream, which the caller has set to big-endian.
void writeEntry(fw::BinaryStream& s, int32_t id, uint32_t crc, uint32_t start, uint32_t len) {
  s.WriteInt32(id);
  s.WriteUInt32(crc);
  s.WriteUInt32(start);
  s.WriteUInt32(len);
}

// Thrown to leave the nested copying at once; the catch in purgeprops hands the code to fail,
// which shows it to the user.
struct Failed {
  int64_t code;
};

// Copies index entry k into the new files; a read that fails stops the purge.
void copyRecord(size_t k, fw::BinaryStream& newProps, fw::BinaryStream& newPids) {
  std::string record;
  try {
    PropBagStream->SetPosition(PBstart[k]);
    record = PropBagStream->Read(PBlen[k]);
    // A short read counts as a failure too; its error number 0 becomes 100 in PurgeReadFailed.
    if (record.size() != PBlen[k]) throw fw::IOException("short read", 0);
  } catch (const std::exception& e) {
    throw Failed { PurgeReadFailed(e, PBid[k], PBstart[k]) };
  }
  // The start is the length of the new data file before the record is appended. With 1000 bytes
  // there and a record of 300, the entry says start 1000, length 300, and the next record starts
  // at 1300.
  writeEntry(newPids, PBid[k], PBcrc[k], uint32_t(newProps.Length()), uint32_t(record.size()));
  newProps.SetPosition(newProps.Length());
  newProps.Write(record);
}
}  // namespace

bool PurgeRunning() { return purgeRunning; }

// Each macro takes 42 bytes, and its first 36 are nine big-endian ids; the last six are not
// compared. Words are compared as signed numbers, so negative ids match as well. An empty string
// gives false.
bool searchMacros(const std::string& macros, int64_t id) {
  for (int64_t at = int64_t(macros.size()) - 42; at >= 0; at -= 42)
    for (int64_t w = 0; w < 9; ++w)
      if (int32_t(be32(macros, size_t(at + 4 * w))) == id) return true;
  return false;
}

// Entry k of the live index counts as added when both id and crc agree at one position, so two
// props sharing an id but not a crc are kept apart. The lists must therefore grow in step.
int64_t purgeFindAdded(int64_t k, const std::vector<int64_t>& ids, const std::vector<uint32_t>& crcs) {
  const int64_t id = PBid[size_t(k)];
  const uint32_t crc = PBcrc[size_t(k)];
  for (size_t i = std::min(ids.size(), crcs.size()); i-- > 0;)
    if (ids[i] == id && crcs[i] == crc) return int64_t(i);
  return -1;
}

// The result is nonzero in every case, since an IOException without a number and any other
// exception both give 100.
int64_t PurgeReadFailed(const std::exception& error, int64_t id, int64_t start) {
  const auto* io = dynamic_cast<const fw::IOException*>(&error);
  const int64_t code = io && io->ErrorNumber() != 0 ? io->ErrorNumber() : 100;
  Globals::DebugLogCat(Globals::UI,
                       "[purge] could not read prop id=" + std::to_string(id) + " at " + std::to_string(start) +
                           " (error " + std::to_string(code) + ") -- purge stopped, old bag kept",
                       kRed);
  return code;
}

// Runs after the bag has been opened again, on success and on failure alike, because the rooms
// reload their props here.
void reloadallprops() {
  CacheRemoveProp(true, false);
  for (PropRoom* room : Rooms().Rooms())
    if (room) room->PropReloadAll();
  if (PropRoom* shown = Rooms().CurrentRoom()) shown->PropFlushSoon();
}

// Settles whatever an interrupted swap left, and must run before the bag is opened. A missing live
// bag is replaced by the first new bag carrying the completion mark, else by the old bag.
void RepairPurgeSwap(const fw::FolderItem& data) {
  if (data.IsNil()) return;
  // These are the names looked for after a cut, so a staging name given to SwapInBag has to be one
  // of them.
  const std::string stagings[] = { kStaging, std::string(kLive) + ".restore" };
  if (!data.Child(kLive).Exists()) {
    bool taken = false;
    for (const auto& name : stagings) {
      fw::FolderItem staged = data.Child(name);
      if (!taken && staged.Exists() && staged.Child(kCompleteMark).Exists()) {
        taken = staged.Rename(kLive);
        Globals::AppendCrashLog("BAG", "the new bag of '" + name + "' was put in place at opening");
      }
    }
    if (!taken && data.Child(kOld).Exists()) {
      data.Child(kOld).Rename(kLive);
      Globals::AppendCrashLog("BAG", "the old bag was put back at opening");
    }
    fw::SyncFolder(data);
  }
  fw::FolderItem live = data.Child(kLive);
  if (live.Exists()) {
    // The mark has a meaning in a staging folder alone. Left here, the next purge would copy it
    // along with the bag's other files and mark its new bag complete too early.
    if (live.Child(kCompleteMark).Exists()) live.Child(kCompleteMark).Delete();
    // With the live bag in place the leftovers are spent: an unfinished new bag, or the old
    // one a finished swap had still to delete.
    for (const auto& name : stagings) deleteTree(data.Child(name));
    deleteTree(data.Child(kOld));
  }
}

// The bag's streams must be closed beforehand. A cut between the two renames leaves no live bag;
// RepairPurgeSwap then finishes the swap from the marked staging folder. False means the new bag
// was not put in place.
bool SwapInBag(const fw::FolderItem& data, const std::string& stagingName) {
  fw::FolderItem live = data.Child(kLive), staged = data.Child(stagingName);
  deleteTree(data.Child(kOld));
  if (live.Exists() && !live.Rename(kOld)) return false;
  if (!staged.Rename(kLive)) {
    data.Child(kOld).Rename(kLive);
    return false;
  }
  fw::SyncFolder(data);
  // With the new bag live, this removes its mark and deletes the old bag.
  RepairPurgeSwap(data);
  return true;
}

void purgeprops() {
  for (const auto& c : PropCatagories) {
    if (c && c->LoadFailed) {
      Globals::DebugLogCat(Globals::BOO,
                           "[PROPBAG] purge skipped: category '" + c->name +
                               "' could not be read at startup -- nothing changed, will try on next launch",
                           kRed);
      return;
    }
  }
  ProgressGuard::Run run;
  if (!run.granted || purgeRunning || !BagIsOpen()) return;
  purgeRunning = true;
  struct Done {
    ~Done() { purgeRunning = false; }
  } done;

  const fw::FolderItem data = dataFolder();
  fw::FolderItem staging = data.IsNil() ? fw::FolderItem() : data.Child(kStaging);
  if (TheBag.IsNil() || !TheBag.Exists() || staging.IsNil()) return;
  // CountFavProps adds one for each category: three categories of 10, 20 and 5 props give 38. It
  // serves as the progress maximum and is compared again after reopening.
  const int64_t favsBefore = CountFavProps();
  const int64_t entriesBefore = int64_t(PBid.size());
  const bool versionWasOne = loadedBAGversion == 1;

  // No record joins the bag while it is copied: new props wait until it opens again.
  try {
    PropBagIDStream->Close();
  } catch (const fw::IOException&) {
    // Its entries are on the disk already; a failed flush only loses what the purge drops.
  }
  // Without this stream BagIsOpen() answers false, while the data stream stays open for the
  // copying.
  PropBagIDStream.reset();

  auto fail = [&](int64_t code) {
    progressClose();
    PropBagClose();
    // Goes before the reopening, whose RepairPurgeSwap could otherwise take a completed staging
    // folder for the live bag.
    deleteTree(staging);
    PropBagInitialize();
    reloadallprops();
    fw::MessageBox(fw::String::ReplaceAll(Strings::bagPurgeFailed(), "%1", std::to_string(code)));
  };

  std::shared_ptr<fw::BinaryStream> newProps, newPids;
  // Counted from the new index as written: props that arrived meanwhile join the bag when it
  // opens again and were not dropped.
  int64_t entriesKept = 0;
  try {
    deleteTree(staging);
    if (!staging.CreateFolder()) throw Failed { staging.LastErrorCode() != 0 ? staging.LastErrorCode() : 100 };
    newProps = fw::BinaryStream::Create(staging.Child(Globals::PackageName() + ".props"), true);
    newPids = fw::BinaryStream::Create(staging.Child(Globals::PackageName() + ".pids"), true);
    newProps->SetLittleEndian(false);
    newPids->SetLittleEndian(false);
    progress(Strings::cleaningpropbag(), "");
    int64_t bagLength = 0;
    try {
      bagLength = PropBagStream->Length();
    } catch (const fw::RuntimeException&) {
      throw Failed { 131 };
    }
    if (StoreHooks().ProgressMaximum) StoreHooks().ProgressMaximum(favsBefore);

    std::vector<int64_t> ids;
    std::vector<uint32_t> crcs, starts;
    // Runs from the last category down to Trash. The same lists are handed to each one, and the
    // macro pass then looks in ids and crcs for what is already listed.
    for (size_t c = PropCatagories.size(); c-- > 0;) {
      auto& category = PropCatagories[c];
      if (!category) continue;
      progress("", Strings::writing() + " " + category->name + " " + fw::String::Lowercase(Strings::props()) + "...");
      const int64_t code = category->PurgeStart(*newProps, *newPids, ids, crcs, starts, staging);
      if (code != 0) throw Failed { code };
    }

    progress("", Strings::writingmacroprops());
    std::string macros;
    if (PropBagMacroStream && !PropBagMacroStream->IsClosed()) {
      try {
        PropBagMacroStream->SetPosition(0);
        macros = PropBagMacroStream->Read(PropBagMacroStream->Length());
      } catch (const fw::RuntimeException&) {
        macros.clear();
      }
    }
    for (size_t k = 0; k < PBid.size(); ++k) {
      // Id 0 is left out because any zero word in a macro would match it. Ids up to -2147483440
      // belong to the smiley pass below. The macro search comes last, as it is the costly test.
      if (PBid[k] == 0 || PBid[k] <= -2147483440 || PBlen[k] <= 44 || !searchMacros(macros, PBid[k])) continue;
      if (purgeFindAdded(int64_t(k), ids, crcs) >= 0) continue;
      // An entry reaching outside the data file is dropped without stopping the purge: start 9000
      // and length 7788 end at 16788, too far for a file of 16000 bytes.
      if (PBstart[k] < 0 || PBstart[k] + int64_t(PBlen[k]) > bagLength || PBlen[k] > kMaxRecordBytes) continue;
      copyRecord(k, *newProps, *newPids);
      ids.push_back(PBid[k]);
      crcs.push_back(PBcrc[k]);
    }

    // From here ids holds just what the smiley pass copies, and it is no longer in step with crcs,
    // so purgeFindAdded can't be used any more.
    ids.clear();
    // Holding Option, Command or Control skips this pass, and the smiley faces it would have
    // copied are left out.
    if (!fw::Keyboard::AsyncOptionKey() && !(Globals::AsyncCommandKey && Globals::AsyncCommandKey()) &&
        !(Globals::AsyncControlKey && Globals::AsyncControlKey())) {
      progress("", Strings::writing() + " " + Strings::smileyfaces() + "...");
      if (StoreHooks().ProgressValue) StoreHooks().ProgressValue(favsBefore);
      // Going backwards lets the latest suitable entry win: if entries 12 and 40 share an id and
      // both qualify, 40 is copied and 12 skipped.
      for (size_t k = PBid.size(); k-- > 0;) {
        if (PBid[k] > -2147483440 || PBcrc[k] < 1 || PBcrc[k] > 209 || PBlen[k] != 7788) continue;
        if (PBstart[k] < 0 || PBstart[k] + int64_t(PBlen[k]) > bagLength) continue;
        try {
          PropBagStream->SetPosition(PBstart[k] + 42);
          if (!(PropBagStream->ReadInt16() & 256)) continue;
        } catch (const std::exception& e) {
          throw Failed { PurgeReadFailed(e, PBid[k], PBstart[k]) };
        }
        if (std::find(ids.begin(), ids.end(), PBid[k]) != ids.end()) continue;
        copyRecord(k, *newProps, *newPids);
        ids.push_back(PBid[k]);
      }
    }

    progress("", Strings::flushingpropbag());
    // The new data and index are synced well before the completion mark is written, since the mark
    // vouches for them after a cut.
    newProps->Sync();
    newPids->Sync();
    // An index entry is 16 bytes, so 3200 bytes mean 200 entries.
    entriesKept = newPids->Length() / 16;
    newProps->Close();
    newPids->Close();
    // The files the purge does not rebuild travel with the new bag, the macros as written;
    // a ".favs" file no category was loaded from is kept as it is, since the old folder goes.
    if (PropBagMacroStream && !PropBagMacroStream->IsClosed()) PropBagMacroStream->Flush();
    for (auto& item : TheBag.Children()) {
      const std::string n = item.Name();
      const bool rebuilt = n == Globals::PackageName() + ".props" || n == Globals::PackageName() + ".pids";
      // What staging already holds was written for the new bag and must not be replaced by the
      // live bag's copy.
      if (rebuilt || staging.Child(n).Exists()) continue;
      if (!item.CopyTo(staging.Child(n))) throw Failed { item.LastErrorCode() != 0 ? item.LastErrorCode() : 100 };
    }
    fw::SaveAtomically(staging.Child("Version"), std::string(1, '\x01'));
    // Written after all the other files, because RepairPurgeSwap takes a folder with this mark as
    // a whole bag.
    fw::SaveAtomically(staging.Child(kCompleteMark), std::string("1"));
    fw::SyncFolder(staging);
    progress("", Strings::initializingpropbag());
  } catch (const Failed& f) {
    fail(f.code);
    return;
  } catch (const fw::IOException& e) {
    fail(e.ErrorNumber() != 0 ? e.ErrorNumber() : 100);
    return;
  } catch (const fw::RuntimeException&) {
    fail(100);
    return;
  }

  PropBagClose();
  if (!SwapInBag(data, kStaging)) {
    fail(100);
    return;
  }

  // True means the version could not be saved.
  if (PropBagSaveVersion()) {
    fw::MessageBox(Strings::bagVersionUpdateFailed());
    loadedBAGversion = 1;
  }
  // Rebuilds the index arrays and categories from the new files, so positions taken from the old
  // index no longer apply, and then writes the props that waited.
  PropBagInitialize();
  if (versionWasOne) {
    if (PropRoom* shown = Rooms().CurrentRoom()) {
      shown->PropLogLine(std::to_string(entriesBefore - entriesKept) + " " + Strings::propswerepurged(),
                         fw::Color::RGB(0x00, 0x00, 0xE0));
      // A differing count means that the categories came back with more or fewer entries than
      // before.
      if (CountFavProps() != favsBefore) shown->PropLogLine(Strings::bagDamagedRemoved(), fw::Color::RGB(0, 0, 0));
    }
  }
  if (StoreHooks().RefreshBag) StoreHooks().RefreshBag(false);
  progressClose();
  reloadallprops();
}

}  // namespace PropM
