// Opening and closing the bag: the folder, the macro file and its one-time migration, the
// index, the data file, and the repair of a bag whose files are missing or damaged.
#include <ctime>
#include <thread>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/AtomicSave.h"
#include "props/PropBagStore.h"
#include "props/PropNameLoader.h"

namespace PropM {

fw::FolderItem TheBag;
std::shared_ptr<fw::BinaryStream> PropBagStream, PropBagIDStream, PropBagMacroStream;
std::vector<int32_t> PBid;
std::vector<uint32_t> PBcrc;
std::vector<int64_t> PBstart;
std::vector<uint32_t> PBlen;
uint8_t loadedBAGversion = 0;

namespace {
constexpr fw::Color kGreen = fw::Color::RGB(0x00, 0xFF, 0x00);
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0x00, 0x00);

std::string dataName() { return Globals::PackageName() + ".props"; }
std::string indexName() { return Globals::PackageName() + ".pids"; }

void fatal(const std::string& text, const fw::FolderItem& folderToShow) {
  if (StoreHooks().FatalMessage) StoreHooks().FatalMessage(text, folderToShow);
}

void queueNotice(const std::string& text) {
  auto& pending = Globals::pendingBagBackupMsg;
  pending = pending.empty() ? text : pending + "\n" + text;
}

std::string stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

// Moves a damaged file out of the way under a name that says what happened, so the user
// (or support) can still get at what it held.
void keepAside(fw::FolderItem file, bool copy) {
  if (file.IsNil() || !file.Exists()) return;
  fw::FolderItem aside = TheBag.Child(file.Name() + ".damaged-" + stamp());
  if (aside.IsNil()) return;
  const bool done = copy ? file.CopyTo(aside) : file.MoveTo(aside);
  Globals::DebugLogCat(Globals::BOO,
                       "[PROPBAG] '" + file.Name() + "' " + (done ? "kept aside as '" + aside.Name() + "'" : "could not be kept aside"),
                       kRed);
}

void reportRepair(const std::string& what) {
  Globals::AppendCrashLog("BAG", "bag repaired: " + what);
  queueNotice(fw::String::ReplaceAll(Strings::bagRepairedFmt(), "%1", what));
}

// Opens one of the three files the bag cannot do without. A missing one means a damaged bag
// and one that will not open a locked file: either is told and the program ends, changing
// nothing on disk, so the next start finds the bag as it was.
std::shared_ptr<fw::BinaryStream> openRequired(const fw::FolderItem& file) {
  if (!file.Exists()) {
    const std::string folder = TheBag.Name();
    std::string text = fw::String::ReplaceAll(Strings::bagFileMissing(), "%1", file.Name());
    fatal(fw::String::ReplaceAll(text, "%2", folder), TheBag.Parent());
    return nullptr;
  }
  auto stream = OpenBagFileWithRetry(file, true);
  if (!stream) {
    fatal(fw::String::ReplaceAll(Strings::bagFileLocked(), "%1", file.Name()), fw::FolderItem());
    return nullptr;
  }
  stream->SetLittleEndian(false);
  return stream;
}

// A start ended between the making of the bag's files leaves some of them missing and the
// others empty: such a bag holds nothing yet, and is made whole as a new one is.
void completeUnfilledBag() {
  fw::FolderItem files[] = {TheBag.Child("macro"), TheBag.Child(indexName()), TheBag.Child(dataName())};
  bool missing = false;
  for (const auto& f : files) {
    if (f.IsNil()) return;
    if (!f.Exists()) missing = true;
    else if (f.IsFolder() || f.Length() != 0) return;
  }
  if (!missing) return;
  for (const auto& f : files)
    if (!f.Exists()) fw::BinaryStream::Create(f, false)->Close();
  PropBagSaveVersion();
}

void sleepFor(int64_t ms) {
  if (StoreHooks().Sleep)
    StoreHooks().Sleep(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}  // namespace

std::shared_ptr<fw::BinaryStream> OpenBagFileWithRetry(const fw::FolderItem& file, bool readWrite) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    try {
      auto s = fw::BinaryStream::Open(file, readWrite);
      if (s && s->LastErrorCode() == 0) return s;
    } catch (const fw::IOException&) {
      // Tried again after the pause.
    }
    sleepFor(200);
  }
  try {
    return fw::BinaryStream::Open(file, readWrite);
  } catch (const fw::IOException&) {
    return nullptr;
  }
}

bool PropBagSaveVersion() {
  fw::FolderItem f = TheBag.IsNil() ? fw::FolderItem() : TheBag.Child("Version");
  if (f.IsNil()) return true;
  try {
    fw::SaveAtomically(f, std::string(1, '\x01'));
  } catch (const fw::RuntimeException&) {
    return true;
  }
  return false;
}

void PropBagCreateNew() {
  fw::FolderItem macro = TheBag.Child("macro"), index = TheBag.Child(indexName()), data = TheBag.Child(dataName());
  if (macro.IsNil() || index.IsNil() || data.IsNil()) return;
  if (macro.Exists() || index.Exists() || data.Exists()) return;
  for (auto* f : { &macro, &index, &data }) fw::BinaryStream::Create(*f, false)->Close();
  PropBagSaveVersion();
}

