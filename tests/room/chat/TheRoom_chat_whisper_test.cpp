/*
 * Drives the choice of whisper targets and checks the target list, the status text and the calls
 * that update the window. Adding, removing and cancelling all end in a refresh of text, accent,
 * pill and picture, recorded in one shared list. With group mode off a new target replaces the old
 * one; with it on, targets collect up to a limit.
 */
#include "tests/room/chat/ChatTestSupport.h"

using namespace kc_test;

namespace {
// The room is made the current tab before each test, since the pill is updated only for that tab.
// The test of a background tab undoes this.
class WhisperTest : public ChatTest {
protected:
  void SetUp() override {
    ChatTest::SetUp();
    tabs->current = room.get();
  }
  std::vector<int64_t> ids() const { return room->whisperIds; }
};
}  // namespace

// Adding the user who is already the target acts as a switch and ends the whisper, which also
// takes the italics off.
TEST_F(WhisperTest, OneTargetReplacesTheOtherAndASecondClickRemovesIt) {
  room->AddWhisperUser(1, "Alice");
  EXPECT_EQ(calls, (std::vector<std::string>{"accent off", "italic on", "status|Whispering to: Alice", "accent off",
                                             "pill", "focus", "PAINTROOM"}));
  room->AddWhisperUser(2, "Bob");
  EXPECT_EQ(ids(), std::vector<int64_t>{2});
  EXPECT_EQ(room->whispertext, "Whispering to: Bob");
  room->AddWhisperUser(2, "Bob");
  EXPECT_TRUE(ids().empty());
  EXPECT_EQ(room->whisperuserid, 0);
  EXPECT_FALSE(room->HasWhisperTargets());
  EXPECT_EQ(only({"italic"}).back(), "italic off");
}

TEST_F(WhisperTest, AGroupHoldsFiveAndShowsTheMark) {
  room->multiWhisperOn = true;
  room->AddWhisperUser(1, "Alice");
  room->AddWhisperUser(2, "Bob");
  EXPECT_EQ(room->whispertext, "Group whisper: Alice, Bob  [X]");
  EXPECT_EQ(only({"accent"}).back(), "accent on");
  for (int64_t id = 3; id <= 5; ++id) room->AddWhisperUser(id, "U" + std::to_string(id));
  // Clearing here lets the next checks see the refused sixth target alone: one red line and no
  // repaint. It also means that a later "italic off" could only come from the removals.
  calls.clear();
  room->AddWhisperUser(6, "Six");
  EXPECT_EQ(ids(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(only({"html"}), std::vector<std::string>{"html|Maximum of 5 whisper targets reached.|FF0000"});
  EXPECT_EQ(only({"PAINTROOM"}).size(), 0u);

  room->RemoveWhisperUser(1);
  // The single id follows the head of the list, so it moves to Bob when Alice is removed.
  EXPECT_EQ(room->whisperuserid, 2);
  EXPECT_TRUE(room->IsWhisperTarget(5));
  EXPECT_FALSE(room->IsWhisperTarget(1));
  // With one target left, the group caption, its [X] mark and the accent go, although group mode
  // is still on.
  for (int64_t id = 3; id <= 5; ++id) room->RemoveWhisperUser(id);
  EXPECT_EQ(room->whispertext, "Whispering to: Bob");
  EXPECT_EQ(only({"accent"}).back(), "accent off");
  EXPECT_TRUE(only({"italic off"}).empty()) << "still whispering";
}

// An unknown id changes no target, yet the window is refreshed in full; only the italics and the
// focus are left alone.
TEST_F(WhisperTest, RemovingAStrangerStillRefreshes) {
  room->AddWhisperUser(1, "Alice");
  calls.clear();
  room->RemoveWhisperUser(99);
  EXPECT_EQ(calls, (std::vector<std::string>{"accent off", "status|Whispering to: Alice", "accent off", "pill",
                                             "PAINTROOM"}));
}

// Without targets, cancelling makes no call at all. With two, each part of the window is updated
// once, not once per target, and both counters return to zero.
TEST_F(WhisperTest, CancelEndsEverythingOnceAndIsQuietWithoutTargets) {
  room->CancelWhisper();
  EXPECT_TRUE(calls.empty());
  room->multiWhisperOn = true;
  room->AddWhisperUser(1, "Alice");
  room->AddWhisperUser(2, "Bob");
  room->mWhisperSentCount = 2;
  room->mGroupWhisperSkip = 1;
  calls.clear();
  room->CancelWhisper();
  EXPECT_EQ(calls, (std::vector<std::string>{"italic off", "status|", "accent off", "pill", "PAINTROOM"}));
  EXPECT_EQ(room->mWhisperSentCount, 0);
  EXPECT_EQ(room->mGroupWhisperSkip, 0);
  EXPECT_TRUE(room->whispertext.empty());
}

// The first refresh takes the rollover away and zeroes the hovered id instead of writing the
// status. Only the next refresh writes the whisper text.
TEST_F(WhisperTest, AUserUnderTheMouseKeepsTheStatusLine) {
  room->mouseoveruserid = 7;
  room->AddWhisperUser(1, "Alice");
  EXPECT_EQ(only({"status", "rollover"}), std::vector<std::string>{"rollover"});
  EXPECT_EQ(room->mouseoveruserid, 0);
  calls.clear();
  room->setWhisperStatus();
  EXPECT_EQ(only({"status", "rollover"}), std::vector<std::string>{"status|Whispering to: Alice"});
}

TEST_F(WhisperTest, ABackgroundTabLeavesThePillAlone) {
  tabs->current = nullptr;
  room->AddWhisperUser(1, "Alice");
  EXPECT_TRUE(only({"pill"}).empty());
}

// A target who leaves gives two lines in this order: the usual sign-off, then the warning that the
// whisper will not arrive.
TEST_F(WhisperTest, LeavingTargetsAreAnnouncedByTheRoomModel) {
  room->AddWhisperUser(9, "Zed");
  auto zed = addUser(9, "Zed");
  calls.clear();
  room->ROOMUserLeft(zed, true);
  EXPECT_EQ(only({"html"}), (std::vector<std::string>{"html|Zed has signed off.|0000FF",
                                                      "html|Zed has disconnected. Whisper will not be delivered.|FF0000"}));
}
