// The prop and avatar commands in a real room with the script host installed: what each
// sends, what it changes and what scripts read back, with the room's sends recorded.
#include "tests/host/HostTestSupport.h"

#include <algorithm>
#include <sstream>

#include "graphics/MyPicture.h"
#include "props/decorations/DecorationManager.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/support/HttpTestServer.h"
#include "props/PropAnimHolds.h"
#include "props/PropBag.h"
#include "props/PropBagStore.h"
#include "tests/support/BagFiles.h"
#include "tests/support/TestEnv.h"
#include "props/PropCache.h"
#include "props/PropNameLoader.h"
#include "script/engine/ZirnManager.h"

using namespace kc_test;

namespace {

std::string Join(const std::vector<int64_t>& v) {
  std::string out;
  for (int64_t i : v) out += " " + std::to_string(i);
  return out;
}

// The room's sends, in order with what the scripts said.
class PropsRoom : public HostRoom {
public:
  std::vector<std::string> logged;
  void sendPropDress(const std::vector<int64_t>& ids) override { sent.push_back("usrP" + Join(ids)); }
  void sendPropDrop(int64_t x, int64_t y, int64_t id, uint32_t crc) override {
    sent.push_back("nPrp " + std::to_string(id) + " " + std::to_string(crc) + " " + std::to_string(x) + " " +
                   std::to_string(y));
  }
  void sendPropMove(int64_t x, int64_t y, int64_t i) override {
    sent.push_back("mPrp " + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void sendPropDelete(int64_t i) override { sent.push_back("dPrp " + std::to_string(i)); }
  void sendFace(int64_t f) override { sent.push_back("usrF " + std::to_string(f)); }
  void sendFaceColor(int64_t c) override { sent.push_back("usrC " + std::to_string(c)); }
  void sendBlow(int64_t, bool, int64_t, const std::string& to, int64_t tag, const std::string& text) override {
    sent.push_back("blow " + std::string(tag == 0x6465636F ? "deco " : "? ") + std::to_string(to.size() / 4) + " " + text);
  }
  void logmsg(const std::string& text, fw::Color) override { logged.push_back(text); }
};

std::shared_ptr<MyPicture> Frame() { return std::make_shared<MyPicture>(); }

class PropsTest : public HostTest {
protected:
  std::shared_ptr<MemoryPropBag> bag = std::make_shared<MemoryPropBag>();
  std::shared_ptr<UserInfo> me;

  void SetUp() override {
    HostTest::SetUp();
    room = std::make_unique<PropsRoom>();
    room->serverflags = 2;
    room->currentUserId = 5;
    me = std::make_shared<UserInfo>();
    me->userid = 5;
    me->x = me->y = 100;
    me->parentroom = room.get();
    room->user.push_back(me);
    room->currentUser = me;
    // The bag: 10 "hat", 20 "coat", 30 "hat" (the last of a name wins).
    bag->entries = {{10, 0xA, ""}, {20, 0xB, ""}, {30, 0xC, ""}};
    PropM::SetPropBag(bag);
    PropM::StopPropNameLoader();
    PropM::PBCachePropNames = {"hat", "coat", "hat"};
    PropM::ResetPropCache();
    PropM::ResetAnimHolds();
  }
  void TearDown() override {
    me->parentroom = nullptr;
    HostTest::TearDown();
    PropM::SetPropBag(nullptr);
    PropM::PBCachePropNames.clear();
    PropM::ResetPropCache();
    PropM::ResetAnimHolds();
  }
  PropsRoom& r() { return static_cast<PropsRoom&>(*room); }
  void wear(const std::vector<int64_t>& ids) {
    me->props.clear();
    for (int64_t id : ids) me->props.push_back(std::make_shared<PropInfo>(id));
  }
  std::string run(const std::string& script) { return runScript(script); }
  std::string errors() const { return errorText(); }
  void addLoose(int64_t id, int64_t x, int64_t y) { room->LOOSEpropADD(y, x, id, 0, true); }
  std::shared_ptr<PropInfo> cache(int64_t id, int frames, int64_t w = 44, int64_t h = 44) {
    auto p = std::make_shared<PropInfo>(id, 0, 0, 0, 0, fw::Picture::New(w, h));
    p->OffX = -20;
    p->OffY = -10;
    for (int i = 0; i < frames; ++i) p->webpFrames.push_back(Frame());
    PropM::prop.insert(PropM::prop.begin(), p);
    return p;
  }
};

}  // namespace

TEST_F(PropsTest, WornPropCommandsSendTheWholeListAndDressTheAvatar) {
  struct Case {
    std::vector<int64_t> worn;
    const char* script;
    const char* sent;
    std::vector<int64_t> after;
    const char* error;  // part of the report, "" for none
    bool namesOff;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8}, "99 DONPROP", "usrP 1 2 3 4 5 6 7 8 99", {1, 2, 3, 4, 5, 6, 7, 8, 99}, "", false},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "99 DONPROP", "", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "", false},
      {{1, 2}, "2 DONPROP", "usrP 1 2 2", {1, 2, 2}, "", false},
      {{}, "\"hat\" DONPROP", "usrP 30", {30}, "", false},
      {{}, "\"cap\" DONPROP", "", {}, "", false},
      {{}, "\"hat\" DONPROP", "", {}, "", true},
      {{}, "[1] DONPROP", "", {}, "Unsupported data type: ArrayToken", false},
      {{1, 2, 1}, "1 REMOVEPROP", "usrP 2 1", {2, 1}, "", false},
      {{1}, "5 REMOVEPROP", "", {1}, "", false},
      {{20, 1}, "\"coat\" REMOVEPROP", "usrP 1", {1}, "", false},
      {{1}, "[1] REMOVEPROP", "", {1}, "Unsupported data type\n", false},
      {{}, "DOFFPROP", "usrP", {}, "", false},
      {{1, 2, 3}, "DOFFPROP", "usrP 1 2", {1, 2}, "", false},
      {{}, "NAKED", "usrP", {}, "", false},
      {{1, 2}, "NAKED", "usrP", {}, "", false},
      {{}, "[1 2 3 4 5 6 7 8 9 10 11 12] SETPROPS", "usrP 1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "", false},
      {{1}, "[] SETPROPS", "usrP", {}, "", false},
      {{}, "[1 \"coat\" \"cap\"] SETPROPS", "usrP 1 20 0", {1, 20, 0}, "", false},
      {{}, "[\"coat\"] SETPROPS", "usrP 0", {0}, "", true},
      {{4},
       "[1 2 [3] 4] SETPROPS",
       "",
       {4},
       "Unsupported data type ArrayToken. Expected a StringToken (prop name) or an IntegerToken (prop id).",
       false},
      {{}, "[7 8] A DEF A SETPROPS", "usrP 7 8", {7, 8}, "", false},
      {{4}, "5 SETPROPS", "", {4}, "Expected ArrayToken element.  Got IntegerToken element instead.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Pref::disableZirnPropNames = c.namesOff;
    wear(c.worn);
    EXPECT_EQ(run(c.script), c.sent);
    EXPECT_EQ(me->toPropIds(), c.after);
    if (*c.error)
      EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
    else
      EXPECT_EQ(errors(), "");
  }
  // REMOVEPROP's text stops short of DONPROP's colon.
  wear({1});
  run("[1] REMOVEPROP");
  EXPECT_EQ(errors().find("Unsupported data type:"), std::string::npos);
}

TEST_F(PropsTest, WornPropQueriesAnswerForTheOwnAvatar) {
  struct Case {
    std::vector<int64_t> worn;
    const char* script;
    const char* said;
  } cases[] = {
      {{}, "TOPPROP SAY NBRUSERPROPS SAY", "talk 0|talk 0"},
      {{1, 2}, "TOPPROP SAY NBRUSERPROPS SAY", "talk 2|talk 2"},
      {{1, 30}, "30 HASPROP SAY 31 HASPROP SAY", "talk 1|talk 0"},
      {{1, 30}, "\"hat\" HASPROP SAY \"coat\" HASPROP SAY \"cap\" HASPROP SAY", "talk 1|talk 0|talk 0"},
      {{1, 30}, "\"30\" HASPROP SAY", "talk 0"},  // digits are a name
      {{1, 30}, "30 P DEF P HASPROP SAY", "talk 1"},
      {{1, 30}, "7 [30] HASPROP SAY", "talk 7"},  // nothing pushed for an array
      {{1, 2, 3}, "0 USERPROP SAY 2 USERPROP SAY 3 USERPROP SAY -1 USERPROP SAY", "talk 1|talk 3|talk 0|talk 0"},
      {{1, 2, 3}, "9223372036854775807 USERPROP SAY", "talk 0"},
      {{}, "0 USERPROP SAY", "talk 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    wear(c.worn);
    EXPECT_EQ(run(c.script), c.said);
    EXPECT_EQ(errors(), "");
  }
  Pref::disableZirnPropNames = true;
  EXPECT_EQ(run("\"hat\" HASPROP SAY"), "talk 0");
}

// A room's script looking prop names up in a loop, in a bag of 2,000 names: each lookup is
// charged the names it folds, so the step limit ends a loop that misses after a few hundred
// passes (uncharged, it ran its half million steps for twenty seconds); a name found at the
// last entry stays cheap.
TEST_F(PropsTest, NameLookupsInALoopAreChargedTheNamesTheyFold) {
  PropM::PBCachePropNames.clear();
  for (int i = 0; i < 2000; ++i) PropM::PBCachePropNames.push_back("a prop of the bag, number " + std::to_string(i));
  PropM::PBCachePropNames.push_back("hat");
  struct Case {
    const char* pass;
    int64_t atLeast, atMost;
  } cases[] = {
      {"\"none\" HASPROP", 1, 1000},
      {"\"none\" DONPROP 0", 1, 1000},
      {"[\"none\"] PROPISANIMATED", 1, 1000},
      {"\"none\" 1 2 ADDLOOSEPROP 0", 1, 1000},
      {"\"hat\" HASPROP", 20000, INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    room->door.clear();
    addSpot(5, std::string("ON ENTER { I GLOBAL 0 I = { ") + c.pass + " POP I ++ } { 1 } WHILE }");
    room->triggerEvents("ENTER");
    EXPECT_GT(kc().scriptManager->stepsOfLastRun, ZirnManager::kMaxSteps);
    EXPECT_EQ(errors(), "");
    const std::string said = run("I GLOBAL I ITOA SAY");
    ASSERT_EQ(said.rfind("talk ", 0), 0u) << said;
    const int64_t passes = std::stoll(said.substr(5));
    EXPECT_GE(passes, c.atLeast);
    EXPECT_LE(passes, c.atMost) << "passes " << passes;
  }
}

// A script naming a prop finds it in the bag on disk by the names loaded from it, never at
// another record's index: the names of a bag opened while names were off, and of the bag
// opened before it, stand for no record of this one. Names switched on while the program
// runs find what is loaded; a prop filed then is not taken for the bag's first one.
TEST_F(PropsTest, ANamedPropIsWornOnlyWhereTheBagHoldsThatName) {
  namespace bf = bagfiles;
  const fw::FolderItem saved = Globals::App.UserSupport;
  const bool namesWereOff = Pref::disableZirnPropNames;
  // Opens the bag of the folder; again: as the program opens it after a purge, else afresh.
  auto open = [](const std::string& folder, bool names, const std::vector<bf::Prop>& props, bool again = false) {
    const auto path = FreshFolder(folder);
    Globals::App.UserSupport = fw::FolderItem(path.string());
    bf::WriteBag(path / "PropBag.bundle", props, {});
    Pref::disableZirnPropNames = !names;
    if (again) {
      PropM::PropBagClose();
    } else {
      PropM::ResetBagStore();
      PropM::InstallDiskPropBag();
    }
    PropM::PropBagInitialize();
  };
  auto file = [](const std::string& name, int32_t id) {
    ASSERT_TRUE(PropM::Bag().PropBagWrite(bf::Record(bf::Prop(name, id, 1, 9, 9, 9)), id, 1, 1000));
  };
  const bf::Prop hat("hat", 10, 1, 200, 0, 0), coat("coat", 20, 1, 0, 200, 0);
  struct Case {
    const char* what;
    std::function<void()> before;
    const char* script;
    const char* sent;
  } cases[] = {
      {"names on when the bag opened", [&] { open("names-on", true, {hat, coat}); }, "\"coat\" DONPROP", "usrP 20"},
      {"names switched on after the bag opened, then a prop filed",
       [&] {
         open("names-later", false, {hat});
         Pref::disableZirnPropNames = false;  // what the preferences window's check box sets
         file("cap", 30);
       },
       "\"cap\" DONPROP", ""},
      {"the bag opened again while names were off",
       [&] {
         open("names-first", true, {hat, coat});
         ASSERT_EQ(PropM::FindPropName("coat"), 1);
         open("names-second", false, {bf::Prop("scarf", 40, 1, 0, 0, 200), bf::Prop("boot", 50, 1, 9, 0, 9)}, true);
         Pref::disableZirnPropNames = false;
       },
       "\"coat\" DONPROP", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    me->props.clear();
    c.before();
    EXPECT_EQ(run(c.script), c.sent);
    EXPECT_EQ(errors(), "");
  }
  PropM::PropBagClose();
  PropM::ResetBagStore();
  PropM::SetPropBag(bag);
  Pref::disableZirnPropNames = namesWereOff;
  Globals::App.UserSupport = saved;
}

TEST_F(PropsTest, WithoutAnOwnUserOnlyNakedAndSetpropsSend) {
  room->currentUser = nullptr;
  EXPECT_EQ(run("1 DONPROP DOFFPROP 1 REMOVEPROP TOPPROP SAY NBRUSERPROPS SAY 0 USERPROP SAY 1 HASPROP SAY"),
            "talk 0|talk 0|talk 0|talk 0");
  EXPECT_EQ(run("NAKED [3 4] SETPROPS 1 2 DROPPROP"), "usrP|usrP 3 4");
  EXPECT_EQ(run("3 SETCOLOR 3 SETFACE"), "");
}

TEST_F(PropsTest, LoosePropReadsAndRequests) {
  EXPECT_EQ(run("NBRLOOSEPROPS SAY 0 LOOSEPROP SAY 0 LOOSEPROPPOS SAY SAY SHOWLOOSEPROPS"), "talk 0|talk 0|talk 0|talk 0");
  EXPECT_TRUE(r().logged.empty());
  addLoose(10, 1, 2);
  addLoose(20, 3, -4);
  addLoose(10, 5, 6);
  struct Case {
    const char* script;
    const char* sent;
  } cases[] = {
      {"NBRLOOSEPROPS SAY -1 LOOSEPROP SAY 3 LOOSEPROP SAY 1 LOOSEPROP SAY", "talk 3|talk 0|talk 0|talk 20"},
      {"10 LOOSEPROPIDX SAY 20 LOOSEPROPIDX SAY 30 LOOSEPROPIDX SAY", "talk 0|talk 1|talk 0"},
      {"1 LOOSEPROPPOS SAY SAY 3 LOOSEPROPPOS SAY SAY", "talk -4|talk 3|talk 0|talk 0"},  // y on top
      {"5 6 -1 MOVELOOSEPROP 5 6 7 MOVELOOSEPROP", "mPrp 7 5 6"},
      {"-1 REMOVELOOSEPROP 0 REMOVELOOSEPROP 9 REMOVELOOSEPROP", "dPrp 0|dPrp 9"},
      {"CLEARLOOSEPROPS NBRLOOSEPROPS SAY", "dPrp -1|talk 3"},
      {"20 7 8 ADDLOOSEPROP 99 7 8 ADDLOOSEPROP \"hat\" 70000 8 ADDLOOSEPROP", "nPrp 20 11 7 8|nPrp 99 0 7 8|nPrp 30 12 70000 8"},
      {"\"cap\" 1 2 ADDLOOSEPROP 5 [1] 1 2 ADDLOOSEPROP SAY", "talk 5"},
      {"20 7 8 ADDLOOSEPROP NBRLOOSEPROPS SAY", "nPrp 20 11 7 8|talk 3"},  // the list waits for the server
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script), c.sent);
    EXPECT_EQ(errors(), "");
  }
  Pref::disableZirnPropNames = true;
  EXPECT_EQ(run("\"hat\" 1 2 ADDLOOSEPROP"), "");
  r().logged.clear();
  run("SHOWLOOSEPROPS");
  EXPECT_EQ(r().logged, (std::vector<std::string>{"10 5 6 ADDLOOSEPROP", "20 3 -4 ADDLOOSEPROP", "10 1 2 ADDLOOSEPROP"}));
  EXPECT_NE(run("1 \"x\" 2 ADDLOOSEPROP"), "");  // a text y is read as its number
  run("1 2 [3] ADDLOOSEPROP");
  EXPECT_NE(errors().find("Expected IntegerToken element.  Got ArrayToken element instead."), std::string::npos);
}

TEST_F(PropsTest, DroppingRunsPropdroppedFirstThenSendsAndTakesTheTopPropOff) {
  addSpot(1, "ON PROPDROPPED { \"dropped \" WHATPROP & SAY }");
  wear({1, 2, 3});
  EXPECT_EQ(run("4 5 DROPPROP"), "talk dropped 3|nPrp 3 0 4 5|usrP 1 2");
  EXPECT_EQ(me->toPropIds(), (std::vector<int64_t>{1, 2}));
  wear({});
  EXPECT_EQ(run("4 5 DROPPROP"), "usrP");
  EXPECT_EQ(run("20 7 8 ADDLOOSEPROP"), "talk dropped 20|nPrp 20 11 7 8");
  // The rest of the script goes on after the command, not inside the nested handler.
  wear({1});
  EXPECT_EQ(run("4 5 DROPPROP 1 2 0 MOVELOOSEPROP \"after\" SAY"), "talk dropped 1|nPrp 1 0 4 5|usrP|mPrp 0 1 2|talk after");
}

TEST_F(PropsTest, EachHandlerReadsItsOwnEventsSubjectThoughAnEarlierOneNests) {
  addSpot(1, "ON PROPDROPPED { \"A\" WHATPROP & SAY { 77 1 1 ADDLOOSEPROP } WHATPROP 20 == IF }");
  addSpot(2, "ON PROPDROPPED { \"B\" WHATPROP & SAY }");
  userScript("ON PROPDROPPED { \"U\" WHATPROP & SAY }");
  EXPECT_EQ(run("20 0 0 ADDLOOSEPROP"),
            "talk A20|talk A77|talk B77|talk U77|nPrp 77 0 1 1|talk B20|talk U20|nPrp 20 11 0 0");
}

TEST_F(PropsTest, AHandlerThatChangesColourAgainEndsAtTheCallDepthLimit) {
  addSpot(1, "ON COLORCHANGE { 1 SETCOLOR 2 SETCOLOR }");
  run("1 SETCOLOR");
  EXPECT_NE(errors().find("Max call stack depth"), std::string::npos) << errors();
  const size_t sends = std::count_if(room->sent.begin(), room->sent.end(), [](const std::string& s) { return s.rfind("usrC", 0) == 0; });
  EXPECT_GT(sends, 100u);
  EXPECT_LT(sends, 1000u);
  room->door.clear();
  addSpot(2, "ON PROPDROPPED { 5 0 0 ADDLOOSEPROP }");
  run("5 0 0 ADDLOOSEPROP");
  EXPECT_NE(errors().find("Max call stack depth"), std::string::npos);
  // The room still runs scripts afterwards.
  EXPECT_EQ(run("\"still here\" SAY"), "talk still here");
}

TEST_F(PropsTest, PropAnimationControlAndQueries) {
  cache(40, 4);  // animated, frames 0..3
  cache(43, 2);
  cache(41, 0, 44, 30);  // still, with a picture
  auto bare = cache(42, 0);
  bare->PROP = nullptr;
  cache(30, 3);  // the bag's "hat"
  struct Case {
    const char* script;
    const char* said;
    const char* error;
  } cases[] = {
      {"[40 43] PROPISANIMATED SAY [40 41] PROPISANIMATED SAY [] PROPISANIMATED SAY [99] PROPISANIMATED SAY", "talk 1|talk 0|talk 0|talk 0", ""},
      {"[41 [1]] PROPISANIMATED SAY", "talk 0", ""},
      {"[[1] 40] PROPISANIMATED SAY", "", "Expected IntegerToken (prop ID) or StringToken (prop name). Got ArrayToken"},
      {"[40] PROPFRAMECOUNT SAY [41] PROPFRAMECOUNT SAY [42] PROPFRAMECOUNT SAY [99] PROPFRAMECOUNT SAY", "talk 4|talk 1|talk 0|talk 0", ""},
      {"[40 [1]] PROPFRAMECOUNT SAY", "talk 4", ""},
      {"[[1]] PROPFRAMECOUNT SAY", "", "Expected IntegerToken (prop ID) or StringToken (prop name) in array. Got ArrayToken"},
      {"7 [40] PROPSEEKFRAME [40] PROPCURRENTFRAME SAY [40] PROPISPAUSED SAY", "talk 3|talk 1", ""},
      {"-5 [40] PROPSEEKFRAME [40] PROPCURRENTFRAME SAY", "talk 0", ""},
      {"2 [40] PROPSEEKFRAME [40] PROPPLAY [40] PROPISPAUSED SAY [40] PROPCURRENTFRAME SAY", "talk 0|talk 2", ""},
      {"2 [40] PROPSEEKFRAME [40] PROPRESTART [40] PROPISPAUSED SAY [40] PROPCURRENTFRAME SAY", "talk 0|talk 0", ""},
      {"[41] PROPPAUSE [41] PROPISPAUSED SAY [99] PROPPAUSE [99] PROPISPAUSED SAY", "talk 0|talk 0", ""},
      {"1 [99] PROPSEEKFRAME [99] PROPISPAUSED SAY [41] PROPCURRENTFRAME SAY [] PROPISPAUSED SAY", "talk 0|talk 0|talk 0", ""},
      {"[\"hat\" 30] PROPPAUSE [30] PROPISPAUSED SAY [\"hat\"] PROPFRAMECOUNT SAY", "talk 1|talk 3", ""},
      {"[\"40\"] PROPPAUSE [40] PROPISPAUSED SAY", "talk 0", ""},  // digits are a name
      {"[40 [1] 43] PROPPAUSE", "", "Got ArrayToken"},
      {"41 PROPDIMENSIONS SAY SAY 41 PROPOFFSETS SAY SAY 99 PROPDIMENSIONS SAY SAY 99 PROPOFFSETS SAY SAY", "talk 30|talk 44|talk -10|talk -20|talk 0|talk 0|talk 0|talk 0", ""},
      {"42 PROPDIMENSIONS SAY SAY", "talk 0|talk 0", ""},
      {"1 PROPPAUSE", "", "Expected ArrayToken element.  Got IntegerToken element instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PropM::ResetAnimHolds();
    EXPECT_EQ(run(c.script), c.said);
    if (*c.error)
      EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
    else
      EXPECT_EQ(errors(), "");
  }
  // The nested array stopped the walk: 40 held, 43 never read.
  PropM::ResetAnimHolds();
  run("[40 [1] 43] PROPPAUSE");
  EXPECT_EQ(PropM::GetAnimLockedFrame(40), 0);
  EXPECT_EQ(PropM::GetAnimLockedFrame(43), -1);
  // A hold belongs to the id: the prop may leave the cache.
  run("[43] PROPPAUSE");
  PropM::prop.erase(std::remove_if(PropM::prop.begin(), PropM::prop.end(), [](auto& p) { return p->ID == 43; }), PropM::prop.end());
  EXPECT_EQ(run("[43] PROPISPAUSED SAY [43] PROPPLAY [43] PROPISPAUSED SAY"), "talk 1|talk 0");
}

TEST_F(PropsTest, LoadpropsAsksOnceForEachMissingIdAndRefusesBadLists) {
  cache(41, 0);
  auto list = [](int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += " " + std::to_string(1000 + i);
    return s + "] LOADPROPS";
  };
  run(list(501));
  EXPECT_NE(errors().find("You may only load up to 500 props at a time."), std::string::npos);
  EXPECT_TRUE(room->Rpropids.empty());
  run("[5 \"x\"] LOADPROPS");
  EXPECT_NE(errors().find("Only Prop IDs are allowed to be specified."), std::string::npos);
  run("7 V DEF [V] LOADPROPS");
  EXPECT_NE(errors().find("Only Prop IDs are allowed to be specified."), std::string::npos);
  EXPECT_TRUE(room->Rpropids.empty());
  run("[77 41 77] LOADPROPS");
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(room->Rpropids, std::vector<int64_t>{77});
  EXPECT_EQ(room->alreadyDL[77], 1) << "handed to the web prop service once";
  EXPECT_TRUE(room->PropRequester.Enabled());
  run(list(500));
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(room->Rpropids.size(), 501u);
  EXPECT_EQ(room->Rpropids.front(), 1499) << "the newest first";
  EXPECT_EQ(room->Rpropids.back(), 77);
  room->PropRequester.SetRunMode(fw::Timer::Mode::Off);
}

// A room asking for new ids in a loop till the step limit queues no more than the room's
// bound of requests to the server.
TEST_F(PropsTest, LoadpropsInALoopQueuesNoMoreThanTheBound) {
  run("500 ARRAY A = 0 N = { 0 I = { N A I PUT N ++ I ++ } { I 500 < } WHILE A LOADPROPS } { 1 } WHILE");
  EXPECT_EQ(room->Rpropids.size(), TheRoom::kMaxRequestedProps);
  EXPECT_EQ(room->Rpropids.back(), 0) << "the first asked goes first";
  room->PropRequester.SetRunMode(fw::Timer::Mode::Off);
}

TEST_F(PropsTest, ColourAndFaceChangeOnlyInRangeAndWhenDifferent) {
  addSpot(1, "ON COLORCHANGE { \"colour \" WHOCHANGE & SAY } ON FACECHANGE { \"face \" WHOCHANGE & SAY }");
  struct Case {
    const char* script;
    const char* sent;
  } cases[] = {
      {"15 SETCOLOR", "usrC 15|talk colour 5"},
      {"15 SETCOLOR", ""},
      {"16 SETCOLOR -1 SETCOLOR", ""},
      {"0 SETCOLOR", "usrC 0|talk colour 5"},
      {"12 SETFACE", "usrF 12|talk face 5"},
      {"12 SETFACE 13 SETFACE -1 SETFACE", ""},
      {"\"3\" SETFACE", "usrF 3|talk face 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script), c.sent);
    EXPECT_EQ(errors(), "");
  }
  EXPECT_EQ(me->facecolor, 0);
  EXPECT_EQ(me->face, 3);
  // A handler setting the colour it was told of does nothing more.
  room->door.clear();
  addSpot(2, "ON COLORCHANGE { 4 SETCOLOR }");
  EXPECT_EQ(run("4 SETCOLOR"), "usrC 4");
}

TEST_F(PropsTest, SetdecoStoresAnnouncesAndFetches) {
  // The store knows 8; an unknown id is looked up at the shown room's web service.
  decotest::Store store;
  DecorationManager::CacheInMemory(8, "", "eight", "", decotest::Png(4, 4));
  kc_test::HttpTestServer service([](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, "{}"); });
  room->serverhttp = service.BaseURL() + "/";
  DecorationManager::ShownRoom = [this] { return room->mDecoLink; };
  bool shown = true;
  RoomModelHooks::Current().IsShownRoom = [&](const TheRoomModel&) { return shown; };
  auto other = std::make_shared<UserInfo>();
  other->userid = 9;
  room->user.push_back(other);

  EXPECT_EQ(run("[7 1] SETDECO"), "blow deco 1 7");
  EXPECT_EQ(Pref::currentDecorationID, 7);
  EXPECT_EQ(room->lastDecoID, 7);
  EXPECT_EQ(me->currentDecorationID, 7);
  EXPECT_EQ(run("[8] SETDECO"), "blow deco 1 8");
  EXPECT_EQ(run("[-5] SETDECO"), "blow deco 1 0");
  EXPECT_EQ(Pref::currentDecorationID, 0);
  ASSERT_TRUE(service.WaitForRequests(1));
  kc_test::RunPendingCalls();
  ASSERT_EQ(service.RequestCount(), 1u) << "the known and the empty decoration are not fetched";
  EXPECT_EQ(service.Requests()[0].body, "{\"decorations\":[{\"id\":7}]}");
  shown = false;
  EXPECT_EQ(run("[3] SETDECO"), "");
  EXPECT_EQ(Pref::currentDecorationID, 3) << "stored all the same";
  shown = true;
  room->user.pop_back();
  EXPECT_EQ(run("[4] SETDECO"), "") << "alone in the room";

  struct Bad {
    const char* script;
    const char* error;
  } bad[] = {
      {"[] SETDECO", "SETDECO requires an integer decoration ID. Usage: [decoID] SETDECO"},
      {"[\"a\"] SETDECO", "SETDECO expected an IntegerToken (decoration ID), got StringToken."},
      {"7 SETDECO", "Expected ArrayToken element.  Got IntegerToken element instead."},
  };
  for (const Bad& b : bad) {
    run(b.script);
    EXPECT_NE(errors().find(b.error), std::string::npos) << b.script;
  }
  EXPECT_EQ(Pref::currentDecorationID, 4);
  ChatHooks::Install(nullptr);
}

TEST_F(PropsTest, HideAndShowAvatars) {
  run("HIDEAVATARS HIDEAVATARS");
  EXPECT_TRUE(room->hideUsers);
  run("SHOWAVATARS");
  EXPECT_FALSE(room->hideUsers);
}
