// The preview's and the layer list's context menus: rows built from the state on every
// request, and one action per tag.
#include <algorithm>
#include <cstdlib>

#include "platform/gui/MenuItem.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/animedit/PropEditorAdvancedRules.h"

namespace PropEditorAdvancedRules {

namespace {
using Row = MenuRow;
// The caption "-" is what marks a separator to the code that builds the menu items; the empty tag
// matches no action.
Row sep() { return {"-", "", true, false, {}}; }
// Each size supplies a caption, a check mark and the number at the end of a tag, so a size added
// here needs no new branch in PreviewMenuAction.
const int64_t kBrushSizes[] = {1, 2, 4, 8, 12, 16, 24, 32, 48};

// Run after every keyframe change: the info text, the preview and the timeline canvas are each
// brought up to date. The view may be absent, in which case only the repaint is skipped.
void refreshKeyframes(PropEditorAdvancedState& s) {
  s.updateInfo();
  s.showFrame();
  if (s.view) s.view->RepaintControl("canvasTimeline", false);
}
}  // namespace

// Builds the rows afresh from the state and changes nothing, so enabling and check marks hold for
// the moment the menu opens. Each tag must match a branch in PreviewMenuAction, or choosing the
// row does nothing.
std::vector<MenuRow> PreviewMenu(const PropEditorAdvancedState& s, bool editPanelOpen) {
  const bool frames = !s.allFrames.empty();
  // Paint mode has a menu of its own and returns early, so frame, playback and layer rows cannot
  // be chosen while painting.
  if (s.paintMode) {
    // The parent row's tag begins like the size tags below it, which is why PreviewMenuAction
    // excludes it by name. A check mark needs an exact match: at a size of 10 no row is ticked.
    Row size {"Size: " + std::to_string(s.paintSize) + " px", "paint_size_menu", true, false, {}};
    for (int64_t px : kBrushSizes)
      size.sub.push_back({std::to_string(px) + " px", "paint_size_" + std::to_string(px), true, s.paintSize == px, {}});
    return {{"Tool: Brush", "paint_tool_brush", true, s.paintTool == 0, {}},
            {"Tool: Eraser", "paint_tool_eraser", true, s.paintTool == 1, {}},
            {"Tool: Fill (bucket)", "paint_tool_fill", true, s.paintTool == 2, {}},
            sep(),
            size,
            {"Color\u2026", "paint_color", true, false, {}},
            sep(),
            {"Undo last stroke", "paint_undo", !s.paintSnapshot.empty(), false, {}},
            {"Clear frame", "paint_clear", frames, false, {}},
            sep(),
            {"Exit paint mode", "paint_exit", true, false, {}}};
  }
  // Rows that work on frames are greyed out while there are none. Pasting also needs a copied
  // frame, and deleting needs at least two frames, so the menu cannot remove the last one.
  std::vector<Row> rows = {
      {"Enter paint mode", "paint_enter", frames, false, {}},
      {"Adjust colors\u2026", "propeditor_colors", frames, false, {}},
      {"Remove background color\u2026", "propeditor_bgremove", frames, false, {}},
      sep(),
      {"Playback: Loop", "propeditor_pb_loop", true, s.playbackMode == 0, {}},
      {"Playback: Reverse", "propeditor_pb_reverse", true, s.playbackMode == 1, {}},
      {"Playback: Ping-pong", "propeditor_pb_pingpong", true, s.playbackMode == 2, {}},
      sep(),
      {"Rotate 90\u00b0 clockwise", "propeditor_rot_cw", frames, false, {}},
      {"Rotate 90\u00b0 counter-clockwise", "propeditor_rot_ccw", frames, false, {}},
      {"Rotate 180\u00b0", "propeditor_rot_180", frames, false, {}},
      {"Flip horizontal", "propeditor_flip_h", frames, false, {}},
      {"Flip vertical", "propeditor_flip_v", frames, false, {}},
      {"Crop to square (center)", "propeditor_crop_square", frames, false, {}},
      {"Shape crop\u2026", "propeditor_shapecrop", frames, false, {}},
      sep(),
      {"Copy frame", "propeditor_copyframe", frames, false, {}},
      {"Paste frame after current", "propeditor_pasteframe", frames && s.frameClipboard != nullptr, false, {}},
      {"Delete frame", "propeditor_deleteframe", s.allFrames.size() >= 2, false, {}},
      {editPanelOpen ? "Close 2x edit panel" : "Open 2x edit panel\u2026", "edit_panel_toggle", true, false, {}},
      sep(),
      {"Show grid", "propeditor_showgrid", true, s.showGrid, {}},
      {"Snap to grid", "propeditor_snapgrid", true, s.snapToGrid, {}},
      {"Snap to center", "propeditor_snapcenter", true, s.snapToCenter, {}},
      sep(),
      {"Rule of thirds", "propeditor_thirds", true, s.showThirds, {}},
      {"Safe area", "propeditor_safearea", true, s.showSafeArea, {}},
      {"Onion skin (prev + next)", "propeditor_onion", true, s.showOnion, {}},
  };
  // The rows from here on act on the selected layer and are left out entirely without one.
  if (!s.HasValidSelection()) return rows;
  // Frames are counted from zero in the state and from one in the captions: index 4 reads "frame
  // 5".
  const OverlayItem& o = *s.overlays[size_t(s.selectedOverlay)];
  // A layer's or a file's name: an "&" in it is no menu key.
  const std::string label = fw::MenuItem::LiteralCaption(o.GetLabel()), n = std::to_string(s.currentFrame + 1);
  rows.push_back(sep());
  // Stays in the menu but greyed out for a locked layer, whereas the rows below are added only
  // when they have something to act on.
  rows.push_back({"Set keyframe here on " + label + " (frame " + n + ")", "overlay_set_keyframe", frames && !o.locked,
                  false, {}});
  if (o.HasKeyframeAt(s.currentFrame))
    rows.push_back({"Remove keyframe at frame " + n, "overlay_remove_keyframe", true, false, {}});
  if (!o.keyframes.empty())
    rows.push_back({"Clear all keyframes on " + label + " (" + std::to_string(o.keyframes.size()) + ")",
                    "overlay_clear_keyframes", true, false, {}});
  // Tracking needs a later frame inside the trim range. With trimEnd 20 and 12 frames the last one
  // is 11, so the row appears up to frame 10. The signed cast makes an empty list give -1, which
  // rules the row out.
  const int64_t lastTrackable = std::min<int64_t>(s.trimEnd, int64_t(s.allFrames.size()) - 1);
  if (s.currentFrame < lastTrackable && !o.locked)
    rows.push_back({"Track " + label + " across frames from here\u2026", "overlay_track_from_here", true, false, {}});
  return rows;
}

// Runs the action for one tag. True means that the tag is known, even when the state left nothing
// to do; false is kept for unknown tags, including the empty one of a separator.
bool PreviewMenuAction(PropEditorAdvancedState& s, const std::string& tag,
                       const std::function<void()>& toggleEditPanel) {
  // Flips a view option in place. A redraw is asked for only where the option shows in the
  // picture: the grid and the guides do, the two snap settings do not.
  auto toggle = [&](bool& flag, bool redraw) {
    flag = !flag;
    if (redraw) s.showFrame();
    return true;
  };
  // Wraps each keyframe edit: checks that a layer is still selected, hands it to the change and
  // then refreshes. Without a selection the tag still counts as handled.
  auto keyframe = [&](auto&& change) {
    if (!s.HasValidSelection()) return true;
    change(*s.overlays[size_t(s.selectedOverlay)]);
    refreshKeyframes(s);
    return true;
  };
  if (tag == "propeditor_showgrid") return toggle(s.showGrid, true);
  if (tag == "propeditor_snapgrid") return toggle(s.snapToGrid, false);
  if (tag == "propeditor_snapcenter") return toggle(s.snapToCenter, false);
  if (tag == "propeditor_thirds") return toggle(s.showThirds, true);
  if (tag == "propeditor_safearea") return toggle(s.showSafeArea, true);
  if (tag == "propeditor_onion") return toggle(s.showOnion, true);
  // The comma operator runs the parts from left to right and returns the last, so each of these
  // lines does its work and then yields true. Loop and ping-pong also set the direction back to 1.
  if (tag == "propeditor_pb_loop") return s.playbackMode = 0, s.pingPongDir = 1, true;
  if (tag == "propeditor_pb_reverse") return s.playbackMode = 1, true;
  if (tag == "propeditor_pb_pingpong") return s.playbackMode = 2, s.pingPongDir = 1, true;
  if (tag == "propeditor_pb_once") return s.playbackMode = 3, true;
  if (tag == "propeditor_copyframe") return s.CopyCurrentFrame(), true;
  if (tag == "propeditor_pasteframe") return s.PasteFrameAfterCurrent(), true;
  if (tag == "propeditor_deleteframe") return s.DeleteCurrentFrame(), true;
  if (tag == "propeditor_rot_cw") return s.RotateAllFrames(true), true;
  if (tag == "propeditor_rot_ccw") return s.RotateAllFrames(false), true;
  // A half turn is made of two clockwise quarter turns, so it needs no operation of its own but
  // goes through the frames twice.
  if (tag == "propeditor_rot_180") return s.RotateAllFrames(true), s.RotateAllFrames(true), true;
  if (tag == "propeditor_flip_h") return s.FlipAllFrames(true), true;
  if (tag == "propeditor_flip_v") return s.FlipAllFrames(false), true;
  if (tag == "propeditor_crop_square") return s.CropAllFramesToSquare(), true;
  if (tag == "propeditor_colors") return s.AdjustAllFramesColors(), true;
  if (tag == "propeditor_bgremove") return s.RemoveBackgroundFromFrames(), true;
  if (tag == "propeditor_shapecrop") return s.ShapeCropFrames(), true;
  if (tag == "paint_enter") return s.PaintEnter(), true;
  if (tag == "edit_panel_toggle") {
    // The opener is optional; without it the tag is still reported as handled.
    if (toggleEditPanel) toggleEditPanel();
    return true;
  }
  if (tag == "overlay_set_keyframe")
    return keyframe([&](OverlayItem& o) {
      // The pose is read before the keyframe is written, so the new keyframe fixes the layer where
      // it already stands at this frame, whether that came from other keyframes or from the layer
      // itself.
      const auto pose = o.GetInterpolatedAt(s.currentFrame);
      o.SetKeyframeAtPose(s.currentFrame, pose.x, pose.y, pose.angle, pose.scalePercent, pose.opacity, 0);
    });
  if (tag == "overlay_remove_keyframe") return keyframe([&](OverlayItem& o) { o.RemoveKeyframeAt(s.currentFrame); });
  if (tag == "overlay_clear_keyframes") return keyframe([](OverlayItem& o) { o.ClearKeyframes(); });
  if (tag == "overlay_track_from_here") return s.TrackOverlayFromCurrentFrame(), true;
  if (tag == "paint_exit") return s.PaintExit(), true;
  if (tag == "paint_tool_brush") return s.paintTool = 0, s.updatePaintInfo(), true;
  if (tag == "paint_tool_eraser") return s.paintTool = 1, s.updatePaintInfo(), true;
  if (tag == "paint_tool_fill") return s.paintTool = 2, s.updatePaintInfo(), true;
  if (tag == "paint_color") return s.PaintPickColor(), true;
  if (tag == "paint_undo") return s.PaintUndo(), true;
  if (tag == "paint_clear") return s.PaintClearFrame(), true;
  // Any tag with this prefix is a size, read from the 11th character on: "paint_size_24" gives 24.
  // The submenu's own tag has no number and would be read as 0, so it is kept out.
  if (tag.rfind("paint_size_", 0) == 0 && tag != "paint_size_menu") {
    s.PaintSetSize(std::atoll(tag.c_str() + 11));
    return true;
  }
  return false;
}

std::vector<MenuRow> LayerMenu(const PropEditorAdvancedState& s) {
  // No rows without a selection; the list's handler takes that as a sign to show no menu.
  if (!s.HasValidSelection()) return {};
  const OverlayItem& o = *s.overlays[size_t(s.selectedOverlay)];
  // The first two captions name what a click will do, not the present state: a visible layer
  // offers "Hide layer".
  return {{o.visible ? "Hide layer" : "Show layer", "toggleVisible", true, false, {}},
          {o.locked ? "Unlock layer" : "Lock layer", "toggleLocked", true, false, {}},
          sep(),
          {"Rename layer\u2026", "rename", true, false, {}},
          {"Duplicate layer", "duplicate", true, false, {}},
          sep(),
          {"Delete layer", "delete", true, false, {}}};
}

// False means no selection or an unknown tag. A refused action, such as deleting a locked layer,
// returns true because the user has had the answer.
bool LayerMenuAction(PropEditorAdvancedState& s, const std::string& tag,
                     const std::function<void(int64_t, const std::string&)>& rename) {
  if (!s.HasValidSelection()) return false;
  // A shared pointer is copied here, not a reference into the vector, so the layer stays valid
  // while the branches below add to the stack or erase from it.
  auto layer = s.overlays[size_t(s.selectedOverlay)];
  // Refreshes the list first and then selects the row again, since the refresh may rebuild the
  // rows. With a selection of -1, as after deleting the last layer, no row is selected.
  auto reselect = [&] {
    s.refreshOverlayList();
    if (s.view && s.selectedOverlay >= 0) s.view->SelectListRow("lstOverlays", s.selectedOverlay);
  };
  if (tag == "toggleVisible") {
    layer->visible = !layer->visible;
    reselect();
    s.showFrame();
    return true;
  }
  if (tag == "toggleLocked") {
    layer->locked = !layer->locked;
    reselect();
    // Locking also reloads the property controls, which showing and hiding does not need.
    s.updateOverlayControls();
    s.showFrame();
    return true;
  }
  if (tag == "rename") {
    // This only starts the edit with the present custom name. The new name comes back through
    // RenameLayer once the cell has been edited.
    if (rename) rename(s.selectedOverlay, layer->customName);
    return true;
  }
  if (tag == "duplicate") {
    // Refused at the kind's limit, with the add button's message.
    if (CountKind(s, layer->overlayType) >= LimitOf(layer->overlayType)) {
      if (s.view) s.view->ShowMessage(LimitMessage(layer->overlayType));
      return true;
    }
    // The copy goes to the end of the stack, wherever its source stands, and becomes the
    // selection.
    s.overlays.push_back(DuplicateOf(*layer));
    s.selectedOverlay = int64_t(s.overlays.size()) - 1;
    reselect();
    s.updateOverlayControls();
    s.showFrame();
    return true;
  }
  if (tag == "delete") {
    if (layer->locked) {
      if (s.view) s.view->ShowMessage("Layer is locked. Unlock it first to delete.");
      return true;
    }
    s.overlays.erase(s.overlays.begin() + s.selectedOverlay);
    // The selection keeps its index and so falls on the layer that moved into the gap. Only past
    // the end is it pulled back: deleting index 2 of three layers selects 1, and deleting the only
    // layer gives -1.
    if (s.selectedOverlay > int64_t(s.overlays.size()) - 1) s.selectedOverlay = int64_t(s.overlays.size()) - 1;
    reselect();
    s.updateOverlayControls();
    s.showFrame();
    return true;
  }
  return false;
}

}  // namespace PropEditorAdvancedRules
