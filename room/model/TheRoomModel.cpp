/*
 * Sets up and tears down the room model and supplies its clock, settings and script events. Each
 * of these three asks the installed hooks first. Without a hook, the clock falls back to the
 * platform's and the settings to the stored preferences and globals, while a script event goes
 * nowhere.
 */
#include "core/Globals.h"
#include "core/Pref.h"
#include "room/model/TheRoomModel.h"

#include "platform/draw/Graphics.h"

TheRoomModel::TheRoomModel() {
  // The period is read once here, so a later change of the setting does not reach this timer by
  // itself.
  PropRequester.SetPeriod(Settings().proprequestdelay);
  PropRequester.Action = [this](fw::Timer&) { PropRequestTick(); };
}

// Occupants and spots are shared and can outlive the room, so their back pointers are cleared. The
// timers stop first, as their actions hold this.
TheRoomModel::~TheRoomModel() {
  *mAlive = false;
  StopModelTimers();
  for (auto& u : user) u->parentroom = nullptr;
  for (auto& d : door) d->parentroom = nullptr;
}

void TheRoomModel::StopModelTimers() {
  mDragFallbackCall.Cancel();
  PropRequester.SetRunMode(fw::Timer::Mode::Off);
  // Made on first use, so either of these two may still be null.
  if (mGlideTimer) mGlideTimer->SetRunMode(fw::Timer::Mode::Off);
  if (mPropKeepAlive) mPropKeepAlive->SetRunMode(fw::Timer::Mode::Off);
  for (auto& u : user) u->SetRunMode(fw::Timer::Mode::Off);
}

void TheRoomModel::triggerEvents(const std::string& event) {
  if (auto& h = RoomModelHooks::Current().triggerEvents) h(*this, event);
}

double TheRoomModel::Now() const {
  auto& clock = RoomModelHooks::Current().Microseconds;
  return clock ? clock() : fw::Microseconds();
}

RoomModelSettings RoomModelSettings::FromPref() {
  RoomModelSettings s;
  // A store that never chose a name-tag font keeps the model's own.
  if (!Pref::nametagfontmenu.empty()) s.nametagfontmenu = Pref::nametagfontmenu;
  // A stored size of 0 or less leaves the default.
  if (Pref::nametagfontsize > 0) s.nametagfontsize = Pref::nametagfontsize;
  s.nametagboldbevel = Pref::nametagboldbevel;
  s.nametagbg = Pref::nametagbg;
  s.nametagbgcolor = Pref::nametagbgcolor;
  s.nametagcustomcolor = Pref::nametagcustomcolor;
  s.nametagtextcolor = Pref::nametagtextcolor;
  s.bubblecolors = Globals::bubblecolors;
  s.animation = Pref::animation;
  s.enterleave = Pref::enterleave;
  s.currentDecorationID = Pref::currentDecorationID;
  s.proprequestdelay = Pref::proprequestdelay;
  s.glideNetMoves = Globals::glideNetMoves;
  s.discordActivityEnabled = Pref::discordActivityEnabled;
  s.discordShowKeldar = Pref::discordShowKeldar;
  s.discordShowRoomUsers = Pref::discordShowRoomUsers;
  s.discordShowServerUsers = Pref::discordShowServerUsers;
  return s;
}

RoomModelSettings TheRoomModel::Settings() const {
  auto& s = RoomModelHooks::Current().Settings;
  return s ? s() : RoomModelSettings::FromPref();
}

fw::Graphics& TheRoomModel::MeasuringSurface() {
  static auto pic = fw::Picture::New(1, 1);
  return *pic->Graphics();
}
