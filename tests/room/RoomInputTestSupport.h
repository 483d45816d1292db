#pragma once
// A logged-on session on a scripted loopback server with recorder room input hooks, a
// fake clock and recorded script events: what the room input tests share.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MenuItem.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "room/input/RoomInputHooks.h"
#include "room/model/RoomViewState.h"
#include "tests/room/TheRoomFixture.h"
#include "wire/KeldarCrypt.h"

namespace kc_test {

struct InputRecorder : RoomInputHooks {
  bool blegging = false;
  std::vector<int64_t> points;
  std::set<std::string> present { "FileSaveAvatartoBag", "WindowSmiley", "WindowAvatarMacros",
                                   "OptionsPropWindow", "ViewShowNames", "AvatarsChangeAvatarName" };
  std::map<std::string, std::string> captions;
  bool contextual = false;
  int beeps = 0;
  std::vector<int64_t> connects;
  std::vector<std::string> statuses;
  std::string chatField;
  std::vector<Cursor> cursors;
  std::vector<std::vector<int64_t>> strokes;
  std::vector<PropDragRecord> drags;
  bool pickerArmed = false;
  std::optional<std::pair<int64_t, int64_t>> pointer;  // where the window reads the pointer
  std::vector<int64_t> worn, filed;

  bool Blegging() override { return blegging; }
  void SetBlegging(bool on) override { blegging = on; }
  std::vector<int64_t>& paintpoints() override { return points; }
  bool MenuExists(const std::string& n) override { return present.count(n) > 0; }
  std::string MenuCaption(const std::string& n) override { return captions.count(n) ? captions[n] : n; }
  void SetMenuCaption(const std::string& n, const std::string& c) override { captions[n] = c; }
  bool IsContextualClick() override { return contextual; }
  void Beep() override { ++beeps; }
  void ShowConnect(int64_t id) override { connects.push_back(id); }
  void SetStatus(const std::string& t, bool) override { statuses.push_back(t); }
  void SetChatField(const std::string& t) override { chatField = t; }
  void SetCursor(Cursor c) override { cursors.push_back(c); }
  bool PickerArmed() override { return pickerArmed; }
  bool RoomPointer(int64_t& x, int64_t& y) override {
    if (!pointer) return false;
    std::tie(x, y) = *pointer;
    return true;
  }
  std::optional<uint32_t> picked;
  void TakePickedColor(fw::Color c) override { picked = uint32_t(c.ToInteger() & 0xFFFFFF); }
  std::vector<bool> filledStrokes;
  void DrawNthLine(TheRoom&, bool filled, bool, fw::Color, int64_t, const std::vector<int64_t>& p) override {
    strokes.push_back(p);
    filledStrokes.push_back(filled);
  }
  void StartPropDrag(const PropDragRecord& r, int64_t, int64_t, int64_t, int64_t,
                     const std::shared_ptr<fw::Picture>&) override {
    drags.push_back(r);
  }
  bool PropBagSaveFav(int64_t id, uint32_t) override {
    filed.push_back(id);
    return true;
  }
  void DONPROP(TheRoom&, int64_t id) override { worn.push_back(id); }
  int environmentUpdates = 0;
  void UpdateEnvironment() override { ++environmentUpdates; }
};

// One message the session sent: its type, reference and body.
struct Sent {
  std::string type;
  int32_t ref = 0;
  std::string body;
  int64_t s16(size_t at) const {
    return at + 2 <= body.size() ? int16_t(uint16_t(uint8_t(body[at])) << 8 | uint8_t(body[at + 1])) : -99999;
  }
  int64_t s32(size_t at) const {
    if (at + 4 > body.size()) return -99999;
    return int32_t(uint32_t(uint8_t(body[at])) << 24 | uint32_t(uint8_t(body[at + 1])) << 16 |
                   uint32_t(uint8_t(body[at + 2])) << 8 | uint8_t(body[at + 3]));
  }
  // The text of a whisper ('xwis': target, length, enciphered text, a closing zero).
  std::string whisperText() const {
    if (body.size() < 7) return {};
    std::string t = KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(body.substr(6, body.size() - 7)));
    while (!t.empty() && t.back() == '\0') t.pop_back();
    return t;
  }
};

class RoomInputTest : public SessionTest {
protected:
  ScriptedServer server;
  std::shared_ptr<TheRoom> session = std::make_shared<TheRoom>();
  std::shared_ptr<InputRecorder> in = std::make_shared<InputRecorder>();
  double clock = 1e10;
  std::vector<std::string> events;  // "EVENT spot-id" and "EVENT who=<mouseoveruserid>"
  std::shared_ptr<UserInfo> visitor;
  // The modes and records the menu bar's items stand for, as room input reads them.
  RoomViewState& view = RoomViewState::Shared();

