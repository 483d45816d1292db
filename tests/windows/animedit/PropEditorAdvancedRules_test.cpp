// The animated editor's handlers on its state with a recording view: playback through the
// timer with its stops, trim carry, timeline seeking, the preview's keys, both context
// menus' rows and actions, the layer stack and the layer properties.
#include "windows/animedit/PropEditorAdvancedRules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/draw/Picture.h"

#include "tests/windows/animedit/AnimRecordingView.h"
#include "windows/animedit/OverlayItem.h"

namespace {

namespace R = PropEditorAdvancedRules;
using animtest::RecordingView;

// Runs the editor's handlers on plain state, with a recording view in place of the window. A test
// sets fields or adds layers, calls a handler, then reads the state and what the view recorded:
// timer, control texts, list rows and messages. Menus are built as rows with tags, and such tags
// are what the action functions take, so a renamed tag touches both the row tests and the action
// tests. The result of a key or menu handler tells whether it was taken, which is not the same as
// having changed something.
struct Ed : PropEditorAdvancedState {
  RecordingView rec;
  // The state points at its own member, so a copied Ed would still report to the original's view.
  Ed() { view = &rec; }
  explicit Ed(size_t frames, int64_t delay = 100) : Ed() {
    std::vector<uint32_t> words(frames, 0xFF336699u);
    LoadFrames(animtest::Solids(words), std::vector<int64_t>(frames, delay), true, 100);
  }
  // Adds layers straight to the list, past the limits and without selecting one. Kind 0 is an
  // emoticon, 1 text, 2 a sticker.
  void layers(std::initializer_list<int64_t> kinds) {
    for (int64_t k : kinds) overlays.push_back(std::make_shared<OverlayItem>(k));
  }
};

// Searches depth first through submenus. The pointer goes into rows and must not be used once rows
// is assigned again; a missing tag gives null.
const R::MenuRow* find(const std::vector<R::MenuRow>& rows, const std::string& tag) {
  for (const auto& r : rows) {
    if (r.tag == tag) return &r;
    if (auto* s = find(r.sub, tag)) return s;
  }
  return nullptr;
}

TEST(PropEditorAdvancedRules, TimerStepsStopsAndPeriods) {
  Ed e(4);
  e.playing = true;
  e.currentFrame = 0;
  e.playbackMode = 2;
  std::vector<int64_t> shown;
  // The comma runs the tick before the frame is read. From 0 the trip is up to 3 and back, with 3
  // shown once at the turn.
  for (int i = 0; i < 6; ++i) R::PlaybackTick(e), shown.push_back(e.currentFrame);
  EXPECT_EQ(shown, (std::vector<int64_t> {1, 2, 3, 2, 1, 0}));
  struct P {
    int64_t speed, delay, period;
  } periods[] = {{200, 100, 50}, {200, 30, 20}, {10, 100, 1000}, {30, 100, 333}, {100, 0, 20}};
  for (const auto& p : periods) {
    Ed f(3, p.delay);
    f.ctl.sldSpeed = p.speed;
    R::PlaybackTick(f);
    EXPECT_EQ(f.rec.timerPeriod, p.period) << p.delay << " at " << p.speed;
  }
  // Once: stops at the trim end, and every stop is the same three changes.
  Ed once(4);
  // Loading leaves the editor playing, as the first tick's move from 2 to 3 shows; only the second
  // tick, already at the trim end, stops it.
  once.playbackMode = 3;
  once.currentFrame = 2;
  R::PlaybackTick(once);
  R::PlaybackTick(once);
  EXPECT_EQ(once.currentFrame, 3);
  EXPECT_FALSE(once.playing);
  EXPECT_FALSE(once.rec.timerRunning);
  EXPECT_EQ(once.rec.Text("btnPlayPause"), ">");
  R::PlayPause(once);
  EXPECT_TRUE(once.playing && once.rec.timerRunning);
  EXPECT_EQ(once.rec.Text("btnPlayPause"), "||");
  // Paused, a tick changes nothing.
  R::PlayPause(once);
  const int64_t at = once.currentFrame;
  R::PlaybackTick(once);
  EXPECT_EQ(once.currentFrame, at);
  R::RestartAtTrimStart(once);
  EXPECT_EQ(once.currentFrame, once.trimStart);
  EXPECT_TRUE(once.playing && once.rec.timerRunning);
}

TEST(PropEditorAdvancedRules, TrimCarryAndTimelineSeek) {
  Ed e(10);
  e.TrimStartSliderChanged(7);
  // An end set before the start pulls the start down with it, so the 7 becomes 5.
  e.TrimEndSliderChanged(5);
  EXPECT_EQ(e.trimStart, 5);
  EXPECT_EQ(e.trimEnd, 5);
  e.TrimEndSliderChanged(9);
  e.TrimStartSliderChanged(0);
  // Ten frames share a timeline 640 wide, 64 each: 63 is still frame 0 and 64 is frame 1.
  // Positions outside are held to the first or last frame.
  struct S {
    int64_t x, frame;
  } seeks[] = {{0, 0}, {63, 0}, {64, 1}, {639, 9}, {900, 9}, {-5, 0}};
  for (const auto& s : seeks) {
    e.playing = true;
    R::SeekTimeline(e, s.x);
    EXPECT_EQ(e.currentFrame, s.frame) << s.x;
    EXPECT_FALSE(e.playing);
    EXPECT_EQ(e.rec.Text("btnPlayPause"), ">");
  }
}

TEST(PropEditorAdvancedRules, PreviewKeys) {
  // taken is what PreviewKey returns; check then looks at an editor of three frames that got only
  // this key. Plain c switches the centre snap off, while c with the modifier copies the frame and
  // leaves the snap on. Codes 27 and 127 are not taken when no layer is selected, and 28 steps
  // back from frame 0 round to 2.
  struct K {
    std::string key;
    bool modifier, taken;
    std::function<bool(Ed&)> check;
  } keys[] = {
      {"g", false, true, [](Ed& e) { return e.showGrid; }},
      {"G", true, true, [](Ed& e) { return e.showGrid; }},
      {"t", false, true, [](Ed& e) { return e.showThirds; }},
      {"s", false, true, [](Ed& e) { return e.showSafeArea; }},
      {"o", false, true, [](Ed& e) { return e.showOnion; }},
      {"r", false, true, [](Ed& e) { return e.snapToGrid; }},
      {"c", false, true, [](Ed& e) { return !e.snapToCenter; }},
      {"c", true, true, [](Ed& e) { return e.snapToCenter && e.frameClipboard != nullptr; }},
      {"z", true, false, [](Ed&) { return true; }},
      {"x", false, false, [](Ed&) { return true; }},
      {"", false, false, [](Ed&) { return true; }},
      {std::string(1, char(27)), false, false, [](Ed&) { return true; }},
      {std::string(1, char(127)), false, false, [](Ed&) { return true; }},
      {std::string(1, char(28)), false, true, [](Ed& e) { return e.currentFrame == 2 && !e.playing; }},
      {std::string(1, char(29)), false, true, [](Ed& e) { return e.currentFrame == 1; }},
  };
  for (const auto& k : keys) {
    Ed e(3);
    int pushed = 0;
    EXPECT_EQ(R::PreviewKey(e, k.key, k.modifier, [&] { ++pushed; }), k.taken) << "key " << k.key;
    EXPECT_TRUE(k.check(e)) << "key " << k.key;
  }
  Ed e(3);
  int pushed = 0;
  EXPECT_TRUE(R::PreviewKey(e, " ", false, [&] { ++pushed; }));
  EXPECT_EQ(pushed, 1);
  // Delete: a locked layer stays, an unlocked one goes; Escape drops the selection.
  e.layers({1, 1});
  e.overlays[1]->locked = true;
  e.selectedOverlay = 1;
  // Taken means handled, not deleted: the locked layer stays.
  EXPECT_TRUE(R::PreviewKey(e, std::string(1, char(127)), false, {}));
  EXPECT_EQ(e.overlays.size(), 2u);
  e.selectedOverlay = 0;
  // Code 8 deletes as 127 does, and the selection is dropped with the layer.
  EXPECT_TRUE(R::PreviewKey(e, std::string(1, char(8)), false, {}));
  EXPECT_EQ(e.overlays.size(), 1u);
  EXPECT_EQ(e.selectedOverlay, -1);
  e.selectedOverlay = 0;
  EXPECT_TRUE(R::PreviewKey(e, std::string(1, char(27)), false, {}));
  EXPECT_EQ(e.selectedOverlay, -1);
  EXPECT_EQ(e.rec.listSelected, -1);
}

TEST(PropEditorAdvancedRules, PreviewMenuEnabling) {
  const char* needFrames[] = {"paint_enter", "propeditor_colors", "propeditor_rot_cw", "propeditor_crop_square",
                              "propeditor_copyframe"};
  // Paste needs both a frame to work on and a copied one, and delete needs a second frame, so the
  // last one cannot be removed from this menu.
  struct Case {
    size_t frames;
    bool clipboard;
    bool needs, paste, remove;
  } cases[] = {{0, false, false, false, false}, {1, false, true, false, false}, {1, true, true, true, false},
               {2, true, true, true, true}};
  for (const auto& c : cases) {
    Ed e(c.frames);
    if (c.clipboard) e.CopyCurrentFrame();
    const auto rows = R::PreviewMenu(e, false);
    for (const char* tag : needFrames) EXPECT_EQ(find(rows, tag)->enabled, c.needs) << tag << " " << c.frames;
    EXPECT_EQ(find(rows, "propeditor_pasteframe")->enabled, c.paste);
    EXPECT_EQ(find(rows, "propeditor_deleteframe")->enabled, c.remove);
    EXPECT_TRUE(find(rows, "propeditor_pb_loop")->enabled && find(rows, "propeditor_pb_loop")->checked);
    EXPECT_EQ(find(rows, "edit_panel_toggle")->caption, "Open 2x edit panel\u2026");
    EXPECT_EQ(rows.back().tag, "propeditor_onion") << "no layer section without a selection";
  }
  Ed e(10);
  e.layers({1});
  e.overlays[0]->SetKeyframeAtPose(0, 0.5f, 0.5f, 0, 100, 1, 0);
  e.overlays[0]->SetKeyframeAtPose(9, 0.5f, 0.5f, 0, 100, 1, 0);
  e.selectedOverlay = 0;
  e.currentFrame = 9;
  auto rows = R::PreviewMenu(e, true);
  EXPECT_EQ(find(rows, "edit_panel_toggle")->caption, "Close 2x edit panel");
  // Captions count frames from 1, so index 9 reads as frame 10; the 2 in brackets below is the
  // number of keyframes.
  EXPECT_EQ(find(rows, "overlay_remove_keyframe")->caption, "Remove keyframe at frame 10");
  EXPECT_EQ(find(rows, "overlay_clear_keyframes")->caption, "Clear all keyframes on Text (2)");
  EXPECT_EQ(find(rows, "overlay_track_from_here"), nullptr) << "nothing left to track";
  // A lock disables setting a keyframe and takes the tracking row away, even at frame 0 where
  // there are frames ahead to track.
  e.overlays[0]->locked = true;
  e.currentFrame = 0;
  rows = R::PreviewMenu(e, false);
  EXPECT_FALSE(find(rows, "overlay_set_keyframe")->enabled);
  EXPECT_EQ(find(rows, "overlay_set_keyframe")->caption, "Set keyframe here on Text (frame 1)");
  EXPECT_EQ(find(rows, "overlay_track_from_here"), nullptr);
  // Paint mode: eleven entries, the size submenu marking the size in force.
  e.paintMode = true;
  e.paintSize = 4;
  rows = R::PreviewMenu(e, false);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(find(rows, "paint_size_menu")->sub.size(), 9u);
  EXPECT_TRUE(find(rows, "paint_size_4")->checked);
  EXPECT_FALSE(find(rows, "paint_size_8")->checked);
  EXPECT_FALSE(find(rows, "paint_undo")->enabled);
  // 5 is not among the nine sizes offered, so the caption names it but no row is checked.
  e.paintSize = 5;
  rows = R::PreviewMenu(e, false);
  EXPECT_EQ(find(rows, "paint_size_menu")->caption, "Size: 5 px");
  for (const auto& r : find(rows, "paint_size_menu")->sub) EXPECT_FALSE(r.checked);
}

TEST(PropEditorAdvancedRules, PreviewMenuActions) {
  Ed e(3);
  int toggles = 0;
  auto act = [&](const std::string& tag) { return R::PreviewMenuAction(e, tag, [&] { ++toggles; }); };
  // Choosing reverse leaves the stored direction alone; choosing ping-pong sets it forward again.
  e.pingPongDir = -1;
  EXPECT_TRUE(act("propeditor_pb_reverse"));
  EXPECT_EQ(e.pingPongDir, -1);
  EXPECT_TRUE(act("propeditor_pb_pingpong"));
  EXPECT_EQ(e.playbackMode, 2);
  EXPECT_EQ(e.pingPongDir, 1);
  EXPECT_TRUE(act("propeditor_pb_once"));
  EXPECT_EQ(e.playbackMode, 3);
  EXPECT_TRUE(act("propeditor_showgrid"));
  EXPECT_TRUE(e.showGrid);
  EXPECT_TRUE(act("edit_panel_toggle"));
  EXPECT_EQ(toggles, 1);
  EXPECT_TRUE(act("paint_size_48"));
  EXPECT_EQ(e.paintSize, 48);
  // The size is read from the end of the tag; one that holds no number gives 1.
  EXPECT_TRUE(act("paint_size_abc"));
  EXPECT_EQ(e.paintSize, 1);
  EXPECT_TRUE(act("overlay_set_keyframe")) << "taken without a selection, changing nothing";
  EXPECT_FALSE(act("no_such_tag"));
  e.layers({1});
  e.selectedOverlay = 0;
  e.currentFrame = 1;
  EXPECT_TRUE(act("overlay_set_keyframe"));
  ASSERT_EQ(e.overlays[0]->keyframes.size(), 1u);
  EXPECT_EQ(e.overlays[0]->keyframes[0].frameIdx, 1);
}

TEST(PropEditorAdvancedRules, LayerStack) {
  // Limits per kind, each with its message; duplicates refused at the limit too.
  struct L {
    int64_t kind, limit;
    const char* message;
  } limits[] = {{0, 5, "Maximum 5 emoticon overlays"},
                {1, 3, "Maximum 3 text overlay"},
                {2, 8, "Maximum 8 sticker overlays"}};
  for (const auto& l : limits) {
    Ed e(1);
    for (int64_t i = 0; i < l.limit; ++i) e.overlays.push_back(std::make_shared<OverlayItem>(l.kind));
    EXPECT_EQ(R::LimitMessage(l.kind), l.message);
    e.selectedOverlay = 0;
    // The action counts as taken although the limit refuses the copy; the message is the sign of
    // the refusal.
    EXPECT_TRUE(R::LayerMenuAction(e, "duplicate", {}));
    EXPECT_EQ(int64_t(e.overlays.size()), l.limit);
    ASSERT_EQ(e.rec.messages.size(), 1u);
    EXPECT_EQ(e.rec.messages[0], l.message);
  }
  Ed e(1);
  e.layers({0, 0, 0, 0, 0});
  EXPECT_TRUE(R::AddTextLayer(e)) << "emoticons do not count against text";
  EXPECT_EQ(e.selectedOverlay, 5);
  EXPECT_EQ(e.rec.listSelected, 5);

  // Duplicate at 0.93 is held at 0.95; at 0.5 it moves to 0.55; a locked source gives an
  // unlocked copy on top.
  Ed d(1);
  d.layers({1});
  d.overlays[0]->x = 0.93f, d.overlays[0]->y = 0.5f, d.overlays[0]->locked = true;
  d.selectedOverlay = 0;
  EXPECT_TRUE(R::LayerMenuAction(d, "duplicate", {}));
  ASSERT_EQ(d.overlays.size(), 2u);
  EXPECT_FLOAT_EQ(d.overlays[1]->x, 0.95f);
  EXPECT_FLOAT_EQ(d.overlays[1]->y, 0.55f);
  EXPECT_FALSE(d.overlays[1]->locked);
  EXPECT_EQ(d.selectedOverlay, 1);

  // Reorder by row tags: the last row dragged to the top.
  Ed r(1);
  r.layers({0, 1, 2});
  auto a = r.overlays[0], b = r.overlays[1], c = r.overlays[2];
  // Each entry is the old index of the layer now in that row, so row 0 gets old 2, row 1 old 0 and
  // row 2 old 1. The last argument is the selected row.
  R::ListChanged(r, {2, 0, 1}, 0);
  EXPECT_EQ(r.overlays, (std::vector<std::shared_ptr<OverlayItem>> {c, a, b}));
  EXPECT_EQ(r.selectedOverlay, 0);
  // Up, Dn and the two deletes.
  r.selectedOverlay = 1;
  // The selection goes with the moved layer, and a move past either end does nothing.
  R::MoveSelectedUp(r);
  EXPECT_EQ(r.overlays[0], a);
  EXPECT_EQ(r.selectedOverlay, 0);
  R::MoveSelectedUp(r);
  EXPECT_EQ(r.selectedOverlay, 0);
  r.selectedOverlay = 2;
  R::MoveSelectedDown(r);
  EXPECT_EQ(r.selectedOverlay, 2);
  // The menu's delete selects the layer that is now last, while DeleteSelected below leaves
  // nothing selected. One layer remains for the steps that follow.
  EXPECT_TRUE(R::LayerMenuAction(r, "delete", {}));
  EXPECT_EQ(r.selectedOverlay, 1) << "the new top layer";
  R::DeleteSelected(r);
  EXPECT_EQ(r.selectedOverlay, -1);
  // Rename: blanks clear the name.
  r.overlays[0]->customName = "Old";
  R::RenameLayer(r, 0, "   ");
  EXPECT_EQ(r.overlays[0]->customName, "");
  R::RenameLayer(r, 0, "  Star ");
  EXPECT_EQ(r.overlays[0]->customName, "Star");
  // Hide and lock reach the row's marks.
  r.selectedOverlay = 0;
  R::LayerMenuAction(r, "toggleVisible", {});
  R::LayerMenuAction(r, "toggleLocked", {});
  EXPECT_EQ(R::LayerMenu(r)[0].caption, "Show layer");
  EXPECT_EQ(R::LayerMenu(r)[1].caption, "Unlock layer");
  // Searching backwards from position 0 tests only the start of the text, so the row has to begin
  // with both marks.
  EXPECT_EQ(r.rec.listRows[0].text.rfind("[HL] ", 0), 0u);
  EXPECT_TRUE(R::LayerMenuAction(r, "delete", {}));
  EXPECT_EQ(r.rec.messages.back(), "Layer is locked. Unlock it first to delete.");
  EXPECT_EQ(r.overlays.size(), 1u);
}

TEST(PropEditorAdvancedRules, LayerPropertiesAndText) {
  Ed e(1);
  e.layers({0, 1});
  // No selection: nothing changes.
  R::SetProperty(e, R::Property::Opacity, 37);
  EXPECT_FLOAT_EQ(e.overlays[0]->opacity, 1.0f);
  e.selectedOverlay = 1;
  // Values arrive as whole percentages; opacity is stored as a fraction, while scale stays a
  // percentage.
  R::SetProperty(e, R::Property::Opacity, 37);
  EXPECT_FLOAT_EQ(e.overlays[1]->opacity, 0.37f);
  EXPECT_EQ(e.rec.Text("lblOvOpacity"), "Overlay Opacity: 37%");
  // Text-only properties skip an emoticon.
  e.selectedOverlay = 0;
  R::SetProperty(e, R::Property::FontSize, 40);
  EXPECT_EQ(e.overlays[0]->fontSize, 20);
  R::SetProperty(e, R::Property::Scale, 150);
  EXPECT_EQ(e.overlays[0]->scalePercent, 150);

  // At most four lines are kept. CR, CRLF and LF each count as one break, so the second text has
  // exactly four lines and is stored as typed. A cut text is joined again with CRLF, and in the
  // third text the empty line after the last break counts as a fifth.
  struct T {
    std::string typed, stored;
    bool cut;
  } texts[] = {{"a\nb\nc\nd\ne", "a\r\nb\r\nc\r\nd", true},
               {"a\rb\r\nc\nd", "a\rb\r\nc\nd", false},
               {"a\nb\nc\nd\n", "a\r\nb\r\nc\r\nd", true},
               {"", "", false}};
  for (const auto& t : texts) {
    Ed f(1);
    f.layers({1});
    f.selectedOverlay = 0;
    std::string putBack;
    int64_t start = -1;
    // The callback is handed the shortened text when something was cut. The 100 passed in lies
    // past that text, whose length is 10, so the position comes back as 10.
    R::OverlayTextChanged(f, t.typed, 100, [&](const std::string& s, int64_t at) { putBack = s, start = at; }, {});
    EXPECT_EQ(f.overlays[0]->text, t.stored);
    EXPECT_EQ(!putBack.empty(), t.cut);
    if (t.cut) { EXPECT_EQ(start, int64_t(t.stored.size())); }
  }
}

}  // namespace

