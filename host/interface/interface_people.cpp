// The room's people and what the user sees of them: smileys, bubbles, names, faces and
// colours, name tags, the prop lock, signals to other users, input queries and facts of
// this client.
#include <exception>

#include "core/Declares.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "host/HostCommandFrame.h"
#include "host/HostHooks.h"
#include "host/interface/InterfaceCommands.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Mouse.h"
#include "room/model/UserInfo.h"
#include "script/engine/ZirnVariable.h"
#include "wire/KeldarFramer.h"

using namespace HostFrame;

namespace {

void Smileys(ZirnExecutionContext& c, bool hide) {
  TheRoom* r = Room(c);
  if (!r) return;
  r->hideSmileys = hide;
  r->PAINTROOMAtMostOncePerPeriod();
}

// Never stops the script: whatever fails is a line in the debug log.
void HideBubbles(ZirnExecutionContext& c) {
  try {
    const bool hide = PopInt(c) != 0;
    if (TheRoom* r = Room(c)) r->SetHideBubbles(hide);
  } catch (const fw::RuntimeException& e) {
    Globals::DebugLogCat(Globals::UI, "HIDEBUBBLES error: " + e.Message(), fw::Color::RGB(204, 0, 0));
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::UI, std::string("HIDEBUBBLES error: ") + e.what(), fw::Color::RGB(204, 0, 0));
  }
}

void GetBubbleStyle(ZirnExecutionContext& c) {
  PushBool(c, Pref::bubbleboldtext);
  PushBool(c, Pref::bubblecentertext);
  PushInt(c, Pref::speechfontsize);
  PushText(c, Pref::speechfontmenu);
}

// A key held counts only while this program is active and its room view has the focus.
void IsKeyDown(ZirnExecutionContext& c) {
  const int64_t code = PopInt(c);
  bool held = false;
  if (Globals::AppActive && HostHooks::Get().RoomViewFocused())
    held = Globals::AsyncKeyDown ? Globals::AsyncKeyDown(code) : fw::Keyboard::AsyncKeyDown(code);
  PushBool(c, held);
}

void SetUserName(ZirnExecutionContext& c) {
  TheRoom* r = Room(c);
  const std::string name = PopNameText(c, HostFrame::NameUse::Cleaned);
  if (name.empty()) throw ZirnError("Cannot be empty string.", -1);
  if (!r) return;
  r->sendUserName(name, true);
  // An open window that shows the user's name shows the new one.
  PrefWatch::Changed();
}

std::shared_ptr<UserInfo> Occupant(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  TheRoom* r = Room(c);
  return r ? r->getUser(id) : nullptr;
}

// text userid SIGNALMSG: room scripts only; the text goes as it is.
void SignalMsg(ZirnExecutionContext& c) {
  KeldarController* kc = Controller(c);
  const int64_t target = PopInt(c);
  const std::string text = PopText(c);
  if (kc && !kc->isRoomScript())
    throw ZirnError("This function is for room scripting only and will not function in cyborgs.", -1);
  if (!kc || !kc->parentroom) return;
  // Past the framing's limit the server would take it for a broken stream.
  if (int64_t(text.size()) + 17 > KeldarFramer::kMaxMessageSize) {
    Globals::DebugLogCat(Globals::ZIRN, "SIGNALMSG not sent: " + std::to_string(text.size()) + " bytes is too long",
                         fw::Color::RGB(0, 255, 0));
    return;
  }
  kc->parentroom->sendSignalMsg(text, target);
}

void TopName(ZirnExecutionContext& c) {
  std::string name;
  if (c.stack->depth() > 0) {
    ZirnRef<ZirnToken> top = c.stack->pick(0);
    if (top && top->tokenType() == ZirnConstants::VariableType) name = static_cast<ZirnVariable&>(*top).name();
    for (char& ch : name)
      if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
  }
  PushText(c, name);
}

const HostCommandRow kRows[] = {
    {"HIDESMILEYSCommand", [](ZirnExecutionContext& c) { Smileys(c, true); }},
    {"SHOWSMILEYSCommand", [](ZirnExecutionContext& c) { Smileys(c, false); }},
    {"HIDEBUBBLESCommand", HideBubbles},
    {"GETBUBBLESTYLECommand", GetBubbleStyle},
    {"ISRIGHTCLICKCommand", [](ZirnExecutionContext& c) { PushBool(c, fw::Mouse::IsContextualClick()); }},
    {"ISKEYDOWNCommand", IsKeyDown},
    {"SETUSERNAMECommand", SetUserName},
    {"WHOFACECommand", [](ZirnExecutionContext& c) {
       auto u = Occupant(c);
       PushInt(c, u ? u->face : 0);
     }},
    {"WHOCOLORCommand", [](ZirnExecutionContext& c) {
       auto u = Occupant(c);
       PushInt(c, u ? u->facecolor : 0);
     }},
    {"LOCKNAMEPOSCommand", [](ZirnExecutionContext& c) {
       if (auto u = Occupant(c)) u->customNameTagPosition = {u->x, u->y};
     }},
    {"RESETNAMEPOSCommand", [](ZirnExecutionContext& c) {
       if (auto u = Occupant(c)) u->resetNamePosition();
     }},
    {"LOCKUSERPROPSCommand", [](ZirnExecutionContext& c) {
       if (TheRoom* r = Room(c)) r->lockUserProps = true;
     }},
    {"UNLOCKUSERPROPSCommand", [](ZirnExecutionContext& c) {
       if (TheRoom* r = Room(c)) r->lockUserProps = false;
     }},
    {"SIGNALMSGCommand", SignalMsg},
    {"CLIENTIDCommand", [](ZirnExecutionContext& c) { PushInt(c, Declares::GetHardDriveSerial()); }},
    {"NBRSERVERUSERSCommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushInt(c, r ? r->serverusercount : 0);
     }},
    {"USERLANGUAGECommand", [](ZirnExecutionContext& c) { PushText(c, Declares::LanguageID()); }},
    {"TOPNAMECommand", TopName},
};

}  // namespace

void KeldarInterfaceCommands::RegisterPeople() { Register(kRows); }
