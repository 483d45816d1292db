#pragma once
// A real TheRoom (no socket) with the script host installed as the program installs it,
// spots whose scripts are parsed from text, the error window's lines and the room's sends
// recorded, and the alarm clock in the test's hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnModule.h"
#include "host/ScriptHostInstall.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"
#include "script/engine/ZirnAlarm.h"

namespace kc_test {

inline std::string Hex6(fw::Color c) {
  char b[8];
  std::snprintf(b, sizeof b, "%06X", c.ToInteger() & 0xFFFFFF);
  return b;
}

struct HostRecorder : HostHooks {
  std::vector<std::string> lines;  // "RRGGBB|text"
  bool show = true;
  bool ShowScriptErrors() override { return show; }
  void ScriptErrorLine(std::string_view text, fw::Color c) override { lines.push_back(Hex6(c) + "|" + std::string(text)); }
};

class HostRoom : public TheRoom {
public:
  std::vector<std::string> sent;
  void sendTalk(int64_t, const std::string& t) override { sent.push_back("talk " + t); }
  void sendWhisper(int64_t, int64_t to, const std::string& t) override {
    sent.push_back("whisper " + std::to_string(to) + " " + t);
  }
};

inline int64_t& FakeTicks() {
  static int64_t t = 1000;
  return t;
}

class HostTest : public ::testing::Test {
protected:
  std::shared_ptr<HostRecorder> hooks = std::make_shared<HostRecorder>();
  std::unique_ptr<HostRoom> room;

  void SetUp() override {
    Pref::ResetToInitialValues();
    RoomModelHooks::Current() = RoomModelHooks();
    ChatHooks::Install(nullptr);
    HostHooks::Install(hooks);
    InstallScriptHost();
    KeldarController::ResetErrorFold();
    KeldarZirnModule::zirnHttpHeaders = nullptr;
    KeldarZirnModule::unhandledContents = {};
    FakeTicks() = 1000;
    ZirnAlarmTimer::ticksNow = [] { return FakeTicks(); };
    room = std::make_unique<HostRoom>();
    room->serverflags = 2;  // the server allows the user's script
  }
  void TearDown() override {
    room.reset();
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    ZirnAlarmTimer::ticksNow = &fw::Ticks;
    KeldarController::ResetErrorFold();
    KeldarZirnModule::zirnHttpHeaders = nullptr;
    KeldarZirnModule::unhandledContents = {};
  }

  KeldarController& kc() { return KeldarController::Of(*room); }
  std::shared_ptr<DoorInfo> addSpot(int64_t id, const std::string& script, bool roomGenerated = true) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->script = script;
    d->roomGenerated = roomGenerated;
    d->parentroom = room.get();
    room->door.push_back(d);
    return d;
  }
  void userScript(const std::string& script) { hooks->SetCyborgZirn(kc().parseCYBORG(script)); }
  void cachedScript(const std::string& script) {
    kc().CachedZirnEvents = kc().scriptManager->parseEventHandlers(script);
  }
  // Moves the alarm clock on and fires what is due, as the manager's timer does.
  void advance(int64_t ticks) {
    FakeTicks() += ticks;
    if (kc().scriptManager && kc().scriptManager->alarmExecuter) kc().scriptManager->alarmExecuter->Event_Action();
  }
  // The lines joined by "|".
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& s : lines) out += (out.empty() ? "" : "|") + s;
    return out;
  }
  // Runs the text as the user's script from a fresh start: what the room sent, in order.
  std::string runScript(const std::string& script) {
    room->sent.clear();
    hooks->lines.clear();
    kc().executeScript(script, false);
    return Joined(room->sent);
  }
  // The error window's text of the last run, one line each, without colours.
  std::string errorText() const {
    std::string out;
    for (const auto& l : hooks->lines) out += l.substr(7) + "\n";
    return out;
  }
  std::vector<std::string> headers() const {
    std::vector<std::string> out;
    for (const auto& l : hooks->lines)
      if (l.rfind("FF0000|", 0) == 0) out.push_back(l.substr(7));
    return out;
  }
};

}  // namespace kc_test
