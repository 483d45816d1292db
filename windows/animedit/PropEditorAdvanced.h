#pragma once
// The animated prop editor: one window in which a sequence of frames (from the bag, a
// picture or video file, combined props or a blank canvas) becomes an animated prop. A
// video first passes the segment step; the edit step plays the frames, trims, zooms,
// fades, lays overlays and paints, then OK files the prop in the bag (in the edited prop's
// place) or Export… writes a WebP file. The frame, overlay and paint operations live in
// AnimFramesState, which the window inherits; the window is their view: it shows the
// controls the operations name and turns its controls' events into state and calls.
//
// Edges:
// - Only code that means to open the editor uses Instance(); IfOpen() and the open
//   windows' walk never make one. The prop-editor-open mark is set at open, cleared at close.
// - A save the bag refuses, or an encoding that gives nothing, keeps the window and its
//   edit and says why; only a filed prop closes it.
// - A pane shown modally may return into an editor closed meanwhile: the editor is held
//   alive for that call and changes nothing more once closed (windowClosed).
// - Cancel and the close switch the playback timer off first, so no tick runs against a
//   closing window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/LayoutTable.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "ui/ThemeAware.h"
#include "windows/animedit/PropEditorAdvancedControls.h"
#include "windows/animedit/PropEditorAdvancedOutput.h"
#include "windows/animedit/PropEditorAdvancedRules.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class ListBox;
class MenuItem;
class Slider;
class TextArea;
class TextField;
}  // namespace fw
class ThemedButton;
class ThemedCheckBox;
class ThemedPopupMenu;

