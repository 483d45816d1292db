// The room, the session and the client: facts a script reads, going to other rooms,
// servers and web pages, avatar macros, and alarms that run a list later.
#include "host/HostCommandFrame.h"

#include <algorithm>
#include <cctype>

#include "core/GlobalsHelpers.h"
#include "room/chat/ChatHooks.h"
#include "script/engine/ZirnTokenList.h"

using namespace HostFrame;

namespace {

const HostCommandRow kRows[] = {
    {"ROOMIDCommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushInt(c, r ? r->ROOMINFOid : 0);
     }},
    {"ROOMNAMECommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushText(c, r ? r->ROOMINFOname : std::string());
     }},
    {"ROOMWIDTHCommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushInt(c, r ? r->CurrentBGWidth : 0);
     }},
    {"ROOMHEIGHTCommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushInt(c, r ? r->CurrentBGHeight : 0);
     }},
    {"SERVERNAMECommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushText(c, r ? r->servername : std::string());
     }},
    {"KELDARCHATCommand", [](ZirnExecutionContext& c) { PushInt(c, Globals::AppVersionShort()); }},
    {"CLIENTTYPECommand", [](ZirnExecutionContext& c) { PushText(c, "KeldarChat"); }},
    {"NATIVELANGCommand", [](ZirnExecutionContext& c) {
       std::string lang = ChatHooks::Get().ResolveTargetLang();
       std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
       PushText(c, lang);
     }},
    // The room has no dimming layer: the level is taken and nothing else happens.
    {"DIMROOMCommand", [](ZirnExecutionContext& c) { PopInt(c); }},
    {"GOTOROOMCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->GOTOROOM(id);
     }},
    {"NETGOTOCommand", [](ZirnExecutionContext& c) {
       const std::string address = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->NETGOTO(address);
     }},
    {"GOTOURLCommand", [](ZirnExecutionContext& c) {
       const std::string address = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->GOTOURL(address);
     }},
    {"MACROCommand", [](ZirnExecutionContext& c) {
       const int64_t slot = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->MACRO(slot);
     }},
    // {list} ticks ALARMEXEC: the list runs later in a context of its own (no stack or
    // locals of this run), as the spot whose script asked.
    {"ALARMEXECCommand", [](ZirnExecutionContext& c) {
       const int64_t ticks = PopInt(c);
       ZirnRef<ZirnToken> list = c.stack->popType(ZirnConstants::TokenListType);
       if (KeldarController* kc = Controller(c))
         kc->setScriptAlarm(static_cast<ZirnTokenList&>(*list), HotspotId(c), ticks);
     }},
};

}  // namespace

void HostFrame::RegisterRoomCommands() { Register(kRows); }
