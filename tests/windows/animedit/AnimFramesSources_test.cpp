// The animation editor's frame set: its three sources, a bag record's fields, the
// summary and title, the one-frame clipboard and frame deletion.
#include <gtest/gtest.h>

#include <optional>

#include "graphics/WebPCodec.h"
#include "props/PropBagStore.h"
#include "props/PropPaste.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/windows/animedit/AnimRecordingView.h"

namespace {
using namespace animtest;

// Big-endian, high byte first. The masks keep the low 16 bits, so a negative offset goes in as
// two's complement: -28 becomes FF E4.
std::string BE16(int64_t v) { return {char((v >> 8) & 255), char(v & 255)}; }
// The same for four bytes. The length tests rely on it taking negatives too: -5 is stored as FF FF
// FF FB.
std::string BE32(int64_t v) { return {char((v >> 24) & 255), char((v >> 16) & 255), char((v >> 8) & 255), char(v & 255)}; }

// The defaults describe a plain 44 × 44 prop with bit 2048 set, which makes the editor read the
// stored size, offset and speed. A case changes only the fields it is about.
struct RecordFields {
  std::string name = "Dancer";
  int64_t flags = 2048;
  int64_t w = 44, h = 44, x = 0, y = 0, speed = 0;
  std::optional<int64_t> claimed {};  // the stored payload length; none: the payload's own
};

// A bag record as the editor reads it: the name, the flags at 42, the length at 4884,
// the stored size, offset and speed from 4888, the payload from 4900.
std::string PropRecord(const std::string& payload, const RecordFields& f = {}) {
  // Starts as a zeroed header of exactly 4900 bytes. The replacements below must each put in as
  // many bytes as they take out, or the payload would no longer begin at 4900.
  std::string r(4900, '\0');
  // The name is length-prefixed: one count byte, then the characters, so it must end before the
  // flags at 42.
  r[0] = char(f.name.size());
  r.replace(1, f.name.size(), f.name);
  r.replace(42, 2, BE16(f.flags));
  // Without a claimed length the field matches the payload. The refusal tests set one to make the
  // header disagree with the bytes that follow.
  r.replace(4884, 4, BE32(f.claimed.value_or(int64_t(payload.size()))));
  // Five 16-bit values fill 4888 to 4897; the last two header bytes stay zero.
  r.replace(4888, 10, BE16(f.w) + BE16(f.h) + BE16(f.x) + BE16(f.y) + BE16(f.speed));
  return r + payload;
}

std::string StillWebP(uint32_t word = 0xFFFF0000) {
  auto p = Solid(30, 20, word);
  return WebPCodec::Encode(*p, 100, true);
}

// LoadFrames scales a picture down until its longer side is 220 and keeps the proportions: 440 ×
// 330 is halved to 220 × 165. For 230 × 1 the height works out at 0.96 and must still come out as
// 1, not 0. The 220 × 220 and 221 × 221 cases sit on either side of the limit.
TEST(AnimFramesSources, LoadFramesFitsFramesAndClampsTheSpeed) {
  struct Fit {
    int64_t w, h, ew, eh;
  } fits[] = {{440, 330, 220, 165}, {300, 600, 110, 220}, {221, 221, 220, 220}, {230, 1, 220, 1}, {220, 220, 220, 220}};
  for (const auto& f : fits) {
    Editor e;
    auto pic = Solid(f.w, f.h, 0xFF112233);
    e.LoadFrames({pic}, {70}, true, 100);
    ASSERT_EQ(e.allFrames.size(), 1u);
    EXPECT_EQ(e.allFrames[0]->Width, f.ew) << f.w << "x" << f.h;
    EXPECT_EQ(e.allFrames[0]->Height, f.eh);
    EXPECT_EQ(e.allFrames[0] == pic, f.w <= 220 && f.h <= 220) << "a fitting picture is kept, not copied";
  }
  // The speed is held between 10 and 200 percent, and both the control's state and the value sent
  // to the view must carry the held number.
  for (auto [speed, slider] : {std::pair<int64_t, int64_t>{5, 10}, {500, 200}, {29, 29}}) {
    Editor e;
    e.LoadFrames(Solids({1, 2}), {100, 100}, true, speed);
    EXPECT_EQ(e.ctl.sldSpeed, slider);
    EXPECT_EQ(e.rec.values["sldSpeed"], slider);
  }
  Editor e;
  // Leaves traces of an earlier edit, a base offset and free-move mode, to show that loading
  // clears them.
  e.mBaseOffsetX = 9;
  e.ctl.chkFreeMoveBase = true;
  e.LoadFrames({nullptr, Solid(10, 10, 1), Solid(10, 10, 2)}, {10, 20, 30}, true, 100);
  EXPECT_EQ(e.allFrames.size(), 2u) << "a missing picture is skipped";
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{10, 20, 30})) << "its delay is still copied";
  // The trim end follows the number of frames kept, 2 - 1 = 1, not the three delays.
  EXPECT_EQ(e.trimEnd, 1);
  EXPECT_EQ(e.rec.maxima["sldTrimEnd"], 1);
  EXPECT_EQ(e.rec.values["sldTrimEnd"], 1);
  EXPECT_EQ(e.editPindex, -1);
  EXPECT_EQ(e.mBaseOffsetX, 0);
  EXPECT_FALSE(e.ctl.chkFreeMoveBase);
  EXPECT_EQ(e.rec.title, "Animated Prop Editor");
  EXPECT_EQ(e.rec.timerPeriod, 100);
  EXPECT_TRUE(e.rec.timerRunning);
  // With no usable picture the trim end is -1, one below the first index, and the summary must
  // cope with an empty range.
  Editor none;
  none.LoadFrames({nullptr}, {}, true, 100);
  EXPECT_EQ(none.trimEnd, -1);
  EXPECT_EQ(none.rec.Text("lblInfo"), "Frames: 0/0   Duration: 0.0s");
}

