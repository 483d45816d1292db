// The pointer over the room on a fake clock: the spots' roll-over with its deferred
// roll-out, the users' roll-over with its hints, the cursor the move chooses, the spot tip
// and the context menus with the bytes their choices send.
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "room/paint/Bubbles.h"
#include "tests/room/RoomInputTestSupport.h"

namespace kc_test {
namespace {

using C = RoomInputHooks::Cursor;

// x = 150 lies in the gap, 120 still on A and 180 already on B. Leaving A for the gap only makes
// its roll-out pending. Coming back to A drops it, reaching B sends it before B's roll-over, and
// otherwise the timer sends it once 400 ms have passed.
TEST_F(RoomInputTest, TheSpotRollOverDefersTheRollOutAndDropsItWithTheRoom) {
  addSpot(1, 100, 300, 30);  // A
  addSpot(2, 200, 300, 30);  // B, right of A with a gap between
  struct Step {
    int64_t x;
    double afterUs;
  };
  struct Case {
    const char* name;
    std::vector<Step> moves;
    bool tick;  // the hysteresis timer fires after the moves
    std::vector<std::string> events;
  } cases[] = {
      {"A, empty, A within 400 ms", {{100, 0}, {150, 100000}, {101, 200000}}, true,
       {"ROLLOVER 1", "MOUSEMOVE 1", "MOUSEMOVE 1"}},
      {"A, empty, B", {{100, 0}, {150, 100000}, {200, 200000}}, false,
       {"ROLLOVER 1", "MOUSEMOVE 1", "ROLLOUT 1", "ROLLOVER 2", "MOUSEMOVE 2"}},
      {"A, empty, left there", {{100, 0}, {150, 100000}}, true, {"ROLLOVER 1", "MOUSEMOVE 1", "ROLLOUT 1"}},
      {"A straight onto B", {{120, 0}, {180, 200000}}, false,
       {"ROLLOVER 1", "MOUSEMOVE 1", "ROLLOUT 1", "ROLLOVER 2", "MOUSEMOVE 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no spot under the pointer and no roll-out pending from the one before.
    session->InputRoomCleared();
    events.clear();
    // Ten seconds on the microsecond clock keep the MOUSEMOVE limit of the last case from
    // swallowing the first event of this one.
    clock += 1e7;
    for (const auto& m : c.moves) {
      clock += m.afterUs;
      session->MouseOverDoor(m.x, 300);
    }
    if (c.tick) {
      // The clock has not moved since the last pointer move, so a pending roll-out is not yet due.
      // The tick after the further 400000 microseconds falls exactly on the limit and must send
      // it.
      session->RolloutHysteresisTick();  // early: nothing yet
      clock += 400000;
      session->RolloutHysteresisTick();
    }
    EXPECT_EQ(events, c.events);
  }
  // A roll-out still pending when the room is cleared never fires in the next room.
  session->InputRoomCleared();
  session->MouseOverDoor(100, 300);
  session->MouseOverDoor(150, 300);
  events.clear();
  // Clearing the room has to forget the pending spot as well. One second later the roll-out would
  // be long overdue, so an empty list means it was dropped and not just delayed.
  session->clearroomForDispatch(true);
  clock += 1e6;
  session->RolloutHysteresisTick();
  EXPECT_TRUE(events.empty());
}

TEST_F(RoomInputTest, MouseMoveComesOncePer100Milliseconds) {
  addSpot(1, 100, 300, 30);
  int moves = 0;
  // Moves come every 25 ms and the gap must exceed 100 ms, so every fifth one gives an event: at
  // 25, 150, 275 and 400 ms. If exactly 100 ms were enough, there would be five.
  for (int i = 0; i < 20; ++i) {
    clock += 25000;
    session->MouseOverDoor(90 + i, 300);
  }
  for (auto& e : events) moves += e == "MOUSEMOVE 1";
  EXPECT_EQ(moves, 4) << "500 ms of moves, each event more than 100 ms after the last";
  clock += 200000;
  // This move differs from the last point, 109, and may send its event. Only the repeat after the
  // clear is checked, and 200 ms pass before it so that the rate limit cannot be the reason for
  // the silence.
  session->MouseOverDoor(100, 300);
  events.clear();
  clock += 200000;
  session->MouseOverDoor(100, 300);
  EXPECT_TRUE(events.empty()) << "the same point twice gives no second event";
}

TEST_F(RoomInputTest, TheUserRollOverHitsTheBoxAndWritesTheHint) {
  struct Case {
    // The avatar's box reaches 21 pixels to each side of its centre, edge included; 22 is already
    // a miss.
    int64_t dx;
    bool hit;
  } boxes[] = {{21, true}, {22, false}, {-21, true}, {-22, false}};
  for (const auto& b : boxes) EXPECT_EQ(session->MouseOverUserINDEX(300 + b.dx, 200) == visitor, b.hit) << b.dx;
  events.clear();
  EXPECT_TRUE(session->MouseOverUser(300, 200));
  EXPECT_TRUE(session->MouseOverUser(301, 200));
  EXPECT_FALSE(session->MouseOverUser(10, 10));
  // Three moves leave three events, and the first of them still carries who=0.
  EXPECT_EQ(events, (std::vector<std::string> {"ROLLOVERUSER who=0", "ROLLOVERUSER who=31", "ROLLOUTUSER who=31"}));
  ASSERT_FALSE(in->statuses.empty());
  EXPECT_EQ(in->statuses.front(), Strings::clicktowhisperto() + " Visitor") << "written once on entry";
  EXPECT_EQ(in->statuses.size(), 1u);
  // The four hints by whisper state.
  struct Hint {
    bool target, group;
    std::string text;
  } hints[] = {{false, false, Strings::clicktowhisperto() + " Visitor"},
               {true, false, Strings::clickstopwhispering()},
               {false, true, Strings::clickaddtomultiwhisper() + " Visitor"},
               {true, true, Strings::clickremovefromgrouppm() + " Visitor"}};
  for (const auto& h : hints) {
    session->CancelWhisper();
    session->multiWhisperOn = h.group;
    // A second user, 99, is in the group, so a hint for group whispering is tested with a group
    // that is not empty. CancelWhisper has emptied the targets of the case before.
    if (h.group) session->AddWhisperUser(99, "Other");
    if (h.target) session->AddWhisperUser(31, "Visitor");
    // The hint is written only on entering a user. Forgetting the hovered one makes the next move
    // count as an entry.
    session->mouseoveruserid = 0;
    in->statuses.clear();
    session->MouseOverUser(300, 200);
    ASSERT_FALSE(in->statuses.empty());
    EXPECT_EQ(in->statuses.back(), h.text);
  }
}

TEST_F(RoomInputTest, TheMoveChoosesTheCursorAndShowsWhereADoorLeads) {
  cachedProp(500, 77);
  looseProps(1, 500, 77);  // at (400, 300)
  // The last argument is where the door leads: 0 is nowhere and gives only the finger cursor, 2
  // also gives the status text.
  addSpot(5, 100, 300, 30, DoorInfo::kPassage, 0);
  addSpot(6, 480, 100, 20, DoorInfo::kPassage, 2);
  struct Case {
    const char* name;
    int64_t x, y;
    C cursor;
  } cases[] = {{"floor", 30, 30, C::Arrow},       {"another user", 300, 200, C::Finger},
               {"loose prop", 410, 310, C::OpenHand}, {"a door", 100, 300, C::Finger}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    in->cursors.clear();
    session->BGmousemove(c.x, c.y);
    ASSERT_FALSE(in->cursors.empty());
    EXPECT_EQ(in->cursors.back(), c.cursor);
  }
  in->statuses.clear();
  session->BGmousemove(100, 300);
  EXPECT_TRUE(in->statuses.empty()) << "a door leading nowhere shows no text";
  session->BGmousemove(480, 100);
  // A second point on the same door must not write the text again, which the count of one below
  // checks.
  session->BGmousemove(481, 101);
  ASSERT_EQ(in->statuses.size(), 1u) << "written once while on the door";
  // rfind with position 0 tests for a prefix, so what follows the fixed words is left open.
  EXPECT_EQ(in->statuses[0].rfind(Strings::clicktoenter(), 0), 0u);
  // Drawing mode: the pencil everywhere and no roll-over.
  view.drawing = true;
  // The point (300, 200) is the visitor's place, where a roll-over would otherwise be reported.
  events.clear();
  session->BGmousemove(300, 200);
  EXPECT_EQ(in->cursors.back(), C::Pencil);
  EXPECT_TRUE(events.empty());
  // Offline: the finger, coordinates still kept for the layout helper.
  session->error = true;
  session->BGmousemove(7, 8);
  EXPECT_EQ(in->cursors.back(), C::Finger);
  EXPECT_EQ(Globals::LayoutMouseX, 7);
  session->error = false;
  // Coordinates in the Operator menu's title.
  view.drawing = false;
  view.showCoords = true;
  session->BGmousemove(120, 45);
  EXPECT_EQ(in->captions["oper"], "120,45");
}

TEST_F(RoomInputTest, TheSpotTipWrapsStaysInsideTheCanvasAndAvoidsNothingItNeedNot) {
  auto picture = fw::Picture::New(300, 200, 32);
  auto g = picture->Graphics();
  // The anchor sits 10 pixels from the right and bottom edges of the 300 by 200 canvas, so a tip
  // with several lines has to be moved back inside.
  session->mTipAnchorLX = 290;
  session->mTipAnchorLY = 190;
  session->ShowCanvasTip("Name: \tGarden\nA rather long line of words that must wrap somewhere along the way");
  // TipLines measures with the font set in the graphics object, so the font has to be chosen
  // before the call or the breaks would fall elsewhere.
  g->SetTextFont("System");
  g->SetTextSize(11);
  const auto lines = session->TipLines(*g, 300 - 24);
  EXPECT_GE(lines.size(), 3u) << "the long paragraph wraps at blanks";
  EXPECT_EQ(lines[0], "Name: \tGarden");
  session->PaintCanvasTip(*g, 300, 200);
  EXPECT_GE(session->mTipBoxX, 2);
  EXPECT_GE(session->mTipBoxY, 2);
  EXPECT_LT(session->mTipBoxX, 300 - 20) << "pulled inside from the right edge";
  // Too small a canvas draws nothing and keeps the tip.
  session->mTipBoxX = -1;
  session->PaintCanvasTip(*g, 39, 200);
  EXPECT_EQ(session->mTipBoxX, -1);
  session->HideCanvasTip();
  EXPECT_FALSE(session->mTipOn);
}

// The first loop opens the menu without a choice and only counts the entries of the menu and its
// submenu. The second makes one choice per opening and checks that it reaches the server as a
// whisper to the visitor.
TEST_F(RoomInputTest, TheUserMenuListsItsEntriesAndSendsThePick) {
  session->mRejPrivReady = true;
  struct Case {
    bool op;
    int64_t decoration;
    size_t top, other;
  } cases[] = {{false, 0, 10, 5}, {true, 4, 15, 16}};
  for (const auto& c : cases) {
    view.operatorOn = c.op;
    Pref::currentDecorationID = c.decoration;
    std::vector<std::string> shown, sub;
    answerPopUp("", &shown, &sub);
    session->MENUopenuser(31, "Visitor");
    EXPECT_EQ(shown.size(), c.top);
    EXPECT_EQ(sub.size(), c.other);
  }
  // Only the decoration is set back. The operator mode of the last case stays on, and the picks
  // below run with that menu.
  Pref::currentDecorationID = 0;
  struct Pick {
    std::string caption, type, text;
  } picks[] = {{"`mute", "xwis", "`mute"},
               {"`kill", "xwis", "`kill"},
               {Strings::offeravatar(), "xwis", "`offer"},
               {Strings::rejPriv60(), "xwis", "`rejectprivate 60"}};
  for (const auto& p : picks) {
    SCOPED_TRACE(p.caption);
    mark = server.Received().size();
    answerPopUp(p.caption);
    session->MENUopenuser(31, "Visitor");
    auto w = sentOf(p.type);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].s32(0), 31);
    // The menu commands travel as ordinary whispers whose text starts with a backquote, so the
    // text has to match exactly.
    EXPECT_EQ(w[0].whisperText(), p.text);
  }
  answerPopUp(Strings::propmute());
  session->MENUopenuser(31, "Visitor");
  // Muting props takes effect on the local user object, so the flag is checked and not a message.
  EXPECT_TRUE(visitor->propmuted);
  answerPopUp(Strings::whisperto() + " Visitor");
  session->MENUopenuser(31, "Visitor");
  EXPECT_TRUE(session->IsWhisperTarget(31));
}

TEST_F(RoomInputTest, TheLoosePropMenuTakesKeepsAndDeletes) {
  cachedProp(500, 77);
  looseProps(1, 500, 77);
  // The cast relies on the fixture having installed a MemoryPropBag; with another bag the access
  // to entries would be undefined.
  auto& bag = static_cast<MemoryPropBag&>(PropM::Bag());
  // The entry carries the same pair, 500 and 77, as the loose prop, which is how the menu can find
  // the picture it has to keep or wear.
  bag.entries.push_back({500, 77, std::string(64, 'x')});
  struct Case {
    std::string pick;
    // The three effects are independent: taking deletes and keeps, copying keeps without deleting,
    // and the two wearing choices keep the prop as well. Only the plain delete keeps nothing.
    bool deletes, wears, keeps;
  } cases[] = {{Strings::takeprop(), true, false, true},
               {Strings::copyandwear(), false, true, true},
               {Strings::takeandwear(), true, true, true},
               {Strings::deleteprop(), true, false, false},
               {Strings::copyprop(), false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    in->worn.clear();
    in->filed.clear();
    mark = server.Received().size();
    answerPopUp(c.pick);
    session->MENUopenlooseprop(0, 0, 1);
    // The two helpers differ in what they expect: sentOf is used where a message must arrive,
    // nothingOf where none may.
    auto del = c.deletes ? sentOf("dPrp") : nothingOf("dPrp");
    ASSERT_EQ(del.size(), c.deletes ? 1u : 0u);
    if (c.deletes) { EXPECT_EQ(del[0].s32(0), 0) << "loose prop 1 is the server's 0"; }
    EXPECT_EQ(in->worn.size(), c.wears ? 1u : 0u);
    EXPECT_EQ(in->filed.size(), c.keeps ? 1u : 0u);
  }
  // A prop the bag does not hold: nothing at all, delete included.
  bag.entries.clear();
  mark = server.Received().size();
  // Even the delete, which needs no picture, is withheld when the bag lacks the prop. The menu
  // entry alone must not cause a message.
  answerPopUp(Strings::deleteprop());
  session->MENUopenlooseprop(0, 0, 1);
  EXPECT_TRUE(nothingOf("dPrp").empty());
}

// The own avatar stands at (100, 100), so a right-button press there opens the menu instead of
// starting a move. The popup is finished when the press returns, hence false.
TEST_F(RoomInputTest, TheOwnAvatarMenuAddsTheMainMenuCommands) {
  in->contextual = true;
  for (bool op : {false, true}) {
    view.operatorOn = op;
    std::vector<std::string> shown;
    answerPopUp("", &shown);
    EXPECT_FALSE(session->bgmousedown(100, 100)) << "taken, with no drag to follow";
    ASSERT_GE(shown.size(), 3u);
    // The second entry tells the modes apart: an operator gets the own information there, others a
    // separator.
    EXPECT_EQ(shown[1], op ? Strings::getmyowninfo() : std::string("-"));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "WindowSmiley"), shown.end());
  }
  answerPopUp(Strings::acceptavatar());
  mark = server.Received().size();
  session->bgmousedown(100, 100);
  // Accepting an avatar goes out as one xtlk, not as a whisper like the commands on another user.
  EXPECT_EQ(sentOf("xtlk").size(), 1u);
  answerPopUp(Strings::whispertoself());
  session->bgmousedown(100, 100);
  // 12 is the own user id, so the session becomes its own whisper target.
  EXPECT_TRUE(session->IsWhisperTarget(12));
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

// The bubble starts half faded with its timer set to run once. Hovering its owner stops the timer
// and restores full opacity; leaving changes the mode to Multiple, so the bubble lives on for
// another round instead of vanishing at once.
TEST_F(RoomInputTest, AHoveredUsersFadingBubbleIsHeldAndThenGivenOneMoreLife) {
  auto b = std::make_shared<Bubbles>();
  // The bubble gets a plain pointer and does not own the session.
  b->parentroom = session.get();
  b->owner = visitor;
  b->type = 1;
  b->image = MyPicture::New(30, 20);
  b->image->SetOpacity(0.5f);
  b->SetPeriod(100000);
  b->SetRunMode(fw::Timer::Mode::Single);
  session->bubble.push_back(b);
  session->MouseOverUser(300, 200);
  EXPECT_FALSE(b->Enabled()) << "its life timer waits while the pointer stays";
  EXPECT_EQ(b->image->Opacity(), 1.0f);
  session->MouseOverUser(10, 10);
  EXPECT_EQ(b->RunMode(), fw::Timer::Mode::Multiple);
  // The timer is switched off before the bubble leaves the list, and the link to the room is cut
  // last, so that it cannot fire into the session while the test ends.
  b->SetRunMode(fw::Timer::Mode::Off);
  session->bubble.clear();
  b->parentroom = nullptr;
}

}  // namespace
}  // namespace kc_test

