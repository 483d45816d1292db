// The background, layer, text and effect controls, and the operations that fill the
// popups and the layer list and show the selected layer in the controls.
#include <algorithm>

#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Fonts.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"
#include "windows/decorations/DecorationGrid.h"
#include "windows/decorations/DecorationEditor.h"

namespace {

const std::vector<std::string> kFixedFonts {"Arial",   "Arial Black",     "Verdana",      "Tahoma",
                                            "Georgia", "Times New Roman", "Trebuchet MS", "Comic Sans MS",
                                            "Impact",  "Courier New"};
// Keep these ascending: SyncLayerControls takes the first size that is large enough.
// populatePopups also selects row 5, which is 32, the size btnAddText_Action gives a new layer.
const std::vector<int64_t> kSizes {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 72, 96};

// The chosen file, or nil when the dialog was cancelled or the file is gone.
fw::FolderItem chooseImage(fw::Window* owner) {
  const std::string path = fw::GetOpenFile(DecorationGrid::ImageFileTypes(), {}, owner);
  if (path.empty()) return {};
  fw::FolderItem file(path);
  return file.Exists() ? file : fw::FolderItem();
}

}  // namespace

// ---- shared operations

void DecorationEditor::ResetState() {
  ResetModel();
  // While mSyncing is set, txtContent_TextChange returns at once, so emptying the field is not
  // taken for typing.
  mSyncing = true;
  txtContent()->SetText("");
  mSyncing = false;
}

// Row order carries meaning. The background row is stored as mBgMode and the effect row as
// decoEffect, so moving or inserting a row changes what existing values stand for. The font and
// size rows are looked up in mFontList and mSizeList, which must be filled in the same order as
// their popups.
void DecorationEditor::populatePopups() {
  auto fill = [](ThemedPopupMenu& p, const std::vector<std::string>& rows, int64_t selected) {
    p.DeleteAllRows();
    for (const auto& r : rows) p.AddRow(r);
    p.SetListIndex(selected);
  };
  fill(*popBackground(),
       {Strings::decoBgTransparent(), Strings::solidcolor(), Strings::decoBgGradient(),
        Strings::decoBgImportImageVideo()},
       0);
  mFontList = kFixedFonts;
  // A family that is also among the fixed fonts gets a second row; SyncLayerControls then selects
  // the first of the two.
  for (const auto& f : fw::Fonts::FontFamilies()) mFontList.push_back(f);
  fill(*popFont(), mFontList, 0);
  mSizeList = kSizes;
  std::vector<std::string> sizes;
  for (int64_t v : kSizes) sizes.push_back(std::to_string(v));
  fill(*popFontSize(), sizes, 5);
  fill(*popLayerEffect(),
       {Strings::noneDeco(), Strings::decoEffectFadeIn(), Strings::decoEffectFadeInOut(), Strings::decoEffectSlideIn(),
        Strings::decoEffectPulse(), Strings::decoEffectBlink(), Strings::bounce(), Strings::decoEffectRainbow(),
        Strings::decoEffectSparkle()},
       0);
  fill(*popSpeed(), {Strings::decoSpeedSlow(), Strings::normal(), Strings::decoSpeedFast()}, 1);
  std::vector<std::string> counts;
  for (int n = 2; n <= 24; n += 2) counts.push_back(std::to_string(n));
  // The rows run 2, 4, 6 and so on up to 24, so row 7 stands for 16 frames.
  fill(*popFrames(), counts, 7);
}

void DecorationEditor::rebuildLayerList() {
  auto list = lstLayers();
  // Emptying the list clears its selection, which its change handler would take for the
  // user's: the selection stays what it was.
  const int64_t selected = mSel;
  list->DeleteAllRows();
  for (const auto& l : mLayers)
    if (l) list->AddRow(l->GetLabel());
  mSel = selected;
  // mSel must already hold the wanted layer when this method is called, which is why the add and
  // delete handlers set it first. With -1 the list is left without a selection.
  if (mSel >= 0 && mSel < int64_t(mLayers.size())) list->SetListIndex(mSel);
}

