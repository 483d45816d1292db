// The animated editor's control handlers: each takes its control's value into the state
// and calls the rule or operation it stands for.
#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/animedit/PropEditorAdvanced.h"

namespace R = PropEditorAdvancedRules;

namespace {
// The rows of a menu as items whose enabling and check marks are the rows' own.
void appendRows(fw::MenuItem& base, const std::vector<R::MenuRow>& rows) {
  // Works through the rows in order and calls itself for each submenu; rows without sub rows end
  // the recursion. An item gets its submenu before it joins the parent.
  for (const auto& r : rows) {
    auto item = fw::MenuItem::Create(r.tag.empty() ? "-" : r.tag, r.caption);
    if (r.caption != "-") {
      // Automatic enabling is turned off first, so that the row's own flag decides whether the
      // item can be chosen.
      item->SetAutoEnable(false);
      item->SetEnabled(r.enabled);
      item->SetChecked(r.checked);
      item->SetTag(r.tag);
    }
    appendRows(*item, r.sub);
    base.Append(item);
  }
}
// The pointer form of any_cast gives null instead of throwing, so a missing item, an untagged
// separator or a tag of another type all yield an empty string, which no menu action matches.
std::string tagOf(const fw::MenuItem* item) {
  if (!item) return {};
  const auto* tag = std::any_cast<std::string>(&item->Tag());
  return tag ? *tag : std::string();
}
}  // namespace

// ---- playback, trim and timeline

void PropEditorAdvanced::tmrAnim_Action() { R::PlaybackTick(*this); }

void PropEditorAdvanced::btnPlayPause_Action() { R::PlayPause(*this); }

void PropEditorAdvanced::btnPreview_Action() {
  // The button has two meanings: in video mode it previews the chosen segment, otherwise it plays
  // again from the start of the trim range.
  if (videoMode) doPreviewSegment();
  else R::RestartAtTrimStart(*this);
}

void PropEditorAdvanced::sldTrimStart_ValueChanged() { TrimStartSliderChanged(sldTrimStart()->Value()); }

void PropEditorAdvanced::sldTrimEnd_ValueChanged() { TrimEndSliderChanged(sldTrimEnd()->Value()); }

void PropEditorAdvanced::sldSpeed_ValueChanged() {
  // The speed alters the info text but not the picture shown, so no frame is redrawn.
  ctl.sldSpeed = sldSpeed()->Value();
  updateInfo();
}

bool PropEditorAdvanced::canvasTimeline_MouseDown(int64_t x, int64_t) {
  // In video mode the click is left unhandled, and canvasTimeline_MouseDrag has the same guard, so
  // neither moves the position.
  if (videoMode) return false;
  R::SeekTimeline(*this, x);
  return true;
}

void PropEditorAdvanced::canvasTimeline_MouseDrag(int64_t x, int64_t) {
  if (!videoMode) R::SeekTimeline(*this, x);
}

// ---- the preview

void PropEditorAdvanced::canvasPreview_Paint(fw::Graphics& g) {
  // Both the picture and its native image may be absent, for instance before anything has been
  // shown; then nothing is drawn.
  if (displaypic && displaypic->mNativePic) g.DrawPicture(*displaypic->mNativePic, 0, 0);
}

bool PropEditorAdvanced::canvasPreview_MouseDown(int64_t x, int64_t y) {
  // Takes the focus on every click, so that the key presses that follow reach
  // canvasPreview_KeyDown.
  canvasPreview()->SetFocus();
  if (IsContextualClick()) {
    auto base = fw::MenuItem::Create("canvasPreviewMenu");
    // The menu is built, shown and acted on within this one click, which never reaches the
    // dragging code. If the user picks nothing, the action gets a null item and returns false. The
    // popup's result lives until the end of the statement, so the raw pointer holds for the whole
    // action.
    if (canvasPreview_ConstructContextualMenu(*base, x, y)) canvasPreview_ContextualMenuAction(base->PopUp().get());
    return true;
  }
  return CanvasMouseDownAt220(x, y);
}

void PropEditorAdvanced::canvasPreview_MouseDrag(int64_t x, int64_t y) { CanvasMouseDragAt220(x, y); }

void PropEditorAdvanced::canvasPreview_MouseUp(int64_t x, int64_t y) { CanvasMouseUpAt220(x, y); }

bool PropEditorAdvanced::canvasPreview_KeyDown(const std::string& key) {
  // Either key counts, so the shortcuts work with Control as well as with Command.
  const bool modifier = fw::Keyboard::AsyncControlKey() || fw::Keyboard::AsyncCommandKey();
  // Playback is toggled by pushing the real button, which leads to btnPlayPause_Action just as a
  // click does.
  return R::PreviewKey(*this, key, modifier, [this] { btnPlayPause()->Push(); });
}