class PropEditorAdvanced : public fw::Window,
                           public ThemeAware,
                           public PropEditorAdvancedState,
                           public AnimFramesView {
public:
  // The open editor, or a new one (opened, visible); the caller runs one loader and Show.
  static std::shared_ptr<PropEditorAdvanced> Instance();
  // The open editor, never making one.
  static std::shared_ptr<PropEditorAdvanced> IfOpen();
  static constexpr const char* kTitle = "Animated Prop Editor";

  PropEditorAdvanced();
  ~PropEditorAdvanced() override;

  // ---- construction: the window's settings and its controls, in their table's order
  static const std::vector<fw::ControlSpec>& ControlRows();
  void _Layout();
  void CreateControls();

  // ---- one accessor per control, named like it
#define KC_ANIMEDIT_ACCESSOR(name, kind) std::shared_ptr<kind> name() const;
  KC_ANIMEDIT_CONTROLS(KC_ANIMEDIT_ACCESSOR)
#undef KC_ANIMEDIT_ACCESSOR
  fw::Timer& tmrAnim() { return mAnimTimer; }

  // ---- window events, Cancel, theming
  void Event_Open() override;
  void Event_Activate() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  void btnCancel_Action();
  void ApplyTheme() override;

  // ---- playback, trim and timeline
  void tmrAnim_Action();
  void btnPlayPause_Action();
  void btnPreview_Action();
  void sldTrimStart_ValueChanged();
  void sldTrimEnd_ValueChanged();
  void sldSpeed_ValueChanged();
  bool canvasTimeline_MouseDown(int64_t x, int64_t y);
  void canvasTimeline_MouseDrag(int64_t x, int64_t y);

  // ---- the preview: paint, mouse, keys, context menu; the name field and head box
  void canvasPreview_Paint(fw::Graphics& g);
  bool canvasPreview_MouseDown(int64_t x, int64_t y);
  void canvasPreview_MouseDrag(int64_t x, int64_t y);
  void canvasPreview_MouseUp(int64_t x, int64_t y);
  bool canvasPreview_KeyDown(const std::string& key);
  bool canvasPreview_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y);
  bool canvasPreview_ContextualMenuAction(fw::MenuItem* item);
  bool txtPropName_KeyDown(const std::string& key);
  void chkHead_Action();

  // ---- the video segment step
  void sldVideoWindow_ValueChanged();
  void sldVideoDur_ValueChanged();
  void chkFitToDuration_Action();
  void btnExtract_Action();
  void sldZoom_ValueChanged();
  void btnZoomReset_Action();
  void sldPanX_ValueChanged();
  void sldPanY_ValueChanged();

  // ---- frame zoom, pan, base opacity, name tag
  void sldZoom2_ValueChanged();
  void btnZoom2Reset_Action();
  void sldPanX2_ValueChanged();
  void sldPanY2_ValueChanged();
  void sldOpacityBase_ValueChanged();
  void chkShowNametag_Action();

  // ---- overlay layers and their properties
  void btnAddEmoticon_Action();
  void btnAddText_Action();
  void btnAddSticker_Action();
  void btnDraw_Action();
  void lstOverlays_Change();
  void lstOverlays_CellAction(int64_t row, int64_t column);
  bool lstOverlays_ConstructContextualMenu(fw::MenuItem& base, int64_t x, int64_t y);
  bool lstOverlays_ContextualMenuAction(fw::MenuItem* item);
  void btnOverlayUp_Action();
  void btnOverlayDown_Action();
  void btnDeleteOverlay_Action();
  void sldOvScale_ValueChanged();
  void sldOvRotation_ValueChanged();
  void sldOvOpacity_ValueChanged();
  void txtOverlayText_TextChange();
  void chkWordWrap_Action();
  void sldOvFontSize_ValueChanged();
  void canvasOvColor_Paint(fw::Graphics& g);
  bool canvasOvColor_MouseDown(int64_t x, int64_t y);
  void popOvFont_Change();
  void chkOvShadow_Action();
  void chkOvOutline_Action();

  // ---- save into the bag, export to a file
  void btnOK_Action();
  void btnExport_Action();

  // ---- the panes: each opener does nothing until its pane is installed (the pane
  // windows put theirs here at start-up). The three frame panes are shown modally with the
  // preview picture and give back their choice; ShowPaint shows the paint pane modally
  // (PaintEnter), HidePaint hides it (PaintExit), ClosePaint closes it at the editor's
  // close (HidePaint when there is none, windowClosed being set then); the edit panel is
  // opened, closed and redrawn; PickEmoticon shows the picker.
  struct Panes {
    std::function<ColorAdjustChoice(PropEditorAdvanced&, const std::shared_ptr<MyPicture>&)> ColorAdjust;
    std::function<BgRemoveChoice(PropEditorAdvanced&, const std::shared_ptr<MyPicture>&)> BgRemove;
    std::function<ShapeCropChoice(PropEditorAdvanced&, const std::shared_ptr<MyPicture>&)> ShapeCrop;
    std::function<std::shared_ptr<MyPicture>(const std::shared_ptr<MyPicture>&, int64_t, int64_t, int64_t, int64_t,
                                             int64_t)>
        ChromaKey;
    std::function<std::shared_ptr<MyPicture>(const std::shared_ptr<MyPicture>&, int64_t, int64_t, int64_t, int64_t,
                                             int64_t, float)>
        ShapeMask;
    std::function<void(PropEditorAdvanced&)> ShowPaint, HidePaint, ClosePaint, RefreshPaint;
    std::function<bool()> PaintOpen, PaintAllFrames, EditPanelOpen;
    std::function<void(PropEditorAdvanced&)> OpenEditPanel, CloseEditPanel, RefreshEditPanel;
    // The emoticon picker shown modally: the chosen emoticon's index, -1 when cancelled.
    std::function<int64_t(PropEditorAdvanced&)> PickEmoticon;
  };
  static Panes& PaneOpeners();
  // Inside a wait text's repaint, which lets waiting events run: the editor's own control
  // events and playback ticks are dropped meanwhile.
  bool Busy() const { return mBusy > 0; }

  // ---- AnimFramesView: the operations' view of this window
  void SetControlValue(std::string_view control, int64_t value) override;
  void SetControlMaximum(std::string_view control, int64_t maximum) override;
  void SetControlChecked(std::string_view control, bool on) override;
  bool ControlChecked(std::string_view control, bool otherwise) override;
  void SetControlText(std::string_view control, const std::string& text) override;
  void SetControlEnabled(std::string_view control, bool on) override;
  void SetControlVisible(std::string_view control, bool on) override;
  void PlaceControl(std::string_view control, int64_t left, int64_t top, int64_t width) override;
  void SetLabelLook(std::string_view control, bool enabled) override;
  void SetListRows(std::string_view control, const std::vector<AnimListRow>& rows) override;
  void SelectListRow(std::string_view control, int64_t row) override;
  void AddPopupRow(std::string_view control, const std::string& text) override;
  void SetPopupIndex(std::string_view control, int64_t index) override;
  void RepaintControl(std::string_view control, bool now) override;
  int64_t TimelineWidth() override;
  void SetWindowTitle(const std::string& title) override;
  void SetWindowSize(int64_t width, int64_t height) override;
  void RepaintWindowNow() override;
  void RepaintWindowRect(int64_t left, int64_t top, int64_t width, int64_t height) override;
  void CloseWindow() override;
  void ShowMessage(const std::string& text) override;
  void SystemBeep() override;
  void SetAnimTimer(int64_t periodMs, bool running) override;
  bool IsContextualClick() override;
  void PumpEvents(int64_t ms) override;
  void RunEnded() override;
  std::optional<fw::Color> ChooseColor(const std::string& prompt, fw::Color initial) override;
  ColorAdjustChoice RunColorAdjustPane(const std::shared_ptr<MyPicture>& preview) override;
  BgRemoveChoice RunBgRemovePane(const std::shared_ptr<MyPicture>& preview) override;
  ShapeCropChoice RunShapeCropPane(const std::shared_ptr<MyPicture>& preview) override;
  std::shared_ptr<MyPicture> BakeChromaKey(const std::shared_ptr<MyPicture>& picture, int64_t r, int64_t g, int64_t b,
                                           int64_t tolerance, int64_t feather) override;
  std::shared_ptr<MyPicture> ApplyShapeMask(const std::shared_ptr<MyPicture>& picture, int64_t shapeType, int64_t x1,
                                            int64_t y1, int64_t x2, int64_t y2, float rotation) override;
  void ShowPaintPaneModal() override;
  void HidePaintPane() override;
  bool PaintPaneOpen() override;
  bool PaintPaneAllFrames() override;
  void RefreshPaintPane() override;
  bool EditPanelOpen() override;
  void RefreshEditPanelCanvas() override;