// Copies the selected layer into the controls. mSyncing is held throughout, because the controls'
// handlers would otherwise write the values back into the layer as if the user had entered them.
void DecorationEditor::SyncLayerControls() {
  mSyncing = true;
  OverlayItem* layer = Selected();
  if (layer && layer->overlayType == 1) {
    txtContent()->SetText(layer->text);
    chkOutline()->SetValue(layer->hasOutline);
    chkShadow()->SetValue(layer->hasShadow);
    // A font that is not in the list leaves the popup on the row it had; the layer keeps its own
    // font name.
    if (auto f = std::find(mFontList.begin(), mFontList.end(), layer->fontName); f != mFontList.end())
      popFont()->SetListIndex(f - mFontList.begin());
    // A size between two rows shows as the next larger one: 30 selects 32. Above 96 no row fits
    // and the popup stays as it was.
    if (auto z = std::find_if(mSizeList.begin(), mSizeList.end(), [&](int64_t v) { return v >= layer->fontSize; });
        z != mSizeList.end())
      popFontSize()->SetListIndex(z - mSizeList.begin());
  } else {
    txtContent()->SetText("");
  }
  // Effects belong to every type of layer, so this stands outside the text branch.
  if (layer) popLayerEffect()->SetListIndex(layer->decoEffect);
  mSyncing = false;
}

// Depends on both mBgMode and the imported frames, so it has to run after either changes. A single
// imported frame is not an animation and leaves the popup enabled.
void DecorationEditor::updateFrameControls() { popFrames()->SetEnabled(!BgAnimated()); }

// Type 1 is a text layer and type 2 an image layer; empty entries are not counted.
int64_t DecorationEditor::countByType(int64_t type) const {
  return std::count_if(mLayers.begin(), mLayers.end(), [type](const auto& l) { return l && l->overlayType == type; });
}

int64_t DecorationEditor::framesRow() const { return popFrames()->ListIndex(); }
int64_t DecorationEditor::speedRow() const { return popSpeed()->ListIndex(); }

void DecorationEditor::importBackground() {
  fw::FolderItem file = chooseImage(this);
  if (!file) return;
  // The file is read into locals first, so a file that cannot be loaded leaves the frames and
  // delays already in the state untouched.
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  // The whole window waits, not the canvas alone: the pointer is still where the dialog
  // left it, over the button or the popup.
  const bool ok = DecorationDesign::extractBaseFrames(file, frames, delays, [this](bool busy) {
    fw::MouseCursor::ShowOver(*this, busy ? fw::MouseCursor::Wait() : nullptr);
  });
  if (!ok || frames.empty()) {
    fw::MessageBox(Strings::decoErrLoadFile());
    return;
  }
  DecorationDesign::useImportedFrames(*this, std::move(frames), std::move(delays));
  popBackground()->SetListIndex(3);
  updateFrameControls();
  changed();
}

// ---- background

void DecorationEditor::chkShowNick_Action() { invalidate(); }

void DecorationEditor::popBackground_Change() {
  mBgMode = popBackground()->ListIndex();
  // importBackground refreshes the controls and the canvas itself once a file has been loaded, so
  // this row returns straight away.
  if (mBgMode == 3) return importBackground();
  updateFrameControls();
  invalidate();
}

// colour refers to one of the state's own fields. The dialog works on a copy, so cancelling
// changes nothing. A confirmed choice also switches the background to the mode that shows it:
// picking a gradient colour while the background is solid moves mBgMode from 1 to 2. The third
// gradient colour counts as used only once it has been confirmed here.
void DecorationEditor::pickBackgroundColour(fw::Color& colour, const std::string& title, int64_t mode, bool third) {
  fw::Color chosen = colour;
  if (!fw::SelectColor(chosen, title)) return;
  colour = chosen;
  if (third) mGrad3Used = true;
  mBgMode = mode;
  popBackground()->SetListIndex(mode);
  updateFrameControls();
  changed();
}

void DecorationEditor::btnBgColor_Action() { pickBackgroundColour(mBgColor, Strings::decoTitleBgColor(), 1, false); }
void DecorationEditor::btnGrad1_Action() { pickBackgroundColour(mGrad1, Strings::decoTitleGrad1(), 2, false); }
void DecorationEditor::btnGrad2_Action() { pickBackgroundColour(mGrad2, Strings::decoTitleGrad2(), 2, false); }
void DecorationEditor::btnGrad3_Action() { pickBackgroundColour(mGrad3, Strings::decoTitleGrad3(), 2, true); }
void DecorationEditor::btnBgImport_Action() { importBackground(); }

// ---- layers

void DecorationEditor::lstLayers_Change() {
  // The list's row number is used directly as the index into mLayers, so the two must keep the
  // same order.
  mSel = lstLayers()->ListIndex();
  SyncLayerControls();
  invalidate();
}

void DecorationEditor::btnAddText_Action() {
  // The limit is per type: three text layers do not stop an image layer from being added.
  if (countByType(1) >= 3) return fw::MessageBox(Strings::decoMsgUpTo3Text());
  auto layer = std::make_shared<OverlayItem>(1);
  layer->text = Strings::decoSeedText();
  layer->x = layer->y = 0.5f;
  layer->fontSize = 32;
  layer->fontColor = fw::Color::RGB(255, 255, 255);
  layer->fontName = "Arial";
  layer->hasOutline = true;
  mLayers.push_back(layer);
  // A new layer goes to the end of mLayers, which is the top of the stack, and becomes the
  // selection before the list is rebuilt.
  mSel = int64_t(mLayers.size()) - 1;
  rebuildLayerList();
  SyncLayerControls();
  changed();
}

