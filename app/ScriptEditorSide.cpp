/*
 * Lets the menus, the main window, the chat-server socket and scripts reach the script editor, the
 * Error window's log and the script message box. It does so by putting its own menu services in
 * front of those installed before and by filling three hooks. Showing the editor and logging a
 * packet go through Instance, while the state query, closing and restyling go through IfOpen and
 * so do nothing to a closed editor.
 */
#include "app/ScriptEditorSide.h"

#include <memory>

#include "app/ForwardingAppMenuServices.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/MainWindowServices.h"
#include "ui/chatlog/ChatLog.h"
#include "windows/ScriptErrors.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/cyborg/ScriptMessageBox.h"
#include "wire/KeldarSocketHooks.h"

namespace {

class ScriptEditorMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  bool ScriptEditorOpen() override { return CyborgEditor::IfOpen() != nullptr; }
  void ShowScriptEditor() override { CyborgEditor::Instance()->Show(); }
  // The editor may refuse (unsaved edits kept); its check mark follows what happened.
  void CloseScriptEditor() override {
    if (auto e = CyborgEditor::IfOpen()) e->Close();
  }
  void ApplyScriptEditorHighlight() override {
    if (auto e = CyborgEditor::IfOpen()) e->SetHighlightFromPref();
  }
  void ApplyScriptEditorDarkMode() override {
    if (auto e = CyborgEditor::IfOpen()) e->ApplyDarkMode(Pref::cyborgEditorDark);
  }
};

}  // namespace

void InstallScriptEditorSide() {
  AppMenuServices::Install(std::make_shared<ScriptEditorMenus>(AppMenuServices::Slot()));
  // With no editor open there is nothing to lose, so the answer is true at once; otherwise the
  // editor's own question decides.
  MainWindowServices::Current().ScriptEditsMayBeDropped = [] {
    auto e = CyborgEditor::IfOpen();
    return !e || e->AskSaveBeforeQuit();
  };
  // Asked for again at each entry: a window closed in between comes back.
  KeldarSocketHooks::PacketLog = [](const std::string& label, fw::Color colour, const std::string& text) {
    ScriptErrors::Instance()->edtScriptErrorssLog->logchat(label, colour, text, false);
  };
  // Each question gets a new box, which the local pointer keeps alive until Ask has returned.
  Globals::ScriptMessageBoxAsk = [](const std::string& title, const std::string& message, bool showCancel) {
    auto box = std::make_shared<ScriptMessageBox>();
    return box->Ask(title, message, showCancel);
  };
}
