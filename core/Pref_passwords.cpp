// Remembered operator passwords and log-on answers, per server. The values are only
// enciphered with the chat protocol's text cipher, which anyone can undo, so they are kept
// in the desktop's secret store; the side files then hold the server keys with empty
// values. Without a secret service the values stay in the files, which only the user may
// read.
#include <set>

#include "core/Pref.h"
#include "core/PrefSave.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/files/BinaryStream.h"

namespace Pref {

namespace {

struct CredentialLists {
  const char* kind;
  TextList& keys;
  TextList& values;
  std::set<std::string> inStore;  // secret-store keys this run put there or found there
};
CredentialLists& operatorLists() {
  static CredentialLists lists{"Operator", autooplist, autooplistPass, {}};
  return lists;
}
CredentialLists& logonLists() {
  static CredentialLists lists{"Auth", autoauthlist, autoauthlistPass, {}};
  return lists;
}

std::string secretKey(const CredentialLists& lists, const std::string& key) { return std::string(lists.kind) + " " + key; }

void load(CredentialLists& lists, const fw::FolderItem& file) {
  if (!file || !file.Exists()) return;
  auto stream = fw::BinaryStream::Open(file);
  while (!stream->EndOfFile()) {
    std::string key = stream->ReadPString();
    std::string value = stream->ReadPString();
    const bool inStore = value.empty() && Secrets.Lookup;
    lists.keys.push_back(key);
    lists.values.push_back(std::move(value));
    if (inStore) {
      DeferSecretRead([&lists, index = lists.keys.size() - 1, key] {
        if (index >= lists.keys.size() || lists.keys[index] != key || !lists.values[index].empty() || !Secrets.Lookup)
          return;
        if (std::optional<std::string> stored = Secrets.Lookup(secretKey(lists, key))) {
          lists.values[index] = *stored;
          lists.inStore.insert(secretKey(lists, key));
        }
      });
    }
  }
  stream->Close();
}

void save(CredentialLists& lists, const fw::FolderItem& file) {
  if (!file) return;
  TakeDeferredSecrets();  // an entry whose password was not read yet would be saved without it
  std::set<std::string> kept;
  WritePrefFile(file, true, [&](fw::BinaryStream& s) {
    OnlyTheUserMayRead(file);
    for (size_t i = 0; i < lists.keys.size(); ++i) {
      const std::string& key = lists.keys[i];
      std::string value = i < lists.values.size() ? lists.values[i] : std::string();
      std::string name = secretKey(lists, key);
      if (!value.empty() && Secrets.Store && Secrets.Store(name, value)) {
        kept.insert(name);
        value.clear();
      }
      s.Write(StringUtils::makePstring(CutUTF8(key, 255)));
      s.Write(StringUtils::makePstring(value));
    }
  });
  // Entries removed from the list leave the store as well.
  if (Secrets.Clear)
    for (const std::string& name : lists.inStore)
      if (!kept.count(name)) Secrets.Clear(name);
  lists.inStore = std::move(kept);
}

int64_t indexOf(const TextList& keys, const std::string& key) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (Globals::NoCaseLess::Equal(keys[i], key)) return int64_t(i);
  return -1;
}

}  // namespace

void LoadAutoOp(const fw::FolderItem& file) { load(operatorLists(), file); }
void SaveAutoOp(const fw::FolderItem& file) { save(operatorLists(), file); }
void LoadAutoAuth(const fw::FolderItem& file) { load(logonLists(), file); }
void SaveAutoAuth(const fw::FolderItem& file) { save(logonLists(), file); }

void AddAutoOperator(const std::string& serverName, const std::string& encipheredPassword) {
  if (!autoop) return;
  int64_t at = indexOf(autooplist, serverName);
  if (at >= 0) {
    if (autooplistPass.size() <= size_t(at)) autooplistPass.resize(at + 1);
    autooplistPass[at] = encipheredPassword;
    return;
  }
  if (!AskAlert || AskAlert(Strings::wouldyoulikesavepass(), Strings::yes(), Strings::no()) != 1) return;
  autooplist.push_back(serverName);
  autooplistPass.resize(autooplist.size() - 1);
  autooplistPass.push_back(encipheredPassword);
}

void AutoOperator(AutoLogonTarget& connection) {
  if (!autoop) return;
  int64_t at = indexOf(autooplist, connection.servername());
  if (at < 0) return;
  std::string password = size_t(at) < autooplistPass.size() ? autooplistPass[at] : std::string();
  connection.SetPassword(password);
  connection.sendOperatorRequest(password);
  if (!autostar) return;
  std::string name = connection.sessionNick();
  if (name.empty()) name = nametext();
  if (name.empty() || name[0] != '*') name = "*" + name;
  connection.sendUserName(name, true);
}

bool AutoAuthenticate(AutoLogonTarget& connection) {
  int64_t at = indexOf(autoauthlist, connection.Kaddy() + ":" + std::to_string(connection.Kport()));
  if (at < 0 || !DecipherText) return false;
  std::string stored = size_t(at) < autoauthlistPass.size() ? autoauthlistPass[at] : std::string();
  connection.sendAutr(DecipherText(stored));
  return true;
}

}  // namespace Pref
