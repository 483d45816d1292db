// Operator rights: the automatic operator log-in from the stored passwords, the operator
// test, and settling a name clash with another of our own connections.
#include <set>
#include <string>

#include "core/Pref.h"
#include "platform/base/String.h"
#include "room/session/SessionHooks.h"
#include "room/TheRoom.h"
#include "room/session/TheRoomLogonTarget.h"

// Tries the stored operator passwords, tells whether the user holds operator rights, and renames
// the user when another of our own tabs uses the same name. The operator attempt either judges the
// need at the call or takes the earlier decision in autoOpWanted; alreadyAutoOp is set in both
// cases.
void TheRoom::RunAutoOperatorOnce(bool decideNow) {
  const bool wanted = decideNow ? (currentUserStatus & 1) == 0 && !AlreadyConnected() : autoOpWanted;
  if (wanted) {
    TheRoomLogonTarget target(*this);
    Pref::AutoOperator(target);
  }
  SessionHooks::Get<SessionHooks::Tabs>().SetAuthoringButtonEnabled(isOperator());
  alreadyAutoOp = true;
}

bool TheRoom::isOperator() {
  return SessionHooks::Get<SessionHooks::Tabs>().OperatorChecked() && (serverflags & 0x40) != 0 &&
         (currentUserStatus & 1) != 0;
}

void TheRoom::AutoResolveSelfNickConflict() {
  const auto self = currentUser;
  if (!self || self->name.empty()) return;
  const std::string own = fw::String::Lowercase(self->name);
  std::set<std::string> taken;
  bool clash = false;
  for (const auto& other : user) {
    if (!other || other->userid == currentUserId) continue;
    const std::string name = fw::String::Lowercase(other->name);
    taken.insert(name);
    // Only a namesake on our own tabs starts a rename, but the names of all others are gathered,
    // so the new one avoids them.
    if (name == own && IsMyOwnActiveConnection(other->userid)) clash = true;
  }
  if (!clash) return;
  std::string candidate = self->name + "1";
  // With "ann1" taken, "Ann" becomes "Ann11"; the cap ends the search even if the name is still
  // taken.
  for (int added = 0; taken.count(fw::String::Lowercase(candidate)) != 0 && added < 20; ++added) candidate += "1";
  sendUserName(candidate, false);
}
