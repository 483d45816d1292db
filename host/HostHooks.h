#pragma once
// What the script host needs of the windows above it: the user's own parsed script (the
// main window keeps it), whether script errors are shown, and the script error window's
// log, which receives the folded, coloured report lines. Every default does nothing; the
// layer that owns a service installs its own:
//
//   HostHooks::Install(std::make_shared<MyHostHooks>());
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "script/engine/ZirnEventHandlers.h"

class TheRoom;
namespace fw {
class MouseCursor;
}

struct HostHooks {
  virtual ~HostHooks() = default;

  // The user's own script, parsed (none while the user has none).
  virtual std::shared_ptr<ZirnEventHandlers> CyborgZirn() { return mCyborg; }
  virtual void SetCyborgZirn(std::shared_ptr<ZirnEventHandlers> handlers) { mCyborg = std::move(handlers); }

  // The script error window's "show errors" switch.
  virtual bool ShowScriptErrors() { return true; }
  // One line of the script error window's log; the text lies in the report, which may be
  // far longer than the window keeps of a line.
  virtual void ScriptErrorLine(std::string_view /*text*/, fw::Color /*colour*/) {}

  // The HTML window shows a received page; base is the page's own web address.
  virtual void LoadIEpage(const std::string& /*title*/, const std::string& /*html*/, const std::string& /*base*/) {}
  // The client's stored identity text for the "Userkey" header; empty sends none.
  virtual std::string UserKey() { return {}; }

  // The file for a received sound or picture: name in the folder kind ("Sounds",
  // "Pictures") of the room's server media folder, folders made as needed; nil saves nothing.
  virtual fw::FolderItem MediaFile(TheRoom& /*room*/, const std::string& /*name*/, const std::string& /*kind*/) {
    return {};
  }
  // A received picture imported as props, from the file it was written to.
  virtual void CreateAvatarFromFile(const fw::FolderItem& /*file*/) {}

  // The room the main window shows.
  virtual bool IsCurrentRoom(TheRoom& /*room*/) { return false; }

  // The main window's status line shows the text in its theme colour (the compact chat
  // bar's band shows it again even when it is the text already shown).
  virtual void StatusMsg(const std::string& /*text*/) {}
  // The same in a colour when valid, the band showing it for seconds (1 to 60) at that
  // opacity (0 to 255).
  virtual void ShowColoredStatus(const std::string& /*text*/, fw::Color /*colour*/, bool /*valid*/,
                                 int64_t /*seconds*/, int64_t /*opacity*/) {}
  // The room view shows the cursor, unless the shown room's scripts chose another (none:
  // the standard pointer).
  virtual void SetBGcursor(const std::shared_ptr<fw::MouseCursor>& /*cursor*/) {}
  // The mouse over the shown room, in room pixels; false when it cannot tell.
  virtual bool RoomMouse(int64_t& /*x*/, int64_t& /*y*/) { return false; }

  // ---- what scripts show and ask of the user
  // The text with its emoticon codes as the characters they stand for.
  virtual std::string ReplaceWithUnicode(const std::string& text) { return text; }
  // The one-line question window, asked modally: the answer for OK, nothing otherwise.
  virtual std::optional<std::string> Prompt(const std::string& /*title*/, const std::string& /*question*/,
                                            const std::string& /*defaultAnswer*/) {
    return std::nullopt;
  }
  // The program's browser window shows the page of the address (opened when closed).
  virtual void LoadWebsite(const std::string& /*address*/) {}
  // The same, the page's later navigations and redirects each asked of check before they load.
  using PageCheck = std::function<void(const std::string& url, std::function<void(bool allowed)> done)>;
  virtual void LoadWebsite(const std::string& address, PageCheck check) {
    (void)check;
    LoadWebsite(address);
  }
  // The room's tab comes to the front of the main window.
  virtual void BringRoomForward(TheRoom& /*room*/) {}
  // The main window's room view holds the keyboard focus.
  virtual bool RoomViewFocused() { return false; }

  static std::shared_ptr<HostHooks>& Slot() {
    static std::shared_ptr<HostHooks> installed = std::make_shared<HostHooks>();
    return installed;
  }
  static HostHooks& Get() { return *Slot(); }
  // Null puts the defaults back.
  static void Install(std::shared_ptr<HostHooks> hooks) {
    Slot() = hooks ? std::move(hooks) : std::make_shared<HostHooks>();
  }

private:
  std::shared_ptr<ZirnEventHandlers> mCyborg;
};
