#include "ui/htmllog/HtmlLogInstall.h"

#include <unistd.h>

#include <cstdlib>

#include "core/Globals.h"
#include "platform/files/SpecialFolder.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

// Room chat's lines for the HTML log window; everything else to the hooks before it.
struct HtmlLogChatHooks : ForwardingChatHooks {
  using ForwardingChatHooks::ForwardingChatHooks;

  void AppendRealChat(TheRoom& room, const std::string& name, const std::string& text, bool whisper,
                      fw::Color colour) override {
    ChatLogPrototypeInstance()->AppendRealChat(room, name, text, whisper, colour);
  }
  void AppendRealMessage(TheRoom& room, const std::string& text, fw::Color colour) override {
    ChatLogPrototypeInstance()->AppendRealMessage(room, text, colour);
  }
  void EndOfChatBatch(TheRoom& room) override {
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->FlushPendingScript();
    ForwardingChatHooks::EndOfChatBatch(room);
  }
};

TheRoom* shownRoom() {
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  for (TheRoom* r : tabs.Rooms())
    if (r && tabs.IsCurrentRoom(*r)) return r;
  return nullptr;
}

// A folder of ours alone for the page file: the per-user runtime folder when there is one.
std::string privateFolder() {
  std::string base = fw::EnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.empty()) base = fw::SpecialFolder::Temporary().NativePath();
  return base + "/keldarchat-htmllog-" + std::to_string(::getuid());
}

std::string fallbackFolder() {
  fw::FolderItem data = Globals::DataFolder();
  return data ? data.Child("HTML Log").NativePath() : std::string();
}

// Half a minute of quiet before the page rests: longer than a pause in a conversation or a
// glance away, short enough that a program left alone soon sheds the page's web process.
// KELDARCHAT_CHATLOG_REST_MS sets another (0: never), for tests and for measuring.
int64_t restAfter() {
  const std::string set = fw::EnvironmentVariable("KELDARCHAT_CHATLOG_REST_MS");
  if (set.empty()) return 30000;
  char* end = nullptr;
  const long long ms = std::strtoll(set.c_str(), &end, 10);
  return end && *end == '\0' && ms >= 0 ? int64_t(ms) : 30000;
}

}  // namespace

void InstallHtmlChatLog() {
  ChatHooks::Install(std::make_shared<HtmlLogChatHooks>(ChatHooks::Slot()));
  auto& s = ChatLogPrototypeServices();
  s.ShownRoom = shownRoom;
  s.PrivateFolder = privateFolder;
  s.FallbackFolder = fallbackFolder;
  s.RestAfter = restAfter;
}
