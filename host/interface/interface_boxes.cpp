// ALERTBOX, CONFIRMBOX and PROMPT, modal boxes a script waits at, titled by who speaks;
// SETTOOLTIP and CLEARTOOLTIP on the room view's tip.
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "host/HostCommandFrame.h"
#include "host/HostHooks.h"
#include "host/interface/InterfaceCommands.h"
#include "host/interface/ScriptModal.h"
#include "platform/base/String.h"

using namespace HostFrame;

namespace {

// What the box answered; false when it was refused, or for Cancel, Escape or its close box.
bool Box(ZirnExecutionContext& c, bool withCancel) {
  const std::string message = PopShownText(c);
  ScriptModal modal(c);
  if (!modal.open()) return false;
  const std::string shown = HostHooks::Get().ReplaceWithUnicode(message);
  const bool ok = Globals::ScriptBox(modal.title(), shown, withCancel);
  modal.Resume();
  return ok;
}

void Prompt(ZirnExecutionContext& c) {
  const std::string answer = PopShownText(c);
  const std::string question = PopShownText(c);
  std::optional<std::string> got;
  {
    ScriptModal modal(c);
    if (modal.open()) {
      HostHooks::Get().BringRoomForward(*modal.room());
      got = HostHooks::Get().Prompt(modal.title(), question, answer);
      modal.Resume();
    }
  }
  PushText(c, got.value_or(std::string()));
}

void Green(const std::string& text) { Globals::DebugLogCat(Globals::HOT, text, fw::Color::RGB(0, 255, 0)); }

// The tip shows on the room now shown, whichever tab's script asks; an empty text hides it.
void SetToolTip(ZirnExecutionContext& c) {
  const std::string text = PopShownText(c);
  Green("SETTOOLTIP text=" + fw::String::Left(text, 60));
  Globals::ShowHelpTag(text);
}

void ClearToolTip(ZirnExecutionContext&) {
  Green("CLEARTOOLTIP");
  Globals::HideHelpTag();
  Globals::CloseHelpTag();
}

const HostCommandRow kRows[] = {
    {"ALERTBOXCommand", [](ZirnExecutionContext& c) { Box(c, false); }},
    {"CONFIRMBOXCommand", [](ZirnExecutionContext& c) { PushBool(c, Box(c, true)); }},
    {"PROMPTCommand", Prompt},
    {"SETTOOLTIPCommand", SetToolTip},
    {"CLEARTOOLTIPCommand", ClearToolTip},
};

}  // namespace

void KeldarInterfaceCommands::RegisterBoxes() { Register(kRows); }
