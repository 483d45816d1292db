#include "ui/htmllog/HtmlLogInstall.h"

#include <unistd.h>

#include "core/Globals.h"
#include "platform/files/SpecialFolder.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/session/SessionHooks.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

// Room chat's lines for the HTML log window; everything else to the hooks before it.
struct HtmlLogChatHooks : ChatHooks {
  explicit HtmlLogChatHooks(std::shared_ptr<ChatHooks> before) : next(std::move(before)) {}
  std::shared_ptr<ChatHooks> next;

  void AppendRealChat(TheRoom& room, const std::string& name, const std::string& text, bool whisper,
                      fw::Color colour) override {
    ChatLogPrototypeInstance()->AppendRealChat(room, name, text, whisper, colour);
  }
  void AppendRealMessage(TheRoom& room, const std::string& text, fw::Color colour) override {
    ChatLogPrototypeInstance()->AppendRealMessage(room, text, colour);
  }

  double Microseconds() override { return next->Microseconds(); }
  fw::DateTime Now() override { return next->Now(); }
  fw::FolderItem ChatLogsFolder() override { return next->ChatLogsFolder(); }
  bool HasClassicLog(TheRoom& r) override { return next->HasClassicLog(r); }
  fw::Color ClassicLogBackground(TheRoom& r) override { return next->ClassicLogBackground(r); }
  void ClassicLogmsg(TheRoom& r, const std::string& t, fw::Color c, bool b) override { next->ClassicLogmsg(r, t, c, b); }
  void ClassicLogchat(TheRoom& r, const std::string& n, fw::Color c, const std::string& t, bool w) override {
    next->ClassicLogchat(r, n, c, t, w);
  }
  bool TranslatorIsReady() override { return next->TranslatorIsReady(); }
  std::string ResolveTargetLang() override { return next->ResolveTargetLang(); }
  void Translate(const std::string& t, const std::string& s, const std::string& g, const std::string& p, TheRoom& r,
                 bool priv, const std::string& ctx) override {
    next->Translate(t, s, g, p, r, priv, ctx);
  }
  std::string LookupCached(const std::string& t, const std::string& s, const std::string& g) override {
    return next->LookupCached(t, s, g);
  }
  bool IsWholeEmoticon(const std::string& t) override { return next->IsWholeEmoticon(t); }
  void playsound(TheRoom& r, const std::string& n, bool a, bool b, bool d) override { next->playsound(r, n, a, b, d); }
  void SoundStopped(bool s) override { next->SoundStopped(s); }
  void FlashWindow(int64_t n) override { next->FlashWindow(n); }
  void SetStatusLabelItalic(bool i) override { next->SetStatusLabelItalic(i); }
  void SetStatusLabelAccent(bool a) override { next->SetStatusLabelAccent(a); }
  void SetWhisperStatusLine(const std::string& t) override { next->SetWhisperStatusLine(t); }
  void UpdateWhisperPill() override { next->UpdateWhisperPill(); }
  void ShowAndFocusChatInput() override { next->ShowAndFocusChatInput(); }
  void MouseOverUserAgain(TheRoom& r) override { next->MouseOverUserAgain(r); }
  void PunishChanged(TheRoom& r) override { next->PunishChanged(r); }
  void ListGagChanged(TheRoom& r) override { next->ListGagChanged(r); }
  bool DecorationKnown(int64_t id) override { return next->DecorationKnown(id); }
  void DecorationRequestRemoteFetch(int64_t id) override { next->DecorationRequestRemoteFetch(id); }
  std::shared_ptr<fw::BinaryStream> MacroStream() override { return next->MacroStream(); }
  bool TakeMacroIOFault() override { return next->TakeMacroIOFault(); }
  bool AsyncShiftKey() override { return next->AsyncShiftKey(); }
  bool AsyncAltKey() override { return next->AsyncAltKey(); }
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

}  // namespace

void InstallHtmlChatLog() {
  ChatHooks::Install(std::make_shared<HtmlLogChatHooks>(ChatHooks::Slot()));
  auto& s = ChatLogPrototypeServices();
  s.ShownRoom = shownRoom;
  s.PrivateFolder = privateFolder;
  s.FallbackFolder = fallbackFolder;
}