bool PropEditorAdvanced::canvasPreview_ConstructContextualMenu(fw::MenuItem& base, int64_t, int64_t) {
  // Whether the edit panel is open is not part of the state the rule sees, so it is passed in; it
  // decides between the "Open" and "Close" captions.
  appendRows(base, R::PreviewMenu(*this, EditPanelOpen()));
  return true;
}

bool PropEditorAdvanced::canvasPreview_ContextualMenuAction(fw::MenuItem* item) {
  if (!item) return false;
  return R::PreviewMenuAction(*this, tagOf(item), [this] {
    // The functions that open and close the panel are registered elsewhere and may be unset. The
    // menu choice then has no effect but still counts as handled.
    auto& panes = PaneOpeners();
    if (EditPanelOpen()) {
      if (panes.CloseEditPanel) panes.CloseEditPanel(*this);
    } else if (panes.OpenEditPanel) {
      panes.OpenEditPanel(*this);
    }
  });
}

bool PropEditorAdvanced::txtPropName_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void PropEditorAdvanced::chkHead_Action() {
  ctl.chkHead = chkHead()->Value();
  showFrame();
}

// ---- the video segment step

void PropEditorAdvanced::sldVideoWindow_ValueChanged() { R::VideoWindowChanged(*this, sldVideoWindow()->Value()); }

void PropEditorAdvanced::sldVideoDur_ValueChanged() { R::VideoDurChanged(*this, sldVideoDur()->Value()); }

void PropEditorAdvanced::chkFitToDuration_Action() { R::FitToDurationChanged(*this, chkFitToDuration()->Value()); }

void PropEditorAdvanced::btnExtract_Action() {
  Hold hold(*this);
  doExtractFrames();
}

void PropEditorAdvanced::sldZoom_ValueChanged() { R::VideoZoomChanged(*this, sldZoom()->Value()); }

void PropEditorAdvanced::btnZoomReset_Action() {
  // Only the sliders are set here. The state and the rules are reached through the sliders' own
  // ValueChanged handlers, so a new default belongs in these three lines alone.
  sldZoom()->SetValue(0);
  sldPanX()->SetValue(50);
  sldPanY()->SetValue(50);
}

void PropEditorAdvanced::sldPanX_ValueChanged() {
  // Stored before the call because VideoPanChanged is given no value and has to find it in the
  // state. The vertical slider works in the same way.
  ctl.sldPanX = sldPanX()->Value();
  R::VideoPanChanged(*this);
}

void PropEditorAdvanced::sldPanY_ValueChanged() {
  ctl.sldPanY = sldPanY()->Value();
  R::VideoPanChanged(*this);
}

// ---- frame zoom, pan, base opacity, name tag

void PropEditorAdvanced::sldZoom2_ValueChanged() { R::Zoom2Changed(*this, sldZoom2()->Value()); }

void PropEditorAdvanced::btnZoom2Reset_Action() {
  // This zoom rests at 100, unlike the video step's zoom above, which rests at 0; 50 is the middle
  // of the pan in both.
  sldZoom2()->SetValue(100);
  sldPanX2()->SetValue(50);
  sldPanY2()->SetValue(50);
}

void PropEditorAdvanced::sldPanX2_ValueChanged() {
  ctl.sldPanX2 = sldPanX2()->Value();
  showFrame();
}

void PropEditorAdvanced::sldPanY2_ValueChanged() {
  ctl.sldPanY2 = sldPanY2()->Value();
  showFrame();
}

void PropEditorAdvanced::sldOpacityBase_ValueChanged() { R::OpacityBaseChanged(*this, sldOpacityBase()->Value()); }

void PropEditorAdvanced::chkShowNametag_Action() {
  ctl.chkShowNametag = chkShowNametag()->Value();
  showFrame();
}

// ---- overlay layers

void PropEditorAdvanced::btnAddEmoticon_Action() {
  // Tested before the picker opens, so that nobody chooses an emoticon that cannot be added.
  // AddEmoticonLayer does not test the limit itself, so this check must stay.
  if (R::CountKind(*this, OverlayItem::kEmoticon) >= kMaxEmoticonLayers)
    return ShowMessage(R::LimitMessage(OverlayItem::kEmoticon));
  Hold hold(*this);
  // Without a picker the index is -1, which AddEmoticonLayer turns down without a message.
  const int64_t index = PaneOpeners().PickEmoticon ? PaneOpeners().PickEmoticon(*this) : -1;
  if (!IsClosed()) R::AddEmoticonLayer(*this, index);
}

