// The context menus of the room: another user's, a loose prop's and the own avatar's.
// Each is built afresh, popped up at the pointer and recognised by the chosen caption
// (or tag). The pop-up runs a nested loop, so the room is held meanwhile and what it
// holds (the user, the loose prop) is found again by id afterwards.
#include <any>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/MemoryBlock.h"
#include "platform/gui/MenuItem.h"
#include "props/decorations/DecorationManager.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"

using namespace RoomInput;

namespace {
// An entry of our own has no handler to be found by name, so it is enabled by hand; a
// main-menu command keeps its name and is enabled as the main menu's entry is.
std::shared_ptr<fw::MenuItem> item(const std::string& caption, const std::string& name = "") {
  auto m = fw::MenuItem::Create(name, caption);
  if (name.empty()) m->SetAutoEnable(false);
  return m;
}
std::shared_ptr<fw::MenuItem> separator() { return fw::MenuItem::Create("", "-"); }
bool startsWith(const std::string& s, const std::string& p) { return !p.empty() && s.compare(0, p.size(), p) == 0; }

const char* const kCommands[6][2] = {{"`mute", "`unmute"},   {"`hidefrom", "`unhidefrom"}, {"`gag", "`ungag"},
                                     {"`propgag", "`unpropgag"}, {"`pin", "`unpin"},         {"`kill", nullptr}};
}  // namespace

void TheRoom::MENUopenuser(int64_t userId, const std::string& userName) {
  auto& h = Hooks();
  const bool op = View().operatorOn;
  auto root = fw::MenuItem::Create("");
  const bool group = multiWhisperOn && HasWhisperTargets();
  // A user's name is shown as it is: an "&" in it marks no key.
  const std::string shownName = fw::MenuItem::LiteralCaption(userName);
  std::string whisperCaption = Strings::whisperto() + " " + shownName;
  if (group && IsWhisperTarget(userId)) whisperCaption = Strings::removefromgrouppm() + " " + shownName;
  else if (group) whisperCaption = Strings::addtomultiwhisper() + " " + shownName;
  auto whisper = item(whisperCaption);
  whisper->SetChecked(IsWhisperTarget(userId));
  root->Append(whisper);
  root->Append(separator());
  if (auto u = getUser(userId)) {
    auto mute = item(Strings::propmute());
    mute->SetChecked(u->propmuted);
    root->Append(mute);
    root->Append(separator());
  }
  if (mRejPrivReady && userId != currentUserId) {
    if (auto sub = RejPrivMenu(userId)) {
      // Its entries are told by their tags, not by handlers of their names.
      for (int64_t i = 0; i < sub->Count(); ++i) sub->ItemAt(i)->SetAutoEnable(false);
      root->Append(sub);
      root->Append(separator());
    }
  }
  root->Append(item(Strings::offeravatar()));
  root->Append(item(Strings::acceptavatar()));
  if (Pref::currentDecorationID > 0) root->Append(item(Strings::offerdecoration()));
  root->Append(separator());
  if (op) {
    root->Append(item(Strings::getuserdetails()));
    root->Append(item("`list -o -k"));
    root->Append(item("`list -o -p"));
    root->Append(separator());
  }
  auto other = item(Strings::othercommands());
  const int groups = op ? 6 : 2;
  for (int g = 0; g < groups; ++g) {
    if (g > 0) other->Append(separator());
    for (const char* c : kCommands[g])
      if (c) other->Append(item(c));
  }
  root->Append(other);

  Globals::DebugLogCat(7, "[USERMENU] popup items=" + std::to_string(root->Count()) + " uid=" + std::to_string(userId),
                       fw::Color::RGB(0, 255, 0));
  const auto keep = h.Hold(*this);
  auto chosen = root->PopUp();
  Globals::DebugLogCat(7, "[USERMENU] popup closed, picked=" + (chosen ? chosen->Caption() : std::string("(nothing)")),
                       fw::Color::RGB(0, 255, 0));
  if (!chosen || mDestroyed) return;
  const std::string c = chosen->Caption();
  auto u = getUser(userId);
  std::string tag;
  if (auto* t = std::any_cast<std::string>(&chosen->Tag())) tag = *t;
  if (startsWith(tag, "rejpriv|")) {
    RejPrivSend(userId, tag.substr(8));
  } else if (c == Strings::propmute()) {
    if (u) {
      u->propmuted = !u->propmuted;
      h.UpdateEnvironment();
    }
  } else if (c == Strings::getuserdetails()) {
    h.RequestUserDetails(*this, userId, userName);
  } else if (startsWith(c, Strings::whisperto()) || startsWith(c, Strings::addtomultiwhisper()) ||
             startsWith(c, Strings::removefromgrouppm())) {
    AddWhisperUser(userId, userName);
  } else if (c == Strings::offeravatar()) {
    sendWhisper(currentUserId, userId, "`offer");
  } else if (c == Strings::offerdecoration()) {
    if (lastDecoID > 0 && currentUserId != 0 && userId != 0 && userId != currentUserId) {
      fw::MemoryBlock target(4);
      target.SetLittleEndian(servertype);
      target.SetInt32Value(0, int32_t(userId));
      sendBlow(0, false, currentUserId, target.ToString(), 0x6F666665 /* "offe" */, std::to_string(lastDecoID));
      std::string line = Strings::decoOfferSent();
      for (size_t at; (at = line.find("%1")) != std::string::npos;) line.replace(at, 2, "1");
      logmsg(line, fw::Color::RGB(0, 0xCC, 0));
    }
  } else if (c == Strings::acceptavatar()) {
    sendXtlk("`accept", currentUserId);
  } else if (startsWith(c, "`")) {
    sendWhisper(currentUserId, userId, c);
    if (c == "`mute" && u) BUBBLEpopUserBubbles(*u);
  }
}

