/*
 * Moves the user between rooms and keeps the view's surroundings in step: toolbar buttons, tab
 * caption, title and Discord presence. Those surroundings are reached through RoomModelHooks, and
 * a hook that is not set just drops its effect. The title and the presence follow the shown room
 * only, so a room in the background leaves them alone.
 */
#include "core/Strings.h"
#include "room/model/TheRoomModel.h"

void TheRoomModel::gotoroom(int64_t roomId, bool direct) {
  auto& h = RoomModelHooks::Current();
  if (direct) {
    netNavStart();
    netSendRoomNav(roomId);
    return;
  }
  // Only this path tests and marks navInProgress; a direct call sends its room change whatever is
  // under way.
  if (roomId == ROOMINFOid || navInProgress) return;
  // Marked before the LEAVE handlers: one of them asking for another room would otherwise
  // leave again from inside, each level sending its own room change.
  navInProgress = true;
  if (h.triggerHotspotEvents) h.triggerHotspotEvents(*this, "LEAVE");
  if (h.triggerCyborgEvent) h.triggerCyborgEvent(*this, "LEAVE");
  if (h.TranslatorResetFailureCounter) h.TranslatorResetFailureCounter();
  netNavStart();
  netSendRoomNav(roomId);
}

void TheRoomModel::backforthbuttonenabler() {
  auto& enable = RoomModelHooks::Current().ToolbarButtonEnabled;
  if (!enable) return;
  // Back needs an index of at least 2: at 1 the test is 0 > 0 and the button is off.
  enable(Strings::goback(), RoomHistoryINDEX - 1 > 0);
  // The size is made signed before 1 is taken off, so an empty history gives -1 and not a huge
  // number. With four entries, index 2 can go forward and index 3 cannot.
  enable(Strings::goforward(), RoomHistoryINDEX + 1 <= int64_t(RoomHistory.size()) - 1);
}

void TheRoomModel::UpdateRoomTitles() {
  auto& h = RoomModelHooks::Current();
  if (h.SetTabCaption) h.SetTabCaption(*this, servername);
  if (h.IsShownRoom && h.IsShownRoom(*this) && h.UpdateTitle) h.UpdateTitle();
}

std::pair<std::string, std::string> TheRoomModel::DiscordPresence() const {
  const RoomModelSettings s = Settings();
  std::string details, state;
  if (s.discordShowKeldar && !servername.empty()) {
    details = Strings::Fill(Strings::discordInKeldar(), { servername });
    std::vector<std::string> parts;
    if (s.discordShowRoomUsers) parts.push_back(Strings::Fill(Strings::discordSharingRoom(), { std::to_string(user.size()) }));
    if (s.discordShowServerUsers)
      parts.push_back(Strings::Fill(Strings::discordTotalKeldar(), { std::to_string(serverusercount) }));
    for (size_t i = 0; i < parts.size(); ++i) state += (i ? " / " : "") + parts[i];
  }
  return {details, state};
}

void TheRoomModel::UpdateDiscordPresence() {
  auto& h = RoomModelHooks::Current();
  if (!h.IsShownRoom || !h.IsShownRoom(*this)) return;
  RoomModelSettings s = Settings();
  if (!s.discordActivityEnabled) {
    if (h.DiscordIsConnected && h.DiscordIsConnected() && h.DiscordDisconnect) h.DiscordDisconnect();
    return;
  }
  const auto [details, state] = DiscordPresence();
  if (h.DiscordSetActivity) h.DiscordSetActivity(details, state);
}
