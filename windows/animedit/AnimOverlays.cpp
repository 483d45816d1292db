// The animation editor's layer stack: burn-in and the layer panel.
#include <algorithm>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "windows/animedit/AnimFramesState.h"

// Draws the layers into frame pixels and keeps the layer panel in step with the overlays list and
// the selection. The list's order is both the drawing order and the row order, so a later layer is
// painted over an earlier one. A refresh rebuilds the rows and the add buttons' limits, restores
// the selected row and then updates the controls for that layer. The burn-in changes the pictures
// it is given, so a caller that wants clean frames afterwards has to pass copies.
void AnimFramesState::burnOverlaysIntoFrames(const std::vector<std::shared_ptr<MyPicture>>& frames,
                                             const std::vector<int64_t>& frameIndexes) {
  if (overlays.empty()) return;
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto& pic = frames[i];
    if (!pic || !pic->mNativePic) continue;
    auto g = pic->Graphics();
    if (!g) continue;
    // Each picture is drawn with the pose of the animation frame it stands for, which need not
    // equal its place in this list. Without a matching entry the pose is -1.
    const int64_t pose = i < frameIndexes.size() ? frameIndexes[i] : -1;
    for (const auto& o : overlays) {
      if (o) o->DrawOntoAtFrame(*g, pic->Width, pic->Height, pose, 1.0f);
    }
  }
}

// Puts the state marks before the label: a hidden and locked layer reads "[HL] " and then its
// label, and a layer with neither gets the label alone.
std::string AnimFramesState::OverlayRowText(const OverlayItem& item) {
  std::string marks;
  if (!item.visible) marks += "H";
  if (item.locked) marks += "L";
  return (marks.empty() ? std::string() : "[" + marks + "] ") + item.GetLabel();
}

void AnimFramesState::showOverlayPanel(bool show) {
  static const char* const kPanel[] = {"lblOverlays",  "btnAddEmoticon", "lblEmoCount",      "btnAddText",
                                       "btnAddSticker", "btnDraw",       "lstOverlays",      "btnDeleteOverlay",
                                       "btnOverlayUp", "btnOverlayDown", "lblOvScale",       "sldOvScale",
                                       "lblOvRotation", "sldOvRotation", "lblOvOpacity",     "sldOvOpacity"};
  for (const char* name : kPanel) View().SetControlVisible(name, show);
  // Showing the panel leaves the text controls as they are, because updateOverlayControls shows
  // them when a text layer is selected. Hiding has to cover both groups, or text controls would
  // stay behind in the video step.
  if (show) return;
  static const char* const kText[] = {"txtOverlayText", "lblOvFontSize", "sldOvFontSize", "canvasOvColor",
                                      "chkWordWrap",    "popOvFont",     "chkOvShadow",   "chkOvOutline"};
  for (const char* name : kText) View().SetControlVisible(name, false);
}

void AnimFramesState::refreshOverlayList() {
  // The flag is up while the rows are replaced, so that filling the list can be told apart from a
  // change made by the user. It is lowered again before the selection is restored.
  suppressChange = true;
  std::vector<AnimListRow> rows;
  int64_t emoticons = 0, texts = 0, stickers = 0;
  for (size_t i = 0; i < overlays.size(); ++i) {
    const auto& o = overlays[i];
    // A null layer still gets an empty row. That keeps row numbers equal to overlay indexes, which
    // the selection below relies on.
    rows.push_back({o ? OverlayRowText(*o) : std::string(), int64_t(i)});
    if (!o) continue;
    // The comparison adds 1 or 0, so each layer counts towards at most one of the three limits.
    emoticons += o->overlayType == OverlayItem::kEmoticon;
    texts += o->overlayType == OverlayItem::kText;
    stickers += o->overlayType == OverlayItem::kSticker;
  }
  View().SetListRows("lstOverlays", rows);
  suppressChange = false;
  View().SetControlText("lblEmoCount", std::to_string(emoticons) + "/" + std::to_string(kMaxEmoticonLayers));
  View().SetControlEnabled("btnAddText", texts < kMaxTextLayers);
  View().SetControlEnabled("btnAddEmoticon", emoticons < kMaxEmoticonLayers);
  View().SetControlEnabled("btnAddSticker", stickers < kMaxStickerLayers);
  if (selectedOverlay >= 0 && selectedOverlay < int64_t(rows.size())) View().SelectListRow("lstOverlays", selectedOverlay);
  updateOverlayControls();
}

