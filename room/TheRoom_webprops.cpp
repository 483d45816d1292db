// The room's side of the web prop service: its batch timer, registrations, and what a
// refusal of the service does to the avatar and the chat.
#include "core/Pref.h"
#include "props/GETprops.h"
#include "props/decorations/DecorationGetter.h"
#include "room/TheRoom.h"

void TheRoom::webAddToRequest(int64_t propId, int64_t delayMs) {
  if (mDestroyed) return;
  if (!PWSrt) PWSrt = std::make_unique<PWSrequestTimer>(mWebLink);
  PWSrt->addtorequest(propId, delayMs);
}

void TheRoom::webRegister(const std::vector<int64_t>& waiting) {
  if (mDestroyed) return;
  WebProps::Register(mWebLink, waiting);
}

void TheRoom::WebRemoveWornProp(int64_t id) {
  // What the avatar wears now, as a script's REMOVEPROP takes it off: the kept-alive list can
  // still hold a room's earlier outfit.
  if (currentUser) currentUser->RemoveProp(id);
}

void TheRoom::WebChatLine(const std::string& text) { CHAT(nullptr, text, false, true); }
std::string TheRoom::WebUserKey() const { return Pref::UserKey; }

void TheRoom::StopWebProps() {
  // Sockets still in flight find no room from here on.
  if (mWebLink) mWebLink->room = nullptr;
  if (PWSrt) {
    PWSrt->parentroom.reset();
    PWSrt->SetRunMode(fw::Timer::Mode::Off);
  }
  if (UploadProp) UploadProp->Shutdown();
  if (mDecoLink) mDecoLink->room = nullptr;
  if (DG) DG->Shutdown();
}
