// Reading and writing the settings record file, and the fix-ups after reading.
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefFieldsIO.h"
#include "core/PrefSave.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TextEncoding.h"

namespace Pref {

using namespace PrefFields;

namespace {

constexpr const char* kSecretApiKey = "translateCustomApiKey";
// The user key is an identity the servers trust: it lives only in the secret store, never
// in the settings record, and without a secret service only for the run.
constexpr const char* kSecretUserKey = "UserKey";

// Reads the record; stops after maxRows fixed rows (a re-read over the defaults).
ReadOutcome readRecord(std::string_view bytes, size_t maxRows) {
  ReadOutcome out;
  fw::BinaryStream s(fw::MemoryBlock::FromString(bytes));
  auto rows = FixedPart();
  for (const Field& f : rows) {
    if (out.rowsRead == maxRows) return out;
    // Older records end at a few fixed points; what they lack keeps its value.
    if ((f.flags & EndGuard) && s.EndOfFile()) return out;
    if (!ReadFixed(s, f, out)) {
      out.fixedBroken = out.damaged = true;
      return out;
    }
    ++out.rowsRead;
  }
  if (maxRows < rows.size() || Remaining(s) < 5) return out;
  int64_t p = s.Position();
  if (s.Read(4) == "PTLV") {
    ReadTagged(s, out);
    if (!out.namesSeen) SetMenuChecked("ViewShowNames", true);
  } else {
    s.SetPosition(p);
    ReadUntaggedTail(s);
  }
  return out;
}

int64_t characterCount(const std::string& text) {
  int64_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void fixFontName(std::string& font, const char* fallback) {
  if (characterCount(font) > 32) font = fallback;
}

void applyFixups(int64_t soundByte) {
  if (!roomFitScreenOnV1) roomFitScreen = roomFitScreenOnV1 = true;

  const BrowserIdentity& identity = BrowserIdentityOf(IEversion);
  if (SetBrowserProfile) SetBrowserProfile(identity.level, identity.userAgent);

  int64_t step = SoundStep(soundByte);
  SetMenuChecked("Soundvolume" + std::to_string(step), true);
  if (SetAudioVolume) SetAudioVolume(step);

  fixFontName(speechfontmenu, "Tahoma");
  fixFontName(nametagfontmenu, "Arial");
  fixFontName(logfontmenu, "Arial");
  if (speechfontmenu.find('\0') != std::string::npos) speechfontmenu = "Tahoma";
  if (nametagfontmenu.find('\0') != std::string::npos) nametagfontmenu = "Arial";
  if (logfontmenu.find('\0') != std::string::npos) logfontmenu = "Arial";

  if (!gpuRenderResetV1) gpuRenderResetV1 = true;
  disableGPUrendering = false;
}

void keepDamaged(const fw::FolderItem& file, std::string_view bytes) {
  fw::FolderItem parent = file.Parent();
  if (!parent) return;
  try {
    fw::SaveAtomically(parent.Child(file.Name() + ".damaged"), bytes);
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(Globals::USR, "[PREFS] could not keep the damaged settings: " + e.Message(),
                         fw::Color::RGB(255, 0, 0));
  }
}

// The stored secret, or "" when there is none or no secret service.
std::string fromSecretStore(const char* name) {
  std::optional<std::string> key;
  if (Secrets.Lookup) key = Secrets.Lookup(name);
  return key.value_or("");
}

// A read left for later fills only a key that nothing set meanwhile.
void takeApiKeyFromSecretStore() {
  DeferSecretRead([] {
    if (translateCustomApiKey.empty()) translateCustomApiKey = fromSecretStore(kSecretApiKey);
  });
}

void takeUserKeyFromSecretStore() {
  DeferSecretRead([] {
    if (UserKey.empty()) UserKey = fromSecretStore(kSecretUserKey);
  });
}

void putUserKeyInSecretStore() {
  if (UserKey.empty()) {
    if (Secrets.Clear) Secrets.Clear(kSecretUserKey);
  } else if (Secrets.Store) {
    Secrets.Store(kSecretUserKey, UserKey);
  }
}

// True when the key is where the next start finds it: in the secret store, or nowhere.
bool putApiKeyInSecretStore() {
  if (translateCustomApiKey.empty()) {
    if (Secrets.Clear) Secrets.Clear(kSecretApiKey);
    return true;
  }
  return Secrets.Store && Secrets.Store(kSecretApiKey, translateCustomApiKey);
}

}  // namespace

bool ReadAccessWarning(const fw::FolderItem&) { return true; }

bool ReadRecord(std::string_view bytes) { return !readRecord(bytes, SIZE_MAX).damaged; }

std::string RecordBytes() {
  fw::MemoryBlock block(0);
  fw::BinaryStream s(block);
  for (const Field& f : FixedPart()) WriteFixed(s, f);
  WriteTagged(s);
  return block.ToString();
}

bool LoadSettings(const fw::FolderItem& file) {
  if (!file || !file.Exists() || !ReadAccessWarning(file)) {
    bool result = defaultsettings();
    takeApiKeyFromSecretStore();
    takeUserKeyFromSecretStore();
    applyFixups(0);
    return result;
  }
  std::string bytes;
  try {
    auto stream = fw::BinaryStream::Open(file);
    bytes = stream->Read(stream->Length());
    stream->Close();
    ReadOutcome out = readRecord(bytes, SIZE_MAX);
    if (out.damaged) keepDamaged(file, bytes);
    bool result = false;
    if (out.fixedBroken) {
      // What the record held up to the break stands; everything after it is the defaults'.
      ShowPrefMessage("Error loading settings, setting to defaults...");
      result = defaultsettings();
      // Recent names the record held come back in place of the default one.
      auto rows = FixedPart();
      for (size_t i = 0; i < out.rowsRead; ++i)
        if (rows[i].special == Special::PackedNames) nametextAry.clear();
      out = readRecord(bytes, out.rowsRead);
    }
    if (!out.apiKeyInRecord) takeApiKeyFromSecretStore();
    takeUserKeyFromSecretStore();
    applyFixups(out.soundByte);
    return result;
  } catch (const fw::RuntimeException&) {
    if (!bytes.empty()) keepDamaged(file, bytes);
    ShowPrefMessage("Error loading settings, setting to defaults...");
    const bool result = defaultsettings();
    takeUserKeyFromSecretStore();
    return result;
  }
}

void SaveSettings(const fw::FolderItem& file) {
  TakeDeferredSecrets();  // a key not read yet would be cleared from the store
  // Without a secret service the key stays in its old place in the record, which then only
  // the user may read, rather than being lost.
  gWriteApiKey = !putApiKeyInSecretStore();
  putUserKeyInSecretStore();
  WritePrefFile(file, true, [&](fw::BinaryStream& s) {
    if (gWriteApiKey) OnlyTheUserMayRead(file);
    s.Write(RecordBytes());
  });
  gWriteApiKey = false;
}

std::string DecodeStoredText(std::string_view bytes) {
  if (fw::IsValidUTF8(bytes)) return std::string(bytes);
  return fw::TextEncoding::WindowsLatin1().ToUTF8(bytes);
}

const std::vector<BrowserIdentity>& BrowserIdentities() {
  static const std::vector<BrowserIdentity> rows = {
      {"Chrome",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 "
       "Safari/537.36",
       12001, false},
      {"Firefox", "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:124.0) Gecko/20100101 Firefox/124.0", 12001, false},
      {"Edge",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 "
       "Safari/537.36 Edg/124.0.0.0",
       12001, false},
      {"IE 11", "", 11001, true},
      {"IE 10", "", 10001, true},
  };
  return rows;
}

const BrowserIdentity& BrowserIdentityOf(int64_t row) {
  const auto& rows = BrowserIdentities();
  return row >= 0 && row < int64_t(rows.size()) ? rows[size_t(row)] : rows.front();
}

}  // namespace Pref