void PropEditorAdvanced::btnAddText_Action() {
  // On a refusal AddTextLayer has already shown the message, and the text field must keep its
  // focus and selection as they were.
  if (!R::AddTextLayer(*this)) return;
  auto area = txtOverlayText();
  // The new layer's text is already in the field, loaded by AddTextLayer. Selecting all of it lets
  // the first key typed replace it.
  area->SetSelection(0, area->Length());
  area->SetFocus();
}

void PropEditorAdvanced::btnAddSticker_Action() {
  // As with emoticons, the limit is tested here and not in AddStickerLayer, before the user looks
  // for a file.
  if (R::CountKind(*this, OverlayItem::kSticker) >= kMaxStickerLayers)
    return ShowMessage(R::LimitMessage(OverlayItem::kSticker));
  Hold hold(*this);
  fw::FileDialog d(fw::FileDialog::Kind::Open);
  d.Owner = this;
  d.Title = "Import sticker image";
  // One kind for all four, so that the dialog shows every sticker picture at once.
  d.Filter = {{"Images", {"png", "jpg", "jpeg", "bmp", "gif"}}};
  const std::string path = d.ShowModal();
  // Stops on a cancelled dialog, on a window closed in the meantime and on a path with no file
  // behind it, before a layer is touched.
  if (path.empty() || IsClosed() || !fw::FolderItem(path).Exists()) return;
  R::AddStickerLayer(*this, path);
}

void PropEditorAdvanced::btnDraw_Action() {
  Hold hold(*this);
  // One button serves both ways, and paintMode tells which one is due.
  if (paintMode) PaintExit();
  else PaintEnter();
}

void PropEditorAdvanced::lstOverlays_Change() {
  if (suppressChange) return;
  auto list = lstOverlays();
  std::vector<int64_t> tags;
  for (int64_t r = 0; r < list->RowCount(); ++r) {
    // Kept in a local because the pointer from any_cast points into it. The tag is the layer's
    // index, which ListChanged compares with the row's position to notice a drag. A row without a
    // usable tag is passed on as -1.
    const auto tag = list->RowTagAt(r);
    const auto* n = std::any_cast<int64_t>(&tag);
    tags.push_back(n ? *n : -1);
  }
  R::ListChanged(*this, tags, list->ListIndex());
}

void PropEditorAdvanced::lstOverlays_CellAction(int64_t row, int64_t) {
  // Runs once a cell has been edited. The text is taken from the list and handed to RenameLayer,
  // which trims it and refreshes the rows.
  R::RenameLayer(*this, row, lstOverlays()->CellValueAt(row, 0));
}

bool PropEditorAdvanced::lstOverlays_ConstructContextualMenu(fw::MenuItem& base, int64_t, int64_t) {
  const auto rows = R::LayerMenu(*this);
  // LayerMenu gives no rows when no layer is selected, and then no menu is shown.
  if (rows.empty()) return false;
  appendRows(base, rows);
  return true;
}

bool PropEditorAdvanced::lstOverlays_ContextualMenuAction(fw::MenuItem* item) {
  if (!item) return false;
  return R::LayerMenuAction(*this, tagOf(item), [this](int64_t row, const std::string& name) {
    auto list = lstOverlays();
    // The row may show a label made from the layer's text, so the cell is first filled with the
    // custom name alone, which can be empty. The edited text returns through
    // lstOverlays_CellAction.
    list->SetCellValueAt(row, 0, name);
    list->EditCellAt(row, 0);
  });
}

void PropEditorAdvanced::btnOverlayUp_Action() { R::MoveSelectedUp(*this); }

void PropEditorAdvanced::btnOverlayDown_Action() { R::MoveSelectedDown(*this); }

void PropEditorAdvanced::btnDeleteOverlay_Action() { R::DeleteSelected(*this); }

// ---- overlay properties

void PropEditorAdvanced::sldOvScale_ValueChanged() {
  // While mViewSetting is above zero the change is dropped: the layer is not written and no frame
  // is drawn. The other overlay sliders and the text field use the same guard.
  if (mViewSetting > 0) return;
  R::SetProperty(*this, R::Property::Scale, sldOvScale()->Value());
}

void PropEditorAdvanced::sldOvRotation_ValueChanged() {
  if (mViewSetting > 0) return;
  R::SetProperty(*this, R::Property::Rotation, sldOvRotation()->Value());
}