void DecorationEditor::btnAddImage_Action() {
  if (countByType(2) >= 3) return fw::MessageBox(Strings::decoMsgUpTo3Image());
  fw::FolderItem file = chooseImage(this);
  if (!file) return;
  std::shared_ptr<MyPicture> pic;
  // A file that cannot be read as a picture may throw, give null or give a picture of no width;
  // all three end in the same message and add no layer.
  try {
    pic = MyPicture::New(file, false);
  } catch (const fw::RuntimeException&) {
    pic = nullptr;
  }
  if (!pic || pic->Width == 0) return fw::MessageBox(Strings::decoErrLoadImage());
  auto layer = std::make_shared<OverlayItem>(2);
  layer->stickerImage = pic;
  layer->stickerSourcePath = file.NativePath();
  layer->x = layer->y = 0.5f;
  // The starting scale brings the picture to a height of about 80: a height of 400 gives 20 %, one
  // of 40 gives 200 %. A very tall picture of 4000 would give 2 % and is raised to 5. The height
  // test avoids a division by zero.
  if (pic->Height > 0) layer->scalePercent = std::max<int64_t>(int64_t(80.0 / double(pic->Height) * 100), 5);
  mLayers.push_back(layer);
  mSel = int64_t(mLayers.size()) - 1;
  rebuildLayerList();
  SyncLayerControls();
  changed();
}

void DecorationEditor::btnDeleteLayer_Action() {
  if (mSel < 0 || mSel >= int64_t(mLayers.size())) return;
  mLayers.erase(mLayers.begin() + mSel);
  // No neighbour takes over the selection. SyncLayerControls then finds no layer and empties the
  // text field.
  mSel = -1;
  rebuildLayerList();
  SyncLayerControls();
  changed();
}

// ---- the selected text layer

namespace {

// The selected layer when it is a text layer.
OverlayItem* textLayer(const DecorationEditorState& s) {
  // The text handlers go through this check, so changing a font or colour with an image layer or
  // nothing selected has no effect.
  OverlayItem* l = s.Selected();
  return l && l->overlayType == 1 ? l : nullptr;
}

}  // namespace

void DecorationEditor::txtContent_TextChange() {
  if (mSyncing) return;
  if (OverlayItem* l = textLayer(*this)) {
    l->text = txtContent()->Text();
    changed();
  }
}

void DecorationEditor::popFont_Change() {
  if (mSyncing) return;
  OverlayItem* l = textLayer(*this);
  const int64_t r = popFont()->ListIndex();
  if (!l || r < 0 || r >= int64_t(mFontList.size())) return;
  l->fontName = mFontList[size_t(r)];
  changed();
}

void DecorationEditor::popFontSize_Change() {
  // Without this check, merely selecting a layer of size 30 could change it to 32, since
  // SyncLayerControls shows the next larger row.
  if (mSyncing) return;
  OverlayItem* l = textLayer(*this);
  const int64_t r = popFontSize()->ListIndex();
  if (!l || r < 0 || r >= int64_t(mSizeList.size())) return;
  l->fontSize = mSizeList[size_t(r)];
  changed();
}

void DecorationEditor::btnTextColor_Action() {
  OverlayItem* l = textLayer(*this);
  if (!l) return;
  // The dialog edits a copy, so the layer's colour changes only on confirmation.
  fw::Color c = l->fontColor;
  if (!fw::SelectColor(c, Strings::decoTitleTextColor())) return;
  l->fontColor = c;
  changed();
}

// The outline and shadow boxes share this path; field names the OverlayItem member to set, so both
// get the same mSyncing and text layer checks.
void DecorationEditor::setTextFlag(bool OverlayItem::*field, bool value) {
  if (mSyncing) return;
  if (OverlayItem* l = textLayer(*this)) {
    l->*field = value;
    changed();
  }
}

void DecorationEditor::chkOutline_Action() { setTextFlag(&OverlayItem::hasOutline, chkOutline()->Value()); }
void DecorationEditor::chkShadow_Action() { setTextFlag(&OverlayItem::hasShadow, chkShadow()->Value()); }

void DecorationEditor::popLayerEffect_Change() {
  if (mSyncing) return;
  // Uses Selected() and not textLayer(), because image layers can have an effect too.
  if (OverlayItem* l = Selected()) l->decoEffect = popLayerEffect()->ListIndex();
}
