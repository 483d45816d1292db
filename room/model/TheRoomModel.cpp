#include "room/model/TheRoomModel.h"

#include "platform/draw/Graphics.h"

TheRoomModel::TheRoomModel() {
  PropRequester.SetPeriod(Settings().proprequestdelay);
  PropRequester.Action = [this](fw::Timer&) { PropRequestTick(); };
}

TheRoomModel::~TheRoomModel() {
  *mAlive = false;
  StopModelTimers();
  for (auto& u : user) u->parentroom = nullptr;
  for (auto& d : door) d->parentroom = nullptr;
}

void TheRoomModel::StopModelTimers() {
  mDragFallbackCall.Cancel();
  PropRequester.SetRunMode(fw::Timer::Mode::Off);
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

RoomModelSettings TheRoomModel::Settings() const {
  auto& s = RoomModelHooks::Current().Settings;
  return s ? s() : RoomModelSettings();
}

fw::Graphics& TheRoomModel::MeasuringSurface() {
  static auto pic = fw::Picture::New(1, 1);
  return *pic->Graphics();
}