namespace kc_test {
namespace {

TEST_F(RoomInputTest, AuthoringShowsTheSpotsInformationAsTheCanvasTip) {
  view.authoring = true;
  auto d = addSpot(8, 200, 300, 30, DoorInfo::kPassage, 3);
  d->name = "Gate";
  session->MouseOverDoor(200, 300);
  ASSERT_TRUE(session->mTipOn);
  // The tip is a list of lines, each a label, a colon, a tab and a value. Only the first is
  // compared whole; the destination is searched for because its place is not fixed here.
  EXPECT_EQ(session->mTipText.substr(0, session->mTipText.find('\n')), Strings::nameabreviated() + ": \tGate");
  EXPECT_NE(session->mTipText.find(Strings::dest() + ": \t3"), std::string::npos);
  session->MouseOverDoor(10, 10);
  EXPECT_FALSE(session->mTipOn) << "leaving the spot takes the tip off";
}

// The entering move handled late, when the pointer had already gone on and sent no further
// move: the watch goes by where the window reads the pointer, not by the anchor's arithmetic.
TEST_F(RoomInputTest, TheSpotTipGoesWhenThePointerIsOutsideThoughNoMoveSaidSo) {
  view.authoring = true;
  addSpot(8, 200, 300, 30, DoorInfo::kPassage, 3);
  session->MouseOverDoor(200, 300);
  ASSERT_TRUE(session->mTipOn);
  // Sets where the window reports the pointer without sending a move. At 210 the watch finds it
  // still on the spot, at 400 outside, and only then takes the tip off.
  in->pointer = std::pair<int64_t, int64_t>(210, 300);
  session->TipWatchTick();
  EXPECT_TRUE(session->mTipOn) << "still over the spot";
  in->pointer = std::pair<int64_t, int64_t>(400, 300);
  session->TipWatchTick();
  EXPECT_FALSE(session->mTipOn);
}

TEST_F(RoomInputTest, AWornDecorationWidensTheNameTagTargetUpwards) {
  view.showNames = true;
  visitor->tag = fw::Picture::New(100, 12, 32);  // wider than the avatar's box
  const int64_t top = visitor->NameYbounds(visitor->y), left = visitor->NameXbounds(visitor->x);
  // 22 pixels left of the centre is the first miss of the avatar's box. With the test point at or
  // beyond that, a hit can only come from the name tag.
  ASSERT_GE(visitor->x - 22, left + 2) << "the test point lies beside the avatar's box";
  // Six pixels above the tag miss without a decoration. The same point hits once one is worn, so
  // the target grows upwards.
  EXPECT_FALSE(session->MouseOverUserINDEX(left + 2, top - 6) == visitor);
  visitor->currentDecorationID = 5;
  EXPECT_TRUE(session->MouseOverUserINDEX(left + 2, top - 6) == visitor);
  // The tag is 100 by 12, so this is the point just at its far corner; both edges belong to the
  // target.
  EXPECT_TRUE(session->MouseOverUserINDEX(left + 100, top + 12) == visitor) << "the tag's right and bottom edges count";
}

}  // namespace
}  // namespace kc_test