void AnimFramesState::updateOverlayControls() {
  const bool hasSelection = HasValidSelection();
  // The selection test comes first, so the list is not indexed without a valid selection. A locked
  // layer still shows its values below, but its controls are disabled.
  const bool editable = hasSelection && !overlays[size_t(selectedOverlay)]->locked;
  const int64_t last = int64_t(overlays.size()) - 1;
  View().SetControlEnabled("btnDeleteOverlay", editable);
  // The first row cannot go up and the last cannot go down. With a single layer both buttons are
  // off.
  View().SetControlEnabled("btnOverlayUp", editable && selectedOverlay > 0);
  View().SetControlEnabled("btnOverlayDown", editable && selectedOverlay < last);
  for (const char* name : {"sldOvScale", "sldOvRotation", "sldOvOpacity"}) View().SetControlEnabled(name, editable);
  bool isText = false;
  if (hasSelection) {
    const OverlayItem& L = *overlays[size_t(selectedOverlay)];
    View().SetControlValue("sldOvScale", L.scalePercent);
    View().SetControlText("lblOvScale", "Overlay Size: " + std::to_string(L.scalePercent) + "%");
    // The sliders take whole numbers, so fractions are cut off: an angle of 45.9 shows as 45 and
    // an opacity of 0.5 as 50.
    const int64_t turn = int64_t(L.angle);
    View().SetControlValue("sldOvRotation", turn);
    View().SetControlText("lblOvRotation", "Overlay Rotate: " + std::to_string(turn));
    const int64_t percent = int64_t(double(L.opacity) * 100.0);
    View().SetControlValue("sldOvOpacity", percent);
    View().SetControlText("lblOvOpacity", "Overlay Opacity: " + std::to_string(percent) + "%");
    isText = L.overlayType == OverlayItem::kText;
    if (isText) {
      View().SetControlText("txtOverlayText", L.text);
      View().SetControlValue("sldOvFontSize", L.fontSize);
      View().SetControlText("lblOvFontSize", "Font: " + std::to_string(L.fontSize));
      // The colour is stored before the swatch is asked to repaint, so the repaint can pick up
      // this layer's colour.
      overlayTextColor = L.fontColor;
      View().RepaintControl("canvasOvColor", false);
      View().SetControlChecked("chkWordWrap", L.wrapEnabled);
      View().SetControlChecked("chkOvShadow", L.hasShadow);
      View().SetControlChecked("chkOvOutline", L.hasOutline);
      // A reference, so a row added below lands in the state's own list. That list and the popup
      // must grow together, because one index is used for both.
      auto& rows = ctl.popOvFontRows;
      auto it = std::find(rows.begin(), rows.end(), L.fontName);
      if (it != rows.end()) {
        ctl.popOvFontIndex = it - rows.begin();
        View().SetPopupIndex("popOvFont", ctl.popOvFontIndex);
      } else if (!L.fontName.empty()) {
        // A font the popup does not offer is added at its end and selected: with three rows
        // present it gets index 3. An empty font name leaves the popup unchanged.
        rows.push_back(L.fontName);
        View().AddPopupRow("popOvFont", L.fontName);
        ctl.popOvFontIndex = int64_t(rows.size()) - 1;
        View().SetPopupIndex("popOvFont", ctl.popOvFontIndex);
      }
    }
  }
  // Visibility follows the layer's type and the enabled state follows its lock, so a locked text
  // layer can be read but not edited. Without a selection isText stays false and the group is
  // hidden.
  for (const char* name : {"txtOverlayText", "lblOvFontSize", "sldOvFontSize", "canvasOvColor", "chkWordWrap",
                           "popOvFont", "chkOvShadow", "chkOvOutline"}) {
    View().SetControlVisible(name, isText);
  }
  for (const char* name : {"txtOverlayText", "sldOvFontSize", "chkWordWrap", "popOvFont", "chkOvShadow",
                           "chkOvOutline"}) {
    View().SetControlEnabled(name, editable);
  }
}