namespace {

// Stickers from picture files: scaled to at most 110 a side (a side never below 1), a
// file the loader cannot read refused with its message.
TEST(PropEditorAdvancedRules, StickersFromFiles) {
  const auto folder = kc_test::FreshFolder("animstickers");
  // One factor serves both sides: 110 / 400 is 0.275, so 300 becomes 82.5 and is cut to 82. For
  // 1000 by 5 the factor 0.11 would leave 0.55, raised to 1. The 110 by 90 picture fits and keeps
  // its size.
  struct Case {
    int64_t w, h, keptW, keptH;
  } cases[] = {{400, 300, 110, 82}, {1000, 5, 110, 1}, {110, 90, 110, 90}};
  for (const auto& c : cases) {
    auto pic = fw::Picture::New(c.w, c.h);
    const auto png = pic->ToData(fw::Picture::FormatPNG);
    const auto path = folder / ("s" + std::to_string(c.w) + ".png");
    { std::ofstream(path, std::ios::binary) << png.ToString(); }
    Ed e(1);
    ASSERT_TRUE(R::AddStickerLayer(e, path.string())) << c.w;
    ASSERT_EQ(e.overlays.size(), 1u);
    EXPECT_EQ(e.overlays[0]->stickerImage->Width, c.keptW);
    EXPECT_EQ(e.overlays[0]->stickerImage->Height, c.keptH);
    EXPECT_EQ(e.overlays[0]->stickerSourcePath, path.string());
    EXPECT_EQ(e.selectedOverlay, 0);
  }
  { std::ofstream(folder / "junk.png") << "not a picture"; }
  Ed e(1);
  // The content decides, not the .png ending: no layer is added and one message is shown.
  EXPECT_FALSE(R::AddStickerLayer(e, (folder / "junk.png").string()));
  ASSERT_EQ(e.rec.messages.size(), 1u);
  EXPECT_EQ(e.rec.messages[0], "Unsupported image format.");
  EXPECT_TRUE(e.overlays.empty());
}

}  // namespace