TEST(AnimFramesSources, BlankCanvasEntersPaintModeStopped) {
  // The number of frames asked for is held between 1 and 60: 0 gives one frame, 61 gives sixty.
  for (auto [asked, made] : {std::pair<int64_t, size_t>{0, 1}, {61, 60}, {3, 3}}) {
    Editor e;
    e.StartBlankCanvas(asked);
    ASSERT_EQ(e.allFrames.size(), made);
    EXPECT_EQ(e.allFrames[0]->Width, 220);
    // The canvas starts fully transparent, so alpha is zero as well as the colour.
    EXPECT_EQ(At(e.allFrames[0], 5, 5), 0u);
    EXPECT_EQ(e.allDelays, std::vector<int64_t>(made, 100));
    EXPECT_TRUE(e.paintMode);
    EXPECT_EQ(e.rec.paintPaneShows, 1);
    EXPECT_FALSE(e.rec.timerRunning);
    EXPECT_EQ(e.ctl.txtPropName, "Keldarchat Animated Prop");
    EXPECT_EQ(e.rec.title, "Animated Prop Editor");
    EXPECT_FALSE(e.savetobag);
  }
}

TEST(AnimFramesSources, BagRecordFieldsSpeedAndBaseOffset) {
  const std::string still = StillWebP();
  ASSERT_FALSE(still.empty());
  // Each case is a set of stored fields and what the editor should derive from them. The base
  // offset is (size - 44) / 2 plus the stored offset, cut to a whole number: width 101 gives 28.5,
  // so 28, and width 103 gives 29.5, so 29. With -28 stored, width 100 gives 28 - 28 = 0. A zero
  // width leaves both offsets at 0. A stored speed of 0 means 100; others are held to 10 to 200.
  // Bit 2 turns the head box off and bit 32 turns bounce on.
  struct Case {
    RecordFields f;
    int64_t speed, offX, offY;
    bool head, bounce;
  } cases[] = {
      {{"Dancer", 2048, 44, 44, 0, 0, 0}, 100, 0, 0, true, false},
      {{"Dancer", 2048, 100, 60, -28, -8, 0}, 100, 0, 0, true, false},
      {{"Dancer", 2048, 101, 60, 0, 0, 0}, 100, 28, 8, true, false},
      {{"Dancer", 2048, 103, 60, 0, 0, 0}, 100, 29, 8, true, false},
      {{"Dancer", 2048, 0, 60, 5, 5, 150}, 150, 0, 0, true, false},
      {{"Dancer", 2048 | 2, 44, 44, 0, 0, 5}, 10, 0, 0, false, false},
      {{"Dancer", 2048 | 32, 44, 44, 0, 0, 900}, 200, 0, 0, true, true},
      {{"Dancer", 32, 100, 60, 9, 9, 150}, 100, 0, 0, true, true},  // no stored fields without 2048
  };
  for (const auto& c : cases) {
    Editor e;
    ASSERT_TRUE(e.LoadFromPropRecord(PropRecord(still, c.f), 4, 123456));
    ASSERT_EQ(e.allFrames.size(), 1u);
    // A still picture carries no timing, so its one frame gets 100 ms.
    EXPECT_EQ(e.allDelays, std::vector<int64_t>{100});
    EXPECT_EQ(e.ctl.sldSpeed, c.speed) << c.f.flags << " " << c.f.speed;
    EXPECT_EQ(e.mBaseOffsetX, c.offX) << c.f.w;
    EXPECT_EQ(e.mBaseOffsetY, c.offY);
    EXPECT_EQ(e.ctl.chkHead, c.head);
    EXPECT_EQ(e.ctl.chkBounce, c.bounce);
    EXPECT_EQ(e.editPropFlag, c.f.flags);
    EXPECT_EQ(e.ctl.txtPropName, "Dancer");
    EXPECT_EQ(e.rec.title, "Animated Prop Editor - Prop ID 123456");
  }
  // The record's speed of 0 is read as 100 percent, so the single 100 ms frame is shown as 0.1 s.
  Editor one;
  one.LoadFromPropRecord(PropRecord(still), 0, 7);
  EXPECT_EQ(one.rec.Text("lblInfo"), "Frames: 1/1   Duration: 0.1s");
  EXPECT_EQ(one.rec.Text("lblOpacityBaseVal"), "100%");

  // An animated payload keeps its frames and delays.
  const std::string animated =
      WebPCodec::EncodeAnimated(Solids({0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 20, 20), {40, 80, 120}, 100, 0);
  Editor anim;
  ASSERT_TRUE(anim.LoadFromPropRecord(PropRecord(animated), 2, 9));
  EXPECT_EQ(anim.allFrames.size(), 3u);
  EXPECT_EQ(anim.allDelays, (std::vector<int64_t>{40, 80, 120}));
  // The trim range must cover the whole animation after a load, so it ends at index 2 of three
  // frames.
  EXPECT_EQ(anim.trimEnd, 2);
}

TEST(AnimFramesSources, AStoredLengthOutsideTheRecordIsRefused) {
  const std::string still = StillWebP();
  // The claimed lengths are far past the end, zero, negative, and just one byte more than the
  // payload holds. The first would also overflow a 32-bit sum with the 4900-byte header.
  for (int64_t claimed : {int64_t(2147483647), int64_t(0), int64_t(-5), int64_t(still.size()) + 1}) {
    Editor e;
    RecordFields f;
    f.claimed = claimed;
    EXPECT_FALSE(e.LoadFromPropRecord(PropRecord(still, f), 0, 1)) << claimed;
    EXPECT_TRUE(e.allFrames.empty());
  }
  // Here the stored length agrees with the payload, so the refusal has to come from the decoder.
  Editor junk;
  EXPECT_FALSE(junk.LoadFromPropRecord(PropRecord("not a picture at all"), 0, 1));
  EXPECT_FALSE(junk.LoadFromPropRecord(std::string(100, '\0'), 0, 1)) << "shorter than the header";
  // Through the bag: a closed bag gives nothing to read; the user is told and the editor closes.
  ASSERT_FALSE(PropM::BagIsOpen());
  Editor closed;
  closed.LoadFromPropBag(0, 1);
  EXPECT_EQ(closed.rec.messages, std::vector<std::string>{"Failed to decode prop frames"});
  // The message comes with exactly one request to close, and no half-loaded frames stay behind.
  EXPECT_EQ(closed.rec.closes, 1);
  EXPECT_TRUE(closed.allFrames.empty());
}

// Through the bag's own reader: a filed animated prop loads; a position outside the index
// is refused like a record that does not decode.
struct FromTheBag : bagtest::BagFixture {};

TEST_F(FromTheBag, TheReaderTakesOnlyRecordsInsideTheIndex) {
  // Sets up the bag and picks a category before filing, so that the prop made below has somewhere
  // to go.
  PropM::PropBagInitialize();
  PropM::CurrentCatagoryIndex = 1;
  const auto frames = Solids({0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 30, 30);
  const std::string webp = WebPCodec::EncodeAnimated(frames, {50, 60, 70}, 90, 0);
  const auto made = PropM::makepasteLARGEprops(frames[0], PropM::PropFormatWebP, true, webp, 100, 0, 0, "Anim");
  ASSERT_TRUE(made.filed);
  // The editor takes a position in the index, not an id, so the new prop is looked up in PBid. An
  // id that was not found would give PBid.size(), which is one of the refused positions below.
  const int64_t index =
      std::find(PropM::PBid.begin(), PropM::PBid.end(), int32_t(made.id)) - PropM::PBid.begin();
  Editor e;
  e.LoadFromPropBag(index, made.id);
  EXPECT_EQ(e.allFrames.size(), 3u);
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{50, 60, 70}));
  EXPECT_EQ(e.ctl.txtPropName, "Anim");
  EXPECT_TRUE(e.rec.messages.empty());
  // One past the last entry and one before the first: the nearest positions outside the index at
  // either end.
  for (int64_t outside : {int64_t(PropM::PBid.size()), int64_t(-1)}) {
    Editor bad;
    bad.LoadFromPropBag(outside, made.id);
    EXPECT_EQ(bad.rec.messages, std::vector<std::string>{"Failed to decode prop frames"}) << outside;
    EXPECT_EQ(bad.rec.closes, 1);
  }
}

