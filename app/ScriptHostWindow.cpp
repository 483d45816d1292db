#include "app/ScriptHostWindow.h"

#include <memory>

#include "core/FoldedLines.h"
#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHttp.h"
#include "mainwindow/Main.h"
#include "platform/base/TextEncoding.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "props/PropImport.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputHooks.h"
#include "ui/chatlog/ChatLog.h"
#include "windows/ScriptErrors.h"
#include "ui/emoticons/Emoticons.h"
#include "windows/browserwindow.h"
#include "windows/small/prompt.h"

namespace {

class WindowHostHooks : public HostHooks {
public:
  // The run's switch lives on the main window; before it exists errors show.
  bool ShowScriptErrors() override {
    auto w = MainIfOpen();
    return !w || w->ShowScriptErrors;
  }
  // The window is asked for again at each line: one closed in between comes back.
  // A room's text may put a megabyte on one line, and the view lays every kept line out
  // again, each wrapped line costing about its length: it is shown the head of a long one,
  // marked as cut, and no more lines a second than the scripts' lines to the chat log, the
  // rest counted in one line. Repeated reports were folded by their whole text before they
  // came here; the debug log and the crash ring keep more of each line.
  void ScriptErrorLine(std::string_view text, fw::Color colour) override {
    const std::string shown = text.size() <= kShownLineBytes
                                  ? std::string(text)
                                  : fw::CutUTF8(text, kShownLineBytes) + " ... (cut: the line has " +
                                        std::to_string(text.size()) + " bytes)";
    mLines.Write(shown, [colour](const std::string& line) {
      ScriptErrors::Instance()->edtScriptErrorssLog->logmsg(line, colour);
    });
  }
  static constexpr size_t kShownLineBytes = 1024;
  FoldedLines mLines {TheRoomStateOutputs::kScriptLinesPerSecond, TheRoomStateOutputs::kScriptLinesBurst,
                      &TheRoomStateOutputs::ScriptLinesFolded};
  void LoadIEpage(const std::string& title, const std::string& html, const std::string& base) override {
    auto w = browserwindow::Instance();
    w->Show();
    w->SetTitle(title);
    w->SetHTML(html, base);
  }
  // An identity the servers trust: handed on as stored, never written to a log.
  std::string UserKey() override { return Pref::UserKey; }
  // Received and script-made media files of the room's server, below its media folder.
  fw::FolderItem MediaFile(TheRoom& room, const std::string& name, const std::string& kind) override {
    return KeldarController::MediaFileFor(room, name, kind);
  }
  // As a picture file imported into the prop bag by hand: the import may ask the user.
  void CreateAvatarFromFile(const fw::FolderItem& file) override { PropM::CreateAvatarFromFile(true, file, false, false); }
  bool IsCurrentRoom(TheRoom& room) override {
    auto w = MainIfOpen();
    return w && w->currentroom.get() == &room;
  }
  // The same text again only shows again in the compact bar's band. A plain message takes
  // the theme's colour back from a coloured one first.
  void StatusMsg(const std::string& text) override {
    auto w = MainIfOpen();
    if (!w) return;
    w->UncolorStatus();
    if (text != w->StatusMsg() || Pref::chatBarCompact) w->SetStatusMsg(text);
  }
  void ShowColoredStatus(const std::string& text, fw::Color colour, bool valid, int64_t seconds,
                         int64_t opacity) override {
    if (auto w = MainIfOpen()) w->ShowColoredStatus(text, colour, valid, seconds, opacity);
  }
  void SetBGcursor(const std::shared_ptr<fw::MouseCursor>& cursor) override {
    if (auto w = MainIfOpen()) w->SetBGcursor(cursor);
  }
  bool RoomMouse(int64_t& x, int64_t& y) override { return RoomInputHooks::Current().RoomPointer(x, y); }
  std::string ReplaceWithUnicode(const std::string& text) override { return Emoticons::ReplaceWithUnicode(text); }
  std::optional<std::string> Prompt(const std::string& title, const std::string& question,
                                    const std::string& defaultAnswer) override {
    auto asked = prompt::Ask(title, question, defaultAnswer, false);
    if (!asked || asked->canceled) return std::nullopt;
    return asked->returnvalue;
  }
  void LoadWebsite(const std::string& address) override { LoadWebsite(address, nullptr); }
  void LoadWebsite(const std::string& address, PageCheck check) override {
    auto w = browserwindow::Instance();
    w->Show();
    w->PageRule = std::move(check);
    w->HTMLViewer1->LoadURL(address);
  }
  void BringRoomForward(TheRoom& room) override {
    auto w = MainIfOpen();
    if (!w) return;
    for (const auto& r : w->roomarray)
      if (r.get() == &room && r != w->currentroom) w->ROOMChange(r);
  }
  bool RoomViewFocused() override {
    auto w = MainIfOpen();
    auto view = w ? w->ChatEnvironment1() : nullptr;
    return view && view->bgfocus;
  }
};

}  // namespace

void InstallScriptHostWindow() {
  // The user's script parsed before this keeps its place.
  auto kept = HostHooks::Get().CyborgZirn();
  auto hooks = std::make_shared<WindowHostHooks>();
  hooks->SetCyborgZirn(kept);
  HostHooks::Install(hooks);
  // A web address dropped on the room view is fetched as the user's script would fetch it.
  RoomViewHooks::Current().HTTPGET = [](TheRoom& room, const std::string& address) {
    ScriptHttp::GetAsUserScript(room, address);
  };
}
