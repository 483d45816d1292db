#include "net/kdnsSocket.h"

#include "platform/AtomicSave.h"

std::string kdnsSocket::sBaseURL = "http://dns.keldarchat.net";
int64_t kdnsSocket::kdnsMtime = 0;
fw::FolderItem kdnsSocket::sPrefsFolder;
std::function<std::optional<kdnsSocket::ParsedList>(const std::string&)> kdnsSocket::ParseList;

void kdnsSocket::Fetch() { std::make_shared<kdnsSocket>()->Start(); }

void kdnsSocket::Start() { Get(sBaseURL + "/dns/?mtime=" + std::to_string(kdnsMtime)); }

void kdnsSocket::Event_PageReceived(const std::string& url, int64_t status, const HTTPHeaders& headers,
                                    const std::string& content) {
  (void)url;
  (void)status;  // any status with a JSON list counts
  auto type = headers.find("Content-Type");
  if (type == headers.end() || type->second != "application/json") return;
  if (content.empty() || !ParseList) return;
  std::optional<ParsedList> parsed;
  try {
    parsed = ParseList(content);
  } catch (const std::exception&) {
    return;  // not JSON: silently ignored
  }
  if (!parsed) return;
  Kdns::entries = parsed->entries;
  if (!sPrefsFolder.IsNil()) fw::SaveAtomically(sPrefsFolder.Child("kdns"), content);
}