TEST(AnimFramesSources, SummaryTitleAndTrimHandlers) {
  // The duration adds the delays inside the trim, both ends included, and divides by the speed.
  // Frames 1 to 2 take 200 + 400 = 600 ms, which is 0.3 s at 200 percent and 6.0 s at 10 percent.
  // In the third case the missing delay counts as 100, giving 100 + 200 + 100 = 0.4 s.
  struct Case {
    std::vector<int64_t> delays;
    int64_t from, to, speed;
    std::string info;
  } cases[] = {
      {{100, 200, 400}, 1, 2, 200, "Frames: 2/3   Duration: 0.3s"},
      {{100, 200, 400}, 1, 2, 10, "Frames: 2/3   Duration: 6.0s"},
      {{100, 200}, 0, 2, 100, "Frames: 3/3   Duration: 0.4s"},
  };
  for (const auto& c : cases) {
    Editor e;
    e.allFrames = Solids({1, 2, 3});
    e.allDelays = c.delays;
    e.trimStart = c.from;
    e.trimEnd = c.to;
    e.ctl.sldSpeed = c.speed;
    e.updateInfo();
    EXPECT_EQ(e.rec.Text("lblInfo"), c.info);
    EXPECT_EQ(e.rec.Text("lblTrimStartVal"), std::to_string(c.from));
    EXPECT_EQ(e.rec.Text("lblSpeedVal"), std::to_string(c.speed) + "%");
  }
  Editor e;
  // An index of 0 or more marks a prop from the bag, whose id goes in the title.
  e.editPindex = 4;
  e.editPropID = 123456;
  e.updatePropIDTitle();
  EXPECT_EQ(e.rec.title, "Animated Prop Editor - Prop ID 123456");
  e.editPindex = -1;
  e.videoFilePath = "/tmp/clip.webm";
  // With no bag index and a video path set, the title must be left as it is; the marker text would
  // reveal a rewrite.
  e.rec.title = "kept";
  e.updatePropIDTitle();
  EXPECT_EQ(e.rec.title, "kept");
  EXPECT_EQ(AnimFramesState::SumIntArray({}), 0);
  EXPECT_EQ(AnimFramesState::SumIntArray({40, 60, 5}), 105);
  EXPECT_EQ(Editor().GetFrameCount(), 0);

  Editor t;
  t.LoadFrames(Solids({1, 2, 3, 4, 5}), {100, 100, 100, 100, 100}, true, 100);
  // The end goes to 1 first so that moving the start to 3 crosses it.
  t.TrimEndSliderChanged(1);
  t.TrimStartSliderChanged(3);
  EXPECT_EQ(t.trimStart, 3);
  EXPECT_EQ(t.trimEnd, 3) << "the end is pulled along";
  EXPECT_EQ(t.rec.values["sldTrimEnd"], 3);
  EXPECT_EQ(t.currentFrame, 3);
}

