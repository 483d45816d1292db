// The layer stack's buttons and list, and the selected layer's properties.
#include <algorithm>
#include <cmath>

#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/animedit/PropEditorAdvancedRules.h"

namespace PropEditorAdvancedRules {

namespace {
// Gives every caller a view to talk to: with no view attached, calls land on one
// default-constructed AnimFramesView shared by the whole process, so the functions below need no
// null test.
AnimFramesView& V(PropEditorAdvancedState& s) {
  static AnimFramesView none;
  return s.view ? *s.view : none;
}
// True means the add must stop, and the user has already been told why. A count equal to the limit
// refuses; one below it passes.
bool refused(PropEditorAdvancedState& s, int64_t type) {
  if (CountKind(s, type) < LimitOf(type)) return false;
  V(s).ShowMessage(LimitMessage(type));
  return true;
}
// The selected layer when there is one, of the text kind when textOnly.
OverlayItem* selected(PropEditorAdvancedState& s, bool textOnly) {
  if (!s.HasValidSelection()) return nullptr;
  OverlayItem* o = s.overlays[size_t(s.selectedOverlay)].get();
  return textOnly && o->overlayType != OverlayItem::kText ? nullptr : o;
}
// Selects the row before the controls are loaded, so that the list and the property controls show
// the same layer. Expects selectedOverlay to be set already, as AddLayer does.
void selectAndLoad(PropEditorAdvancedState& s) {
  V(s).SelectListRow("lstOverlays", s.selectedOverlay);
  s.updateOverlayControls();
}
}  // namespace

// Empty entries in the stack are passed over, so they do not use up a kind's limit.
int64_t CountKind(const PropEditorAdvancedState& s, int64_t type) {
  return std::count_if(s.overlays.begin(), s.overlays.end(), [type](const auto& o) { return o && o->overlayType == type; });
}

// Any kind other than text or sticker gets the emoticon limit, and LimitMessage falls back in the
// same way.
int64_t LimitOf(int64_t type) {
  return type == OverlayItem::kText      ? AnimFramesState::kMaxTextLayers
         : type == OverlayItem::kSticker ? AnimFramesState::kMaxStickerLayers
                                         : AnimFramesState::kMaxEmoticonLayers;
}

std::string LimitMessage(int64_t type) {
  const char* ending = type == OverlayItem::kText      ? " text overlay"
                       : type == OverlayItem::kSticker ? " sticker overlays"
                                                       : " emoticon overlays";
  return "Maximum " + std::to_string(LimitOf(type)) + ending;
}

// Appends at the end of the stack and selects the new layer: with three layers after the push the
// selection is 2. It neither checks a limit nor redraws the frame; both are left to the callers.
void AddLayer(PropEditorAdvancedState& s, std::shared_ptr<OverlayItem> layer) {
  s.overlays.push_back(std::move(layer));
  s.selectedOverlay = int64_t(s.overlays.size()) - 1;
  s.refreshOverlayList();
}

// Does the whole add, limit included. False means that nothing was added and the limit message was
// shown, so the caller must not go on to edit the new layer's text.
bool AddTextLayer(PropEditorAdvancedState& s) {
  if (refused(s, OverlayItem::kText)) return false;
  AddLayer(s, std::make_shared<OverlayItem>(OverlayItem::kText));
  selectAndLoad(s);
  s.showFrame();
  return true;
}

bool AddEmoticonLayer(PropEditorAdvancedState& s, int64_t emoticonIndex) {
  // A negative index stands for no pick and adds nothing. The emoticon limit is not tested here:
  // btnAddEmoticon_Action tests it before it opens the picker.
  if (emoticonIndex < 0) return false;
  auto layer = std::make_shared<OverlayItem>(OverlayItem::kEmoticon);
  layer->emoticonIndex = emoticonIndex;
  AddLayer(s, layer);
  s.showFrame();
  return true;
}

bool AddStickerLayer(PropEditorAdvancedState& s, const std::string& path) {
  std::shared_ptr<MyPicture> picture;
  try {
    picture = std::make_shared<MyPicture>(fw::FolderItem(path), true);
  } catch (const fw::RuntimeException& e) {
    V(s).ShowMessage("Could not load image: " + e.Message());
    return false;
  }
  // A picture that loads but has no area is reported as a format problem, apart from the load
  // error above.
  if (!picture || picture->Width < 1 || picture->Height < 1) {
    V(s).ShowMessage("Unsupported image format.");
    return false;
  }
  const int64_t side = std::max(picture->Width, picture->Height);
  // The longer side is brought down to 110 and the other follows in proportion: 220 x 50 becomes
  // 110 x 25. The result is truncated but held at 1 or more, so 1000 x 4 gives 110 x 1 and not a
  // height of zero. Smaller pictures keep their size.
  if (side > 110) {
    const auto fit = [&](int64_t v) { return std::max<int64_t>(1, int64_t(double(v) * 110.0 / double(side))); };
    picture = picture->Resize(fit(picture->Width), fit(picture->Height), 7, true);
  }
  auto layer = std::make_shared<OverlayItem>(OverlayItem::kSticker);
  layer->stickerImage = picture;
  layer->stickerSourcePath = path;
  AddLayer(s, layer);
  selectAndLoad(s);
  s.showFrame();
  return true;
}

std::shared_ptr<OverlayItem> DuplicateOf(const OverlayItem& src) {
  auto copy = std::make_shared<OverlayItem>(src.overlayType);
  copy->emoticonIndex = src.emoticonIndex;
  copy->text = src.text;
  copy->scalePercent = src.scalePercent;
  copy->angle = src.angle;
  copy->opacity = src.opacity;
  copy->fontSize = src.fontSize;
  copy->fontColor = src.fontColor;
  copy->wrapEnabled = src.wrapEnabled;
  copy->visible = src.visible;
  copy->customName = src.customName;
  // The picture object is shared with the source layer; its pixels are not copied.
  copy->stickerImage = src.stickerImage;
  copy->stickerSourcePath = src.stickerSourcePath;
  // The copy is shifted by 0.05 each way so that it does not hide its source, and stops at 0.95:
  // 0.5 becomes 0.55, while 0.93 becomes 0.95.
  copy->x = float(std::min(double(src.x) + 0.05, 0.95));
  copy->y = float(std::min(double(src.y) + 0.05, 0.95));
  return copy;
}

void MoveSelectedUp(PropEditorAdvancedState& s) {
  // Row 0 has nothing above it, and -1 means no selection; both leave the stack alone.
  if (s.selectedOverlay <= 0 || s.selectedOverlay >= int64_t(s.overlays.size())) return;
  std::swap(s.overlays[size_t(s.selectedOverlay - 1)], s.overlays[size_t(s.selectedOverlay)]);
  // The selection follows the moved layer: layer 2 swaps with 1 and stays selected as 1, so
  // repeated presses keep moving the same one.
  --s.selectedOverlay;
  s.refreshOverlayList();
  s.showFrame();
}

void MoveSelectedDown(PropEditorAdvancedState& s) {
  // The last layer cannot go further down. The size is cast to a signed type before 1 is taken
  // off, so an empty stack gives -1 and not a huge number.
  if (s.selectedOverlay < 0 || s.selectedOverlay >= int64_t(s.overlays.size()) - 1) return;
  std::swap(s.overlays[size_t(s.selectedOverlay)], s.overlays[size_t(s.selectedOverlay + 1)]);
  ++s.selectedOverlay;
  s.refreshOverlayList();
  s.showFrame();
}

void DeleteSelected(PropEditorAdvancedState& s) {
  if (!s.HasValidSelection()) return;
  s.overlays.erase(s.overlays.begin() + s.selectedOverlay);
  // The old index would now point at the next layer or past the end, so the selection is cleared
  // before the list is refreshed.
  s.selectedOverlay = -1;
  s.refreshOverlayList();
  s.showFrame();
}

void ListChanged(PropEditorAdvancedState& s, const std::vector<int64_t>& rowTags, int64_t selectedRow) {
  // Changes raised while the flag is set are not the user's and must not alter the stack.
  if (s.suppressChange) return;
  const int64_t last = int64_t(s.overlays.size()) - 1;
  // Each tag holds the layer index its row stands for, so tags 0, 1, 2 mean a mere selection
  // change and 1, 0, 2 a dragged row. When rows and layers differ in number, no move is assumed.
  bool moved = false;
  if (int64_t(rowTags.size()) - 1 == last && last >= 0)
    for (size_t r = 0; r < rowTags.size(); ++r) moved = moved || rowTags[r] != int64_t(r);
  // The row number can serve as the layer index even after a move, because the stack is rebuilt in
  // row order below.
  s.selectedOverlay = selectedRow;
  if (moved) {
    // Layers are picked in tag order: A, B, C with tags 2, 0, 1 becomes C, A, B.
    std::vector<std::shared_ptr<OverlayItem>> order;
    for (int64_t tag : rowTags)
      if (tag >= 0 && tag <= last) order.push_back(s.overlays[size_t(tag)]);
    s.overlays = std::move(order);
    // The rows still carry the old indices as tags. Unless the list is rebuilt, the next change
    // would look like another move.
    s.refreshOverlayList();
    if (s.selectedOverlay >= 0 && s.selectedOverlay < int64_t(s.overlays.size()))
      V(s).SelectListRow("lstOverlays", s.selectedOverlay);
    s.updateOverlayControls();
    s.showFrame();
    return;
  }
  s.updateOverlayControls();
  s.showFrame();
  V(s).RepaintControl("canvasTimeline", false);
}

void RenameLayer(PropEditorAdvancedState& s, int64_t row, const std::string& cellText) {
  if (row < 0 || row >= int64_t(s.overlays.size())) return;
  const auto first = cellText.find_first_not_of(" \t\r\n");
  const auto end = cellText.find_last_not_of(" \t\r\n");
  // Surrounding blanks are cut: in " Hat " first is 1 and end is 3, which leaves "Hat". A cell of
  // blanks only clears the custom name.
  s.overlays[size_t(row)]->customName = first == std::string::npos ? "" : cellText.substr(first, end - first + 1);
  s.refreshOverlayList();
  if (row < int64_t(s.overlays.size())) V(s).SelectListRow("lstOverlays", row);
}

void SetProperty(PropEditorAdvancedState& s, Property p, int64_t value) {
  // Size, rotation and opacity apply to every kind of layer; the other properties need a text
  // layer, and without one the call does nothing.
  const bool textOnly = p != Property::Scale && p != Property::Rotation && p != Property::Opacity;
  OverlayItem* o = selected(s, textOnly);
  if (!o) return;
  switch (p) {
    case Property::Scale:
      o->scalePercent = value;
      V(s).SetControlText("lblOvScale", "Overlay Size: " + std::to_string(value) + "%");
      break;
    case Property::Rotation:
      o->angle = float(value);
      V(s).SetControlText("lblOvRotation", "Overlay Rotate: " + std::to_string(value));
      break;
    case Property::Opacity:
      // The control works in whole percent, the layer in fractions: 75 is stored as 0.75.
      o->opacity = float(double(value) / 100.0);
      V(s).SetControlText("lblOvOpacity", "Overlay Opacity: " + std::to_string(value) + "%");
      break;
    case Property::FontSize:
      o->fontSize = value;
      V(s).SetControlText("lblOvFontSize", "Font: " + std::to_string(value));
      break;
    case Property::Wrap: o->wrapEnabled = value != 0; break;
    case Property::Shadow: o->hasShadow = value != 0; break;
    case Property::Outline: o->hasOutline = value != 0; break;
  }
  s.showFrame();
}

void SetFont(PropEditorAdvancedState& s, int64_t listIndex, const std::string& rowText) {
  OverlayItem* o = selected(s, true);
  // A negative index means that no font row is chosen, so the layer keeps its font.
  if (!o || listIndex < 0) return;
  o->fontName = rowText;
  s.showFrame();
}

// Keeps at most four lines and reports through cut whether any were dropped. Line ends are first
// brought to one form for counting, so "a\r\nb\rc" counts as three lines.
std::string LimitLines(const std::string& text, bool& cut) {
  std::string flat;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      flat += '\n';
      // Skips the second half of a CR LF pair, which would otherwise count as an empty line of its
      // own.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      flat += text[i];
    }
  }
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = flat.find('\n', from)) != std::string::npos; from = at + 1) lines.push_back(flat.substr(from, at - from));
  // The rest after the last line end is added even when empty. Empty text is thus one line, and
  // four lines with a closing line end count as five and are cut.
  lines.push_back(flat.substr(from));
  cut = lines.size() >= 5;
  // Text within the limit goes back untouched, with its own line ends.
  if (!cut) return text;
  return lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3];
}

void OverlayTextChanged(PropEditorAdvancedState& s, const std::string& typed, int64_t selectionStart,
                        const std::function<void(const std::string&, int64_t)>& setText,
                        const std::function<void(int64_t, const std::string&)>& setRowText) {
  OverlayItem* o = selected(s, true);
  if (!o) return;
  bool cut = false;
  std::string text = LimitLines(typed, cut);
  if (cut && setText) {
    // The caret may have stood in the part that was cut, so it is held to the length of the
    // shortened text.
    const int64_t chars = int64_t(fw::String::Len(text));
    setText(text, std::min(selectionStart, chars));
  }
  // The layer takes the limited text even when no setText was given. It must be stored before the
  // row text is made, since OverlayRowText reads the layer.
  o->text = text;
  if (setRowText) setRowText(s.selectedOverlay, AnimFramesState::OverlayRowText(*o));
  s.showFrame();
}

}  // namespace PropEditorAdvancedRules
