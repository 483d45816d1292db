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
    // level DIMROOM: a black veil over the script's own room, from none at 0 to opaque at
    // 1 and back to none at 100; a level outside 0 to 100 counts as the nearer end.
    {"DIMROOMCommand", [](ZirnExecutionContext& c) {
       const int64_t level = std::clamp<int64_t>(PopInt(c), 0, 100);
       TheRoom* r = Room(c);
       if (!r) return;
       // trunc(255 - level x 2.55) in whole numbers: the same for every level as on paper.
       r->DimRoomAlpha = level == 0 ? 0 : uint8_t((25500 - 255 * level) / 100);
       r->DimRoomColor = fw::Color::RGB(0, 0, 0);
       r->PAINTROOMAtMostOncePerPeriod();
     }},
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
    // locals of this run), as the spot whose script asked (ME), and as the kind of script
    // that asked: the user's own script's alarm, whatever spot it runs for, is the user's.
    {"ALARMEXECCommand", [](ZirnExecutionContext& c) {
       const int64_t ticks = PopInt(c);
       ZirnRef<ZirnToken> list = c.stack->popType(ZirnConstants::TokenListType);
       if (KeldarController* kc = Controller(c)) {
         const int64_t spot = HotspotId(c);
         kc->setScriptAlarm(static_cast<ZirnTokenList&>(*list), spot, ticks, kc->isRoomScript() ? spot : 0);
       }
     }},
};

}  // namespace

void HostFrame::RegisterRoomCommands() { Register(kRows); }