void PropBagMacroInit() {
  fw::FolderItem f = TheBag.Child("macro");
  if (f.IsNil()) return;
  PropBagMacroStream = openRequired(f);
  if (!PropBagMacroStream) return;
  auto& s = *PropBagMacroStream;
  const int64_t length = s.Length();
  if (length <= 0 || length % 38 != 0 || length % 42 == 0) return;
  std::string old;
  try {
    s.SetPosition(0);
    old = s.Read(length);
  } catch (const fw::IOException&) {
    return;
  }
  if (int64_t(old.size()) < length) return;
  std::string migrated;
  const int64_t records = length / 38;
  migrated.reserve(size_t(records) * 42);
  for (int64_t k = 0; k < records; ++k) migrated += old.substr(size_t(k) * 38, 38) + std::string(4, '\0');
  try {
    // The longer file is written whole beside the old one and renamed over it, so a cut
    // write never leaves a half-migrated macro file.
    s.Close();
    fw::SaveAtomically(f, migrated);
    Globals::DebugLog("[macros] migrated " + std::to_string(records) + " slots 38->42 (added decoID field)", kGreen);
  } catch (const fw::RuntimeException&) {
    // The old file stays as it was.
  }
  PropBagMacroStream = OpenBagFileWithRetry(f, true);
  if (PropBagMacroStream) PropBagMacroStream->SetLittleEndian(false);
}

void PropBagPidsInit() {
  fw::FolderItem f = TheBag.Child(indexName());
  if (f.IsNil()) return;
  PropBagIDStream = openRequired(f);
  if (!PropBagIDStream) return;
  auto& s = *PropBagIDStream;
  std::string block;
  try {
    s.SetPosition(0);
    block = s.Read(s.Length());
  } catch (const fw::IOException&) {
    return;
  }
  if (block.size() % 16 != 0) {
    // A part entry at the end would shift every entry appended after it.
    keepAside(f, true);
    s.SetLength(int64_t(block.size() - block.size() % 16));
    reportRepair("a cut entry at the end of the index was removed");
  }
  if (block.size() < 16) return;
  const size_t count = block.size() / 16;
  PBid.resize(count);
  PBcrc.resize(count);
  PBstart.resize(count);
  PBlen.resize(count);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(block);
  m.SetLittleEndian(false);
  for (size_t n = 0; n < count; ++n) {
    const int64_t at = int64_t(n) * 16;
    PBid[n] = m.Int32Value(at);
    PBcrc[n] = m.UInt32Value(at + 4);
    PBstart[n] = int64_t(m.UInt32Value(at + 8));
    PBlen[n] = m.UInt32Value(at + 12);
  }
}

void PropBagPropsInit() {
  fw::FolderItem f = TheBag.Child(dataName());
  if (f.IsNil()) return;
  PropBagStream = openRequired(f);
  if (!PropBagStream) return;
  if (const int code = PropBagStream->LastErrorCode(); code != 0) {
    PropBagStream.reset();
    fatal(fw::String::ReplaceAll(Strings::bagFileError(), "%1", std::to_string(code)) + "\n\n" + f.NativePath(),
          fw::FolderItem());
    return;
  }
  const int64_t length = PropBagStream->Length();
  int64_t pastEnd = 0;
  for (size_t n = 0; n < PBstart.size(); ++n)
    if (PBstart[n] + int64_t(PBlen[n]) > length) ++pastEnd;
  if (pastEnd > 0)
    Globals::DebugLogCat(Globals::BOO,
                         "[PROPBAG] " + std::to_string(pastEnd) + " index entries run past the end of the data file",
                         kRed);
  int64_t catEntries = 0, catBytes = 0;
  for (const auto& c : PropCatagories) {
    if (!c) continue;
    catEntries += int64_t(c->catLen.size());
    for (uint32_t l : c->catLen) catBytes += l;
  }
  auto mb = [](int64_t bytes) { return std::to_string((bytes + 524288) / 1048576); };
  Globals::DebugLogCat(Globals::BOO,
                       "[PROPBAG] " + std::to_string(PBid.size()) + " props, " + mb(length) + " MB; categories " +
                           std::to_string(catEntries) + " props, " + mb(catBytes) + " MB",
                       kGreen);
  StartPropNameLoader();
}

void PropBagInitialize() {
  const fw::FolderItem data = Globals::App.UserSupport.IsNil() ? Globals::DataFolder() : Globals::App.UserSupport;
  RepairPurgeSwap(data);
  TheBag = data.IsNil() ? fw::FolderItem() : data.Child("PropBag.bundle");
  if (TheBag.IsNil()) {
    fatal(Strings::bagLoadFailed(), fw::FolderItem());
    return;
  }
  if (!TheBag.Exists()) {
    TheBag.CreateFolder();
    // The folder's own message says it all; a second one would only repeat it.
    if (Globals::FolderItemCreateError(TheBag)) {
      fatal("", fw::FolderItem());
      return;
    }
    if (!TheBag.IsFolder()) {
      fatal(Strings::bagLoadFailed(), fw::FolderItem());
      return;
    }
    PropBagCreateNew();
  }
  completeUnfilledBag();
  PBid.clear();
  PBcrc.clear();
  PBstart.clear();
  PBlen.clear();
  PropBagMacroInit();
  loadedBAGversion = 1;
  PropBagFavInit();
  PropBagPidsInit();
  PropBagPropsInit();
  WritePendingRecords();
}

void PropBagClose() {
  StopPropNameLoader();
  auto close = [](std::shared_ptr<fw::BinaryStream>& s) {
    if (!s) return;
    try {
      s->Close();
    } catch (const fw::IOException&) {
      // Closing flushes; what did not reach the disk is lost either way.
    }
    s.reset();
  };
  close(PropBagStream);
  for (auto& c : PropCatagories)
    if (c && c->PropStream) close(c->PropStream);
  close(PropBagIDStream);
  close(PropBagMacroStream);
}

bool BagIsOpen() { return PropBagStream && PropBagIDStream && !PropBagStream->IsClosed() && !PropBagIDStream->IsClosed(); }

}  // namespace PropM