// Holds one editor for a whole test, so the clipboard carries over from one Load to the next. The
// three blues differ, which lets a test tell by colour which frame is at an index.
struct ClipboardCase : testing::Test {
  Editor e;
  std::vector<std::shared_ptr<MyPicture>> abc = Solids({0xFF0000AA, 0xFF0000BB, 0xFF0000CC});
  void Load(std::vector<std::shared_ptr<MyPicture>> frames, std::vector<int64_t> delays) {
    e.LoadFrames(frames, delays, true, 100);
  }
  uint32_t Colour(size_t i) { return At(e.allFrames[i], 1, 1); }
};

TEST_F(ClipboardCase, CopyAndPasteAfterTheCurrentFrame) {
  Load(abc, {40, 80, 120});
  e.currentFrame = 1;
  e.CopyCurrentFrame();
  EXPECT_EQ(e.frameClipboardDelay, 80);
  EXPECT_NE(e.frameClipboard, e.allFrames[1]) << "a copy, never the frame";
  // Replaces the clipboard by hand with a colour and delay no frame has, so the pasted frame
  // stands out. Frame, delay, position and trim end must then move together: 50 lands between 80
  // and 120.
  e.frameClipboard = Solid(40, 40, 0xFF00FF00);
  e.frameClipboardDelay = 50;
  e.PasteFrameAfterCurrent();
  ASSERT_EQ(e.allFrames.size(), 4u);
  EXPECT_EQ(Colour(2), 0xFF00FF00u);
  EXPECT_EQ(Colour(3), 0xFF0000CCu);
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{40, 80, 50, 120}));
  EXPECT_EQ(e.currentFrame, 2);
  EXPECT_EQ(e.trimEnd, 3);
  EXPECT_EQ(e.rec.values["sldTrimEnd"], 3);
  // Twice: two independent pictures.
  e.PasteFrameAfterCurrent();
  EXPECT_NE(e.allFrames[2], e.allFrames[3]);
  // Writes straight into the pixels of one pasted picture. If it shared its buffer with the
  // clipboard, the clipboard's first pixel would change too.
  e.allFrames[3]->mNativePic->PixelsForWriting()[0] = 1;
  EXPECT_EQ(Colour(2), 0xFF00FF00u);
  EXPECT_EQ(At(e.frameClipboard, 0, 0), 0xFF00FF00u);
  // At the last frame the copy is appended.
  e.currentFrame = int64_t(e.allFrames.size()) - 1;
  e.PasteFrameAfterCurrent();
  EXPECT_EQ(e.currentFrame, 5);
  EXPECT_EQ(Colour(5), 0xFF00FF00u);

  // A delay list shorter than the frames: copying frame 2 stores 100.
  Load(abc, {40, 80});
  e.currentFrame = 2;
  e.CopyCurrentFrame();
  EXPECT_EQ(e.frameClipboardDelay, 100);
  // A copied frame survives a new animation and pastes into it.
  Load(Solids({0xFF111111, 0xFF222222}), {10, 20});
  // The clipboard still holds frame 2 of the previous animation with its fallback delay of 100,
  // which is why 100 appears between 10 and 20.
  e.currentFrame = 0;
  e.PasteFrameAfterCurrent();
  EXPECT_EQ(Colour(1), 0xFF0000CCu);
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{10, 100, 20}));
}