  void SetUp() override {
    // Each test's clock starts far from the last one's, so that the one double-click
    // detector of the program never pairs presses of two tests.
    static double start = 1e10;
    clock = start += 1e9;
    SessionTest::SetUp();
    RoomViewState::Shared() = RoomViewState {};
    RoomInputHooks::Install(in);
    auto& h = RoomModelHooks::Current();
    h.Microseconds = [this] { return clock; };
    h.triggerHotspotEvent = [this](TheRoomModel&, DoorInfo& d, const std::string& e) {
      events.push_back(e + " " + std::to_string(d.id));
      return false;
    };
    // A door's hint goes to the status line with the roll-over kind, its colour untouched.
    h.SetStatusHint = [this](TheRoomModel&, const std::string& t) { in->statuses.push_back(t); };
    h.triggerEvents = [this](TheRoomModel& m, const std::string& e) {
      events.push_back(e + " who=" + std::to_string(static_cast<TheRoom&>(m).mouseoveruserid));
    };
    resetGlobals();
    connect(*session, server, false);
    letInAs(*session, server, false, 12, "Me", {{31, "Visitor"}});
    visitor = session->getUser(31);
    ASSERT_TRUE(visitor && session->currentUser);
    visitor->x = 300;
    visitor->y = 200;
    session->currentUser->x = 100;
    session->currentUser->y = 100;
    session->ROOMINFOid = 1;
    mark = server.Received().size();
  }
  void TearDown() override {
    fw::MenuItem::PopUpTestHook = nullptr;
    session->Destroy();
    RoomInputHooks::Install(nullptr);
    RoomViewState::Shared() = RoomViewState {};
    RoomModelHooks::Current() = RoomModelHooks();
    Globals::AsyncKeyDown = nullptr;
    resetGlobals();
    PropM::ResetPropCache();
    PropM::SetPropBag(nullptr);
    SessionTest::TearDown();
  }
  static void resetGlobals() {
    Globals::lastSpotDragX = Globals::lastSpotDragY = 0;
    Globals::lastSpotDragTime = Globals::lastDragSetposTime = Globals::lastDragLocalTime = 0;
    Globals::lastSpotMoveX = Globals::lastSpotMoveY = 0;
    Globals::lastSpotMoveTime = 0;
    Globals::lastSpotMoveDoorID = -1;
    Globals::DragGrabSet = false;
  }

  // Every whole message sent since the mark. When asked for a type, waits (generously: the
  // server's thread reads some time after the send) until count whole messages of it are in;
  // otherwise gives the socket a moment, for checks that something was not sent.
  std::vector<Sent> sent(const std::string& waitFor = "", size_t count = 1) {
    auto countOf = [&] {
      size_t n = 0;
      for (auto& s : parsed()) n += s.type == waitFor;
      return n;
    };
    if (!waitFor.empty())
      RunLoopUntil([&] { return countOf() >= count; }, 20000);
    else
      RunLoopUntil([] { return false; }, 50);
    return parsed();
  }
  std::vector<Sent> parsed() const {
    std::vector<Sent> out;
    const std::string all = server.Received();
    size_t at = mark;
    while (at + 12 <= all.size()) {
      Sent s;
      s.type = all.substr(at, 4);
      auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(all[o])) << 24 | uint32_t(uint8_t(all[o + 1])) << 16 | uint32_t(uint8_t(all[o + 2])) << 8 |
               uint8_t(all[o + 3]);
      };
      const size_t len = u32(at + 4);
      s.ref = int32_t(u32(at + 8));
      if (at + 12 + len > all.size()) break;
      s.body = all.substr(at + 12, len);
      if (s.type != "pong" && s.type != "ping") out.push_back(s);
      at += 12 + len;
    }
    return out;
  }
  std::vector<Sent> sentOf(const std::string& type, size_t count = 1) {
    std::vector<Sent> out;
    for (auto& s : sent(type, count))
      if (s.type == type) out.push_back(s);
    return out;
  }
  std::vector<Sent> nothingOf(const std::string& type) {
    std::vector<Sent> out;
    for (auto& s : sent())
      if (s.type == type) out.push_back(s);
    return out;
  }

  // A spot with a square outline of half-size r around its anchor.
  std::shared_ptr<DoorInfo> addSpot(int64_t id, int64_t x, int64_t y, int64_t r, int64_t type = 0, int64_t dest = 0,
                                    uint8_t layer = 0) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->x = x;
    d->y = y;
    d->type = type;
    d->dest = dest;
    d->drawlayer = layer;
    d->Points = {0, -r, -r, r, -r, r, r, -r, r};
    d->parentroom = session.get();
    d->doorPrep();
    session->door.push_back(d);
    return d;
  }
  // A cached prop whose picture is opaque but for its top-left corner.
  static std::shared_ptr<PropInfo> cachedProp(int64_t id, uint32_t crc, int64_t w = 40, int64_t h = 40) {
    auto p = std::make_shared<PropInfo>();
    p->ID = id;
    p->CRC = crc;
    p->PROP = fw::Picture::New(w, h, 32);
    uint32_t* px = p->PROP->PixelsForOverwrite();
    for (int64_t i = 0; i < w * h; ++i) px[i] = 0xFF204080u;
    px[0] = 0x00000000u;
    PropM::prop.insert(PropM::prop.begin(), p);
    return p;
  }
  void looseProps(int64_t count, int64_t id, uint32_t crc) {
    for (int64_t i = 0; i < count; ++i) {
      session->loosepropsid.push_back(id);
      session->loosepropscrc.push_back(crc);
      session->loosepropsx.push_back(400);
      session->loosepropsy.push_back(300);
    }
  }
  // Answers the next pop-up with the item of that caption (top level or one level down);
  // the menu's captions land in shown.
  void answerPopUp(const std::string& caption, std::vector<std::string>* shown = nullptr,
                   std::vector<std::string>* sub = nullptr) {
    fw::MenuItem::PopUpTestHook = [caption, shown, sub](fw::MenuItem& m) -> std::shared_ptr<fw::MenuItem> {
      std::shared_ptr<fw::MenuItem> pick;
      for (int64_t i = 0; i < m.Count(); ++i) {
        auto it = m.ItemAt(i);
        if (shown) shown->push_back(it->Caption());
        if (it->Caption() == caption) pick = it;
        for (int64_t j = 0; j < it->Count(); ++j) {
          if (sub && it->Caption() == Strings::othercommands()) sub->push_back(it->ItemAt(j)->Caption());
          if (it->ItemAt(j)->Caption() == caption) pick = it->ItemAt(j);
        }
      }
      return pick;
    };
  }
  size_t mark = 0;
};

}  // namespace kc_test