void TheRoom::MENUopenlooseprop(int64_t, int64_t, int64_t propIndex) {
  auto& h = Hooks();
  auto root = fw::MenuItem::Create("");
  root->Append(item(Strings::copyprop()));
  root->Append(item(Strings::takeprop()));
  root->Append(separator());
  root->Append(item(Strings::copyandwear()));
  root->Append(item(Strings::takeandwear()));
  root->Append(separator());
  root->Append(item(Strings::deleteprop()));
  const auto keep = h.Hold(*this);
  auto chosen = root->PopUp();
  if (!chosen || mDestroyed) return;
  // The list may have changed while the menu was open.
  if (propIndex < 1 || propIndex >= int64_t(loosepropsid.size()) || propIndex >= int64_t(loosepropscrc.size())) return;
  const int64_t b = PropM::FindBagProp(loosepropsid[size_t(propIndex)], loosepropscrc[size_t(propIndex)]);
  auto& bag = PropM::Bag();
  if (b < 0 || b >= bag.RecordCount()) return;
  // What is kept or worn is the bag's own entry.
  const int64_t id = bag.RecordID(b);
  const uint32_t crc = bag.RecordCRC(b);
  const std::string c = chosen->Caption();
  bool keepIt = true;
  if (c == Strings::takeprop()) {
    sendPropDelete(propIndex - 1);
  } else if (c == Strings::copyandwear()) {
    h.DONPROP(*this, id);
  } else if (c == Strings::takeandwear()) {
    sendPropDelete(propIndex - 1);
    h.DONPROP(*this, id);
  } else if (c == Strings::deleteprop()) {
    sendPropDelete(propIndex - 1);
    keepIt = false;
  }
  if (keepIt && h.PropBagSaveFav(id, crc)) h.updatepropwindow();
}

void TheRoom::MENUopenself() {
  auto& h = Hooks();
  auto root = fw::MenuItem::Create("");
  root->Append(item(Strings::whispertoself()));
  if (currentUser && View().operatorOn)
    root->Append(item(Strings::getmyowninfo()));
  root->Append(separator());
  root->Append(item(Strings::acceptavatar()));
  // Main-menu commands come as items of the same name, caption and tick, so the choice
  // reaches the same handlers (an item cannot sit in two menus).
  auto command = [&](const std::string& name) {
    if (!h.MenuExists(name)) return;
    auto copy = item(h.MenuCaption(name), name);
    copy->SetChecked(h.MenuChecked(name));
    root->Append(copy);
  };
  command("FileSaveAvatartoBag");
  root->Append(item(Strings::showcurrentavatar(), "ViewShowCurrentAvatar"));
  auto lock = item(Strings::lockavatar());
  lock->SetChecked(Pref::lockavatar);
  root->Append(lock);
  root->Append(separator());
  command("WindowSmiley");
  command("WindowAvatarMacros");
  command("OptionsPropWindow");
  root->Append(separator());
  command("ViewShowNames");
  command("AvatarsChangeAvatarName");
  if (lastDecoID > 0) {
    // Only a decoration the store holds in memory alone has something to save.
    auto deco = DecorationManager::GetByID(lastDecoID);
    if (deco && !deco->hasDiskFile) root->Append(item(Strings::savedecoration()));
  }
  if (lastDecoID > 0) root->Append(item(Strings::removedecoration()));

  const auto keep = h.Hold(*this);
  auto chosen = root->PopUp();
  if (!chosen || mDestroyed) return;
  const std::string c = chosen->Caption();
  // A named item is a main-menu command: the pop-up has handed it to its handler already.
  if (!chosen->Name().empty()) return;
  if (c == Strings::whispertoself()) {
    if (currentUser) AddWhisperUser(currentUserId, currentUser->name);
  } else if (c == Strings::getmyowninfo()) {
    if (currentUser) h.RequestUserDetails(*this, currentUserId, currentUser->name);
  } else if (c == Strings::acceptavatar()) {
    sendXtlk("`accept", currentUserId);
  } else if (c == Strings::lockavatar()) {
    Pref::lockavatar = !Pref::lockavatar;
  } else if (c == Strings::removedecoration()) {
    if (Pref::currentDecorationID > 0) {
      logmsg("Decoration cleared", fw::Color::RGB(204, 0, 0));
      DecoWear(0);
    }
  } else if (c == Strings::savedecoration()) {
    if (DecorationManager::SaveCurrentlyWornToDisk()) logmsg("Decoration saved.", fw::Color::RGB(0, 204, 0));
    else logmsg("Could not save decoration (no image data cached yet).", fw::Color::RGB(204, 0, 0));
  }
}