#include "tests/room/DispatchTestKit.h"

namespace kc_test {
namespace {

// A saved room coming back ('sRom') reloads the spots in place: the spot under the pointer
// rolls over again at the next move, and the authoring tip shows the spot as saved.
TEST_F(RoomInputTest, AReloadedRoomRollsTheSpotOverAgainWithItsNewTip) {
  // Packs a description the way the server would send it: the bytes are written, the byte order is
  // set to the session's, and the first 32 bits are overwritten with the type before dispatching.
  // The order must be set first, or the type would be stored and read in the wrong one. The array
  // of five takes four letters and the closing zero.
  auto send = [&](const RoomDescription& d, const char (&type)[5]) {
    auto m = fw::MemoryBlock::FromString(d.Write(session->servertype));
    m.SetLittleEndian(session->servertype);
    m.SetInt32Value(0, TheRoomDispatch::Type(type));
    session->DispatchPacket(m.Int32Value(0), m);
  };
  view.authoring = true;
  // The first load goes in as a normal room, so the later sRom finds a spot that is already
  // hovered and a tip that is already shown.
  send(dispatch_test::Lobby(), "room");
  ASSERT_EQ(session->door.size(), 1u);
  events.clear();
  session->MouseOverDoor(40, 10);
  EXPECT_EQ(events.front(), "ROLLOVER 1");
  ASSERT_TRUE(session->mTipOn);
  EXPECT_NE(session->mTipText.find(Strings::dest() + ": \t0"), std::string::npos);

  RoomDescription saved = dispatch_test::Lobby();
  // The destination is the only change, so the tip can show 12 only if it was built from the
  // reloaded spot and not left over from the first.
  saved.spots[0].dest = 12;
  send(saved, "sRom");
  ASSERT_EQ(session->door.size(), 1u);
  events.clear();
  // One second and a shift of one pixel rule out both the rate limit and the unchanged point as
  // reasons for a missing event.
  clock += 1e6;
  session->MouseOverDoor(41, 10);
  ASSERT_FALSE(events.empty()) << "no event at the move after the reload";
  // The pointer never left the spot's area, so this second roll-over shows that the reload made
  // the session forget which spot it was on.
  EXPECT_EQ(events.front(), "ROLLOVER 1");
  ASSERT_TRUE(session->mTipOn);
  EXPECT_NE(session->mTipText.find(Strings::dest() + ": \t12"), std::string::npos) << session->mTipText;
}

}  // namespace
}  // namespace kc_test