void PropEditorAdvanced::sldOvOpacity_ValueChanged() {
  if (mViewSetting > 0) return;
  R::SetProperty(*this, R::Property::Opacity, sldOvOpacity()->Value());
}

void PropEditorAdvanced::sldOvFontSize_ValueChanged() {
  if (mViewSetting > 0) return;
  R::SetProperty(*this, R::Property::FontSize, sldOvFontSize()->Value());
}

// The check box value goes through the same whole-number parameter as the sliders; SetProperty
// takes any value but zero as on.
void PropEditorAdvanced::chkWordWrap_Action() { R::SetProperty(*this, R::Property::Wrap, chkWordWrap()->Value()); }

void PropEditorAdvanced::chkOvShadow_Action() { R::SetProperty(*this, R::Property::Shadow, chkOvShadow()->Value()); }

void PropEditorAdvanced::chkOvOutline_Action() {
  R::SetProperty(*this, R::Property::Outline, chkOvOutline()->Value());
}

void PropEditorAdvanced::txtOverlayText_TextChange() {
  if (mViewSetting > 0) return;
  auto area = txtOverlayText();
  std::string text = area->Text();
  R::OverlayTextChanged(
      *this, text, area->SelectionStart(),
      [&area](const std::string& cut, int64_t start) {
        // Called only when lines were cut. The text goes in first, because the caret position was
        // worked out for the shortened text. Should this raise another text change, the second
        // pass finds four lines, cuts nothing and stops there.
        area->SetText(cut);
        area->SetSelection(start, 0);
      },
      [this](int64_t row, const std::string& rowText) {
        auto list = lstOverlays();
        // Skips the update when the list has fewer rows than the stack, since there is no cell to
        // write to.
        if (row <= list->LastIndex()) list->SetCellValueAt(row, 0, rowText);
      });
}

void PropEditorAdvanced::canvasOvColor_Paint(fw::Graphics& g) {
  const auto w = double(canvasOvColor()->Width()), h = double(canvasOvColor()->Height());
  g.SetForeColor(overlayTextColor);
  // The fill leaves one pixel free on each side for the black frame drawn afterwards: a canvas of
  // 20 x 16 gets a fill of 18 x 14.
  g.FillRect(1, 1, w - 2, h - 2);
  g.SetForeColor(fw::Color::RGB(0, 0, 0));
  g.DrawRect(0, 0, w, h);
}

bool PropEditorAdvanced::canvasOvColor_MouseDown(int64_t, int64_t) {
  // Without a text layer the click is used up and nothing happens.
  if (!HasValidSelection() || overlays[size_t(selectedOverlay)]->overlayType != OverlayItem::kText) return true;
  Hold hold(*this);
  const auto chosen = ChooseColor("Choose text color", overlayTextColor);
  // The chooser is modal, so the window or the selection may be gone by the time it returns. Both
  // are tested again before the layer is indexed.
  if (!chosen || IsClosed() || !HasValidSelection()) return true;
  // Two places take the colour: this one feeds the swatch and the chooser's starting value, the
  // layer's own field feeds the preview.
  overlayTextColor = *chosen;
  overlays[size_t(selectedOverlay)]->fontColor = *chosen;
  canvasOvColor()->Refresh(false);
  showFrame();
  return true;
}

void PropEditorAdvanced::popOvFont_Change() {
  auto pop = popOvFont();
  ctl.popOvFontIndex = pop->ListIndex();
  // The row's text becomes the font name, and SetFont ignores a negative index, so clearing the
  // choice leaves the layer's font alone.
  R::SetFont(*this, pop->ListIndex(), pop->List(pop->ListIndex()));
}

void PropEditorAdvanced::stopPlayback() { R::StopPlayback(*this); }

// Copies the controls into ctl in one go, for code that works from the state and not from the
// window. Reverse, bounce, free move and the prop's name have no handler here that stores them, so
// in these handlers this is the one place where they are taken over. A new control read from ctl
// needs a line here.
void PropEditorAdvanced::readControls() {
  ctl.chkReverse = chkReverse()->Value();
  ctl.chkBounce = chkBounce()->Value();
  ctl.chkHead = chkHead()->Value();
  ctl.chkShowNametag = chkShowNametag()->Value();
  ctl.chkFreeMoveBase = chkFreeMoveBase()->Value();
  ctl.sldSpeed = sldSpeed()->Value();
  ctl.sldZoom2 = sldZoom2()->Value();
  ctl.sldPanX2 = sldPanX2()->Value();
  ctl.sldPanY2 = sldPanY2()->Value();
  ctl.sldOpacityBase = sldOpacityBase()->Value();
  ctl.txtPropName = txtPropName()->Text();
}