private:
  // Keeps the editor alive across a modal show or a turn of the loop, and lets it go only
  // a loop turn later, so the control whose event is running outlives the handler.
  struct Hold {
    explicit Hold(PropEditorAdvanced& w);
    ~Hold();
    std::shared_ptr<fw::Window> window;
  };
  struct ViewSetting {
    explicit ViewSetting(PropEditorAdvanced& w) : n(w.mViewSetting) { ++n; }
    ~ViewSetting() { --n; }
    int& n;
  };
  void bindHandlers();
  // The trim range as the save (the editor's own pictures) or the export (copies, delays
  // at the speed) takes it, zoomed, panned and reversed as the controls say.
  PropEditorAdvancedOutput::FrameList TakeFrames(bool forExport);
  // Base opacity and the overlays burnt in; false when the editor closed meanwhile.
  bool FinishFrames(PropEditorAdvancedOutput::FrameList& list, const char* fadeText, const char* burnText);
  // Every stop of playback: the timer off, playing false, ">" on the play button.
  void stopPlayback();
  // The mirrors of the controls the operations read, taken from the controls.
  void readControls();
  fw::Timer mAnimTimer;
  int mBusy { 0 };         // inside a repaint that lets waiting events run
  bool mQuitWhenIdle { false };  // a quit came while busy or tracking: asked again once that is over
  int mViewSetting { 0 };  // a control is being set for the operations, not by the user
};