TEST_F(ClipboardCase, DeletionKeepsTheTrimAndPositionInRange) {
  Load({abc[0]}, {100});
  // The only frame cannot be deleted: the editor beeps and keeps it, so an animation is not
  // emptied this way.
  e.DeleteCurrentFrame();
  EXPECT_EQ(e.rec.beeps, 1);
  EXPECT_EQ(e.allFrames.size(), 1u);

  Load(abc, {1, 2, 3});
  // Deleting the last frame leaves no frame at index 2, so the position steps back to 1, and the
  // delay goes with its frame.
  e.currentFrame = 2;
  e.DeleteCurrentFrame();
  EXPECT_EQ(e.allFrames.size(), 2u);
  EXPECT_EQ(e.currentFrame, 1);
  EXPECT_EQ(e.allDelays, (std::vector<int64_t>{1, 2}));

  Load(Solids({0xA, 0xB, 0xC, 0xD, 0xE}), {1, 2, 3, 4, 5});
  e.TrimEndSliderChanged(2);
  e.TrimStartSliderChanged(1);
  // Set after the trim handlers, since moving the trim start can also move the current frame.
  e.currentFrame = 1;
  e.DeleteCurrentFrame();
  // The next frame slides into the freed index, so the position can stay at 1.
  EXPECT_EQ(Colour(1), 0xCu);
  EXPECT_EQ(e.trimStart, 1);
  // Deletion puts the trim end on the new last frame, index 3 of four, even though it stood at 2
  // before.
  EXPECT_EQ(e.trimEnd, 3);
  EXPECT_EQ(e.rec.values["sldTrimEnd"], 3);
  EXPECT_EQ(e.currentFrame, 1);

  Load(abc, {1, 2, 3});
  // Start, end and position all sit on the frame about to go, so each must come back to 1, the
  // last index left.
  e.TrimStartSliderChanged(2);
  e.currentFrame = 2;
  e.DeleteCurrentFrame();
  EXPECT_EQ(e.allFrames.size(), 2u);
  EXPECT_EQ(e.trimStart, 1);
  EXPECT_EQ(e.trimEnd, 1);
  EXPECT_EQ(e.currentFrame, 1);
  EXPECT_EQ(e.rec.values["sldTrimStart"], 1);
}

}  // namespace
