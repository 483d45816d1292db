// Who the script is and who is around: the own id, name, place and rights, the speaker of
// a chat line, the whisper target, and the room's occupants.
#include "host/HostCommandFrame.h"

#include "platform/base/String.h"
#include "room/model/UserInfo.h"

using namespace HostFrame;

namespace {

std::shared_ptr<UserInfo> Own(ZirnExecutionContext& ctx) {
  TheRoom* r = Room(ctx);
  return r ? r->currentUser : nullptr;
}

// The user an id-or-name operand names: an integer is an id, a text a name, anything else
// no one.
std::shared_ptr<UserInfo> UserByIdOrName(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> t = ctx.stack->pop()->dereference();
  TheRoom* r = Room(ctx);
  if (!r) return nullptr;
  if (t->tokenType() == ZirnConstants::IntegerType) return r->getUser(zirnIntegerOf(*t));
  if (t->tokenType() == ZirnConstants::StringType) return r->getUserByName(t->toString());
  return nullptr;
}

int64_t Status(ZirnExecutionContext& ctx) {
  TheRoom* r = Room(ctx);
  return r ? r->currentUserStatus : 0;
}

const HostCommandRow kRows[] = {
    {"USERIDCommand", [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       PushInt(c, kc ? kc->WHOME() : 0);
     }},
    {"WHOMECommand", [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       PushInt(c, kc ? kc->WHOME() : 0);
     }},
    {"USERNAMECommand", [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       PushText(c, kc ? kc->USERNAME() : std::string());
     }},
    {"WHOCHATCommand", [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       PushInt(c, kc ? kc->WHOCHAT() : 0);
     }},
    {"WHOTARGETCommand", [](ZirnExecutionContext& c) {
       KeldarController* kc = Controller(c);
       PushInt(c, kc ? kc->WHOTARGET() : 0);
     }},
    {"WHONAMECommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       KeldarController* kc = Controller(c);
       PushText(c, kc ? kc->WHONAME(id) : std::string());
     }},
    {"WHOPOSCommand", [](ZirnExecutionContext& c) {
       auto u = UserByIdOrName(c);
       PushInt(c, u ? u->x : 0);
       PushInt(c, u ? u->y : 0);
     }},
    {"NBRROOMUSERSCommand", [](ZirnExecutionContext& c) {
       TheRoom* r = Room(c);
       PushInt(c, r ? int64_t(r->user.size()) : 0);
     }},
    {"ROOMUSERCommand", [](ZirnExecutionContext& c) {
       const int64_t i = PopInt(c);
       TheRoom* r = Room(c);
       const bool in = r && i >= 0 && i < int64_t(r->user.size()) && r->user[size_t(i)];
       PushInt(c, in ? r->user[size_t(i)]->userid : 0);
     }},
    {"ISWIZARDCommand", [](ZirnExecutionContext& c) { PushBool(c, (Status(c) & 1) != 0); }},
    {"ISGODCommand", [](ZirnExecutionContext& c) { PushBool(c, (Status(c) & 2) != 0); }},
    // No guest state is kept: a user who logged on is no guest.
    {"ISGUESTCommand", [](ZirnExecutionContext& c) { PushInt(c, 0); }},
    {"POSXCommand", [](ZirnExecutionContext& c) {
       auto u = Own(c);
       PushInt(c, u ? u->x : 0);
     }},
    {"POSYCommand", [](ZirnExecutionContext& c) {
       auto u = Own(c);
       PushInt(c, u ? u->y : 0);
     }},
};

}  // namespace

void HostFrame::RegisterUserCommands() { Register(kRows); }
