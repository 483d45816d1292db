// The animated editor's window settings, its 75 shown controls as one table, the bindings
// of their events to the window's handlers, and the accessors.
#include <map>
#include <memory>

#include "core/Strings.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/PropEditorAdvanced.h"

namespace {

// Edge locks are bit flags joined with |, and a row that names none gets L | T. These one-letter
// names hold for the whole file, so a local name such as the R in unlessBusy hides the lock flag
// there.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Builds one spec for LayoutTable::Apply. The name is the key that ControlByName and the accessors
// look up later. A row with shown false is still made, so its accessor and its handlers are in
// place before it is first shown.
fw::ControlSpec row(const char* name, const char* kind, int64_t left, int64_t top, int64_t w, int64_t h, bool shown,
                    Settings settings = {}, unsigned locks = L | T) {
  fw::ControlSpec s;
  s.name = name, s.kind = kind, s.left = left, s.top = top, s.width = w, s.height = h, s.locks = locks;
  s.visible = shown;
  // A label is 10 points unless its row says otherwise.
  if (std::string(kind) == "Label") s.settings.push_back({"TextSize", "10"});
  // The row's own settings go after the defaults, so an override is a second entry with the same
  // key: lblStep carries TextSize 10 and then TextSize 11. The later one has to win, so keep this
  // order.
  for (auto& kv : settings) s.settings.push_back(kv);
  return s;
}
// Turns a slider's numbers into the text pairs a spec carries: slider(10, 200, 100, 1, 10) for
// sldSpeed gives Minimum "10", Maximum "200", Value "100", LineStep "1" and PageStep "10". Nothing
// here checks that the value lies between min and max. Extra pairs in more, such as a help tag,
// come last.
Settings slider(int64_t min, int64_t max, int64_t value, int64_t line, int64_t page, Settings more = {}) {
  Settings s = {{"Minimum", std::to_string(min)}, {"Maximum", std::to_string(max)}, {"Value", std::to_string(value)},
                {"LineStep", std::to_string(line)}, {"PageStep", std::to_string(page)}, {"LiveScroll", "true"}};
  for (auto& kv : more) s.push_back(kv);
  return s;
}
// Labels take their size from TextSize while captioned controls take it from CaptionSize, hence
// two constants for the same 9 points. They are built during static initialisation and ControlRows
// copies them on its first call, so that call must not come from another file's static
// initialiser.
const std::pair<std::string, std::string> small9 {"TextSize", "9"}, caption9 {"CaptionSize", "9"};
// A check box's caption is 10 points unless its row says otherwise.
const std::pair<std::string, std::string> caption10 {"CaptionSize", "10"};
std::pair<std::string, std::string> tip(const char* text) { return {"HelpTag", text}; }

}  // namespace

// Built on the first call and then shared, unchanged, by every window made. Many rows share a
// place because they belong to different steps: lblTrimStart and lblVideoSeg both sit at 10, 318,
// and the second starts hidden. Start values matter elsewhere too: TakeFrames takes sldZoom2 at
// 100 and sldPanX2 and sldPanY2 at 50 as neutral, so other defaults here could make it zoom or pan
// an untouched frame.
const std::vector<fw::ControlSpec>& PropEditorAdvanced::ControlRows() {
  static const std::vector<fw::ControlSpec> rows = {
      // preview, timeline, status
      row("canvasPreview", "Canvas", 10, 10, 220, 220, true, {{"Transparent", "true"}, {"AcceptFocus", "true"}}),
      row("canvasTimeline", "Canvas", 10, 260, 640, 65, true, {}, L | T | R),
      row("chkFreeMoveBase", "ThemedCheckBox", 10, 332, 180, 20, true, {caption10, {"Value", "false"}}),
      // trim and speed
      row("lblTrimStart", "Label", 10, 318, 80, 16, true, {{"Text", "Start frame:"}}),
      row("sldTrimStart", "Slider", 90, 316, 520, 25, true, slider(0, 100, 0, 1, 1), L | T | R),
      row("lblTrimStartVal", "Label", 615, 318, 45, 16, true, {{"Alignment", "Right"}}, T | R),
      row("lblTrimEnd", "Label", 10, 346, 80, 16, true, {{"Text", "End frame:"}}),
      row("sldTrimEnd", "Slider", 90, 344, 520, 25, true, slider(0, 100, 100, 1, 1), L | T | R),
      row("lblTrimEndVal", "Label", 615, 346, 45, 16, true, {{"Alignment", "Right"}}, T | R),
      row("lblSpeed", "Label", 10, 374, 80, 16, true, {{"Text", "Speed:"}}),
      row("sldSpeed", "Slider", 90, 372, 520, 25, true, slider(10, 200, 100, 1, 10), L | T | R),
      row("lblSpeedVal", "Label", 615, 374, 45, 16, true, {{"Text", "1.0x"}, {"Alignment", "Right"}}, T | R),
      row("lblInfo", "Label", 10, 400, 460, 18, true, {{"Bold", "true"}, {"TextColor", "#333333"}}, L | T | R),
      // name, head, bake options, buttons
      row("txtPropName", "TextField", 10, 422, 170, 22, true, {{"Hint", "Prop Name"}, {"LimitText", "31"}}, L | B),
      row("chkHead", "ThemedCheckBox", 190, 424, 55, 16, true,
          {caption10, {"Caption", "Head"}, {"Value", "true"},
           tip("Checked: your face shows under the prop. Unchecked: face hidden by the prop.")},
          L | B),
      row("chkBounce", "ThemedCheckBox", 250, 450, 65, 16, true,
          {caption10, {"Caption", "Ping Pong"},
           tip("Bake ping-pong playback into the frame sequence (1,2,3,2,1). Adds frames; capped at 15 s.")},
          L | B),
      row("chkReverse", "ThemedCheckBox", 320, 450, 75, 16, true,
          {caption10, {"Caption", "Reverse"}, tip("Bake reverse playback into the frame sequence (4,3,2,1).")}, L | B),
      row("btnExport", "ThemedButton", 10, 498, 93, 22, true,
          {{"Caption", "Export\u2026"}, tip("Export the current animation as a standalone .webp file")}, L | B),
      row("btnOK", "ThemedButton", 377, 455, 93, 22, true, {{"Default", "true"}}, R | B),
      row("btnCancel", "ThemedButton", 272, 455, 93, 22, true, {{"Cancel", "true"}}, R | B),
      row("btnPlayPause", "ThemedButton", 10, 235, 40, 22, true, {{"Caption", "||"}}),
      // the video segment step
      row("lblVideoSeg", "Label", 10, 318, 80, 16, false, {{"Text", "Segment:"}}),
      row("sldVideoWindow", "Slider", 90, 316, 520, 25, false, slider(0, 100, 0, 1, 10)),
      row("lblVideoSegVal", "Label", 615, 318, 45, 16, false, {{"Alignment", "Right"}}, T | R),
      row("lblVideoDur", "Label", 10, 346, 80, 16, false, {{"Text", "Duration:"}}),
      row("sldVideoDur", "Slider", 90, 344, 520, 25, false, slider(3, 15, 10, 1, 1)),
      row("lblVideoDurVal", "Label", 615, 346, 45, 16, false, {{"Text", "10s"}, {"Alignment", "Right"}}, T | R),
      row("btnExtract", "ThemedButton", 240, 453, 180, 26, false, {{"Caption", "Extract && Continue >>"}}, R | B),
      row("btnPreview", "ThemedButton", 120, 350, 140, 26, false, {{"Caption", "Preview"}}),
      row("lblStep", "Label", 10, 70, 120, 20, true, {{"TextSize", "11"}, {"Bold", "true"}, {"TextColor", "#0055AA"}},
          L | T | R),
      // the video crop's zoom and pan
      row("lblZoom", "Label", 240, 35, 110, 14, false, {{"Text", "Zoom:"}, small9}),
      row("sldZoom", "Slider", 240, 50, 210, 20, false, slider(0, 100, 0, 1, 5)),
      row("btnZoomReset", "ThemedButton", 455, 49, 60, 22, false,
          {{"Caption", "Reset"}, tip("Reset zoom and pan to defaults")}),
      row("lblPanX", "Label", 240, 75, 15, 14, false, {{"Text", "X:"}, small9}),
      row("sldPanX", "Slider", 260, 73, 190, 20, false, slider(0, 100, 50, 1, 5)),
      row("lblPanY", "Label", 240, 97, 15, 14, false, {{"Text", "Y:"}, small9}),
      row("sldPanY", "Slider", 260, 95, 190, 20, false, slider(0, 100, 50, 1, 5)),
      // base opacity and name tag
      row("lblOpacityBase", "Label", 10, 346, 90, 16, false, {{"Text", "Base opacity:"}}),
      row("sldOpacityBase", "Slider", 100, 346, 120, 20, false,
          slider(20, 100, 100, 5, 10,
                 {tip("Base animation opacity (20-100%). At <100% the alpha is baked into the saved prop.")})),
      row("lblOpacityBaseVal", "Label", 223, 346, 38, 16, false, {{"Text", "100%"}}),
      row("chkShowNametag", "ThemedCheckBox", 270, 346, 110, 16, false,
          {caption10, {"Caption", "Show nametag"}, tip("Preview the user's nametag above the prop (not saved to the prop)")},
          L | B),
      row("chkFitToDuration", "ThemedCheckBox", 240, 160, 170, 16, false,
          {caption10, {"Caption", "Fit to duration"},
           tip("Compress the ENTIRE video into the chosen duration \u2014 drops intermediate frames so the full video "
               "plays back in the selected seconds.")}),
      // the edit step's zoom and pan
      row("lblZoom2", "Label", 10, 318, 40, 16, false, {{"Text", "Zoom:"}}),
      row("sldZoom2", "Slider", 50, 318, 120, 20, false, slider(25, 400, 100, 5, 25)),
      row("btnZoom2Reset", "ThemedButton", 220, 317, 60, 22, false,
          {{"Caption", "Reset"}, tip("Reset zoom to default")}),
      row("lblZoom2Val", "Label", 173, 318, 38, 16, false, {{"Text", "100%"}}),
      row("lblPanX2", "Label", 215, 318, 15, 16, false, {{"Text", "X:"}}),
      row("sldPanX2", "Slider", 230, 318, 100, 20, false, slider(0, 100, 50, 1, 5)),
      row("lblPanY2", "Label", 335, 318, 15, 16, false, {{"Text", "Y:"}}),
      row("sldPanY2", "Slider", 350, 318, 100, 20, false, slider(0, 100, 50, 1, 5)),
      row("lblCurrentFrame", "Label", 55, 237, 70, 16, true, {small9, {"TextColor", "#666666"}}),
      // overlays
      row("lblOverlays", "Label", 240, 10, 120, 18, false,
          {{"Text", "Overlays"}, {"TextSize", "11"}, {"Bold", "true"}, {"TextColor", "#0055AA"}}),
      row("btnAddEmoticon", "ThemedButton", 240, 32, 85, 22, false, {{"Caption", "+ Emoticon"}}),
      row("lblEmoCount", "Label", 328, 35, 30, 16, false, {{"Text", "0/5"}, small9, {"TextColor", "#666666"}}),
      row("btnAddText", "ThemedButton", 356, 32, 62, 22, false, {{"Caption", "+ Text"}}),
      row("btnAddSticker", "ThemedButton", 422, 32, 75, 22, false,
          {{"Caption", "+ Sticker"}, tip("Import external PNG/JPG/BMP/GIF/WebP as a draggable overlay")}),
      row("btnDraw", "ThemedButton", 502, 32, 60, 22, false,
          {{"Caption", "Draw"}, tip("Open paint tools to draw on this frame (or all frames)")}),
      row("lstOverlays", "ListBox", 240, 54, 330, 120, false,
          {{"ColumnCount", "1"}, {"HasHeading", "false"}, {"RowHeight", "20"}, {"FontSize", "9"},
           {"AllowDragReorder", "true"}}),
      row("btnOverlayUp", "ThemedButton", 356, 184, 32, 20, false,
          {{"Caption", "Up"}, caption9, tip("Move selected overlay up (renders below others)")}),
      row("btnOverlayDown", "ThemedButton", 392, 184, 32, 20, false,
          {{"Caption", "Dn"}, caption9, tip("Move selected overlay down (renders above others)")}),
      row("btnDeleteOverlay", "ThemedButton", 428, 184, 26, 20, false,
          {{"Caption", "X"}, caption9, tip("Delete selected overlay")}),
      // overlay properties
      row("lblOvScale", "Label", 277, 208, 100, 14, false, {{"Text", "Overlay Size: 100%"}, small9}),
      row("sldOvScale", "Slider", 382, 205, 150, 20, false, slider(20, 300, 100, 5, 10)),
      row("lblOvRotation", "Label", 277, 226, 100, 14, false, {{"Text", "Overlay Rotate: 0"}, small9}),
      row("sldOvRotation", "Slider", 382, 223, 150, 20, false, slider(0, 359, 0, 5, 15)),
      row("lblOvOpacity", "Label", 277, 244, 100, 14, false, {{"Text", "Overlay Opacity: 100%"}, small9}),
      row("sldOvOpacity", "Slider", 382, 241, 150, 20, false, slider(0, 100, 100, 5, 10)),
      row("txtOverlayText", "TextArea", 295, 264, 220, 44, false,
          {{"Multiline", "true"}, {"HasBorder", "false"}, {"HideSelection", "true"}, {"MaximumCharactersAllowed", "120"},
           tip("Enter text. Press Enter for a new line (max 4 lines).")}),
      row("chkWordWrap", "ThemedCheckBox", 416, 312, 64, 16, false,
          {{"Caption", "Wrap"}, caption9, tip("Word-wrap overlay text to prop width (200 px)")}),
      row("lblOvFontSize", "Label", 260, 312, 40, 14, false, {{"Text", "Size:"}, small9}),
      row("sldOvFontSize", "Slider", 300, 310, 80, 20, false, slider(8, 60, 20, 1, 4)),
      row("canvasOvColor", "Canvas", 385, 310, 20, 20, false, {tip("Click to change text color")}),
      row("popOvFont", "ThemedPopupMenu", 260, 332, 150, 22, false,
          {caption9, tip("Text font"), {"AcceptFocus", "true"}}),
      row("chkOvShadow", "ThemedCheckBox", 415, 335, 70, 16, false,
          {{"Caption", "Shadow"}, caption9, tip("Draw a drop shadow behind the text")}),
      row("chkOvOutline", "ThemedCheckBox", 485, 335, 65, 16, false,
          {{"Caption", "Outline"}, caption9, {"Value", "true"},
           tip("Draw a dark outline around the text for readability")}),
  };
  return rows;
}

void PropEditorAdvanced::_Layout() {
  SetTitle(kTitle);
  // A close box only: no resizing by the user.
  SetResizeable(false);
  SetTitleBarBoxes(true, false, false);
}

// The order matters. The themed kinds are installed before Apply because the table's rows name
// them, the accessors find something only once Apply has made the controls, and the handlers are
// bound last so that nothing set up here reaches them.
void PropEditorAdvanced::CreateControls() {
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, ControlRows());
  // Texts of the interface's language, set in code rather than by the table.
  chkFreeMoveBase()->SetCaption(Strings::freeMoveBase());
  chkFreeMoveBase()->SetHelpTag(Strings::freeMoveBaseTip());
  btnOK()->SetCaption(Strings::okay());
  btnCancel()->SetCaption(Strings::cancel());
  // The layer list holds six rows: its bar shows only once the layers do not all fit.
  lstOverlays()->SetScrollBarWhenNeeded(true);
  // The timer is prepared but left off; ticks come only after other code sets a running mode.
  // Event_Close and btnCancel_Action switch it off again.
  mAnimTimer.SetPeriod(100);
  mAnimTimer.SetRunMode(fw::Timer::Mode::Off);
  // Busy is asked at each tick. A tick that falls in a busy stretch is dropped, not made up later,
  // so playback pauses rather than running into the work in progress. The lambda holds a bare
  // this, so the timer must not fire after the window is gone.
  mAnimTimer.Action = [this](fw::Timer&) {
    if (!Busy()) tmrAnim_Action();
  };
  bindHandlers();
}

namespace {
using W = PropEditorAdvanced;
// The reference form of dynamic_cast throws std::bad_cast on a mismatch, so a binding whose type
// disagrees with its row's kind fails while the window is being built rather than at the first
// click.
template <class T>
T& as(fw::Control& c) { return dynamic_cast<T&>(c); }
// Every handler is dropped while the editor is busy (see Busy).
template <class F>
auto unlessBusy(W& w, F f) {
  // Wraps a handler of any signature. The window is held by reference and f by copy, and Busy is
  // asked when the event comes, not when it is bound. The test guards only the start: a handler
  // that makes the editor busy still runs to its end.
  return [&w, f](auto&&... args) {
    using R = decltype(f(args...));
    // A value-initialised result stands in for the handler's: false where it returns bool, nothing
    // where it returns void. R() is valid for void too, which lets one wrapper serve both.
    if (w.Busy()) return R();
    return f(args...);
  };
}
// Takes a pointer to a member function, so one helper serves each button. The brackets in (w.*f)()
// are needed because a call binds tighter than .* does.
void button(fw::Control& c, W& w, void (W::*f)()) {
  as<ThemedButton>(c).OnAction = unlessBusy(w, [&w, f](ThemedButton&) { (w.*f)(); });
}
void check(fw::Control& c, W& w, void (W::*f)()) {
  as<ThemedCheckBox>(c).OnAction = unlessBusy(w, [&w, f](ThemedCheckBox&) { (w.*f)(); });
}
// The event passes a RangeControl, so the lambda takes that type although the control is cast to
// Slider. The new value is not handed on; each handler has to read it for itself.
void slid(fw::Control& c, W& w, void (W::*f)()) {
  as<fw::Slider>(c).OnValueChanged = unlessBusy(w, [&w, f](fw::RangeControl&) { (w.*f)(); });
}

// Each control's events to the window's handlers, in the order the controls are made.
struct Binding {
  const char* name;
  // A plain function pointer, so the table's lambdas can capture nothing and get the control and
  // the window as arguments. That lets one constant table serve every window made.
  void (*bind)(fw::Control&, W&);
};
// A control with no entry gets no handler here: chkReverse and chkBounce, for example, are simply
// looked at through ctl when TakeFrames and btnOK_Action run. A new control needs a row in
// ControlRows and an accessor, and an entry here only if the window must answer its events.
const Binding kBindings[] = {
    {"canvasPreview",
     [](fw::Control& c, W& w) {
       auto& k = as<fw::Canvas>(c);
       // Painting is not wrapped in unlessBusy, so the preview can still be redrawn while the
       // editor is busy; the mouse and key events below are dropped then.
       k.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const auto&) { w.canvasPreview_Paint(g); };
       k.OnMouseDown =
           unlessBusy(w, [&w](fw::Canvas&, int64_t x, int64_t y) { return w.canvasPreview_MouseDown(x, y); });
       k.OnMouseDrag = unlessBusy(w, [&w](fw::Canvas&, int64_t x, int64_t y) { w.canvasPreview_MouseDrag(x, y); });
       // A release is dropped too if the editor has become busy during the drag, so
       // canvasPreview_MouseUp cannot be counted on to follow each press.
       k.OnMouseUp = unlessBusy(w, [&w](fw::Canvas&, int64_t x, int64_t y) { w.canvasPreview_MouseUp(x, y); });
       k.OnKeyDown = unlessBusy(w, [&w](fw::Canvas&, const std::string& key) { return w.canvasPreview_KeyDown(key); });
     }},
    {"canvasTimeline",
     [](fw::Control& c, W& w) {
       auto& k = as<fw::Canvas>(c);
       k.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const auto&) { w.drawTimeline(g); };
       k.OnMouseDown =
           unlessBusy(w, [&w](fw::Canvas&, int64_t x, int64_t y) { return w.canvasTimeline_MouseDown(x, y); });
       // No mouse-up is bound for the timeline, so each drag call must leave the state complete;
       // nothing later tells the window that the drag has ended.
       k.OnMouseDrag = unlessBusy(w, [&w](fw::Canvas&, int64_t x, int64_t y) { w.canvasTimeline_MouseDrag(x, y); });
     }},
    {"sldTrimStart", [](fw::Control& c, W& w) { slid(c, w, &W::sldTrimStart_ValueChanged); }},
    {"sldTrimEnd", [](fw::Control& c, W& w) { slid(c, w, &W::sldTrimEnd_ValueChanged); }},
    {"sldSpeed", [](fw::Control& c, W& w) { slid(c, w, &W::sldSpeed_ValueChanged); }},
    {"txtPropName",
     [](fw::Control& c, W& w) {
       as<fw::TextField>(c).OnKeyDown =
           unlessBusy(w, [&w](fw::TextField&, const std::string& key) { return w.txtPropName_KeyDown(key); });
     }},
    {"chkHead", [](fw::Control& c, W& w) { check(c, w, &W::chkHead_Action); }},
    {"btnExport", [](fw::Control& c, W& w) { button(c, w, &W::btnExport_Action); }},
    {"btnOK", [](fw::Control& c, W& w) { button(c, w, &W::btnOK_Action); }},
    {"btnCancel", [](fw::Control& c, W& w) { button(c, w, &W::btnCancel_Action); }},
    {"btnPlayPause", [](fw::Control& c, W& w) { button(c, w, &W::btnPlayPause_Action); }},
    {"sldVideoWindow", [](fw::Control& c, W& w) { slid(c, w, &W::sldVideoWindow_ValueChanged); }},
    {"sldVideoDur", [](fw::Control& c, W& w) { slid(c, w, &W::sldVideoDur_ValueChanged); }},
    {"btnExtract", [](fw::Control& c, W& w) { button(c, w, &W::btnExtract_Action); }},
    {"btnPreview", [](fw::Control& c, W& w) { button(c, w, &W::btnPreview_Action); }},
    {"sldZoom", [](fw::Control& c, W& w) { slid(c, w, &W::sldZoom_ValueChanged); }},
    {"btnZoomReset", [](fw::Control& c, W& w) { button(c, w, &W::btnZoomReset_Action); }},
    {"sldPanX", [](fw::Control& c, W& w) { slid(c, w, &W::sldPanX_ValueChanged); }},
    {"sldPanY", [](fw::Control& c, W& w) { slid(c, w, &W::sldPanY_ValueChanged); }},
    {"sldOpacityBase", [](fw::Control& c, W& w) { slid(c, w, &W::sldOpacityBase_ValueChanged); }},
    {"chkShowNametag", [](fw::Control& c, W& w) { check(c, w, &W::chkShowNametag_Action); }},
    {"chkFitToDuration", [](fw::Control& c, W& w) { check(c, w, &W::chkFitToDuration_Action); }},
    {"sldZoom2", [](fw::Control& c, W& w) { slid(c, w, &W::sldZoom2_ValueChanged); }},
    {"btnZoom2Reset", [](fw::Control& c, W& w) { button(c, w, &W::btnZoom2Reset_Action); }},
    {"sldPanX2", [](fw::Control& c, W& w) { slid(c, w, &W::sldPanX2_ValueChanged); }},
    {"sldPanY2", [](fw::Control& c, W& w) { slid(c, w, &W::sldPanY2_ValueChanged); }},
    {"btnAddEmoticon", [](fw::Control& c, W& w) { button(c, w, &W::btnAddEmoticon_Action); }},
    {"btnAddText", [](fw::Control& c, W& w) { button(c, w, &W::btnAddText_Action); }},
    {"btnAddSticker", [](fw::Control& c, W& w) { button(c, w, &W::btnAddSticker_Action); }},
    {"btnDraw", [](fw::Control& c, W& w) { button(c, w, &W::btnDraw_Action); }},
    {"lstOverlays",
     [](fw::Control& c, W& w) {
       auto& l = as<fw::ListBox>(c);
       l.OnChange = unlessBusy(w, [&w](fw::ListBox&) { w.lstOverlays_Change(); });
       l.OnCellAction =
           unlessBusy(w, [&w](fw::ListBox&, int64_t row, int64_t column) { w.lstOverlays_CellAction(row, column); });
       // The list raises no change of its own for a drag: it moves the rows after it reports
       // the reorder, and raises its mouse-up once they stand in their new place.
       auto reordered = std::make_shared<bool>(false);
       // The flag lives in a shared_ptr because this lambda and the mouse-up one outlive the bind
       // call and must see the same bool; a bool captured by copy would give each its own. The
       // report is not wrapped in unlessBusy, so a reorder is noted even while busy.
       l.OnDragReorderRows = [reordered](fw::ListBox&, int64_t, int64_t) {
         *reordered = true;
         return false;
       };
       // If the editor is busy at this moment the flag stays set, and the next mouse-up that gets
       // through delivers the change.
       l.OnMouseUp = unlessBusy(w, [&w, reordered](fw::ListBox&, int64_t, int64_t) {
         if (!*reordered) return;
         *reordered = false;
         w.lstOverlays_Change();
       });
       l.OnMouseDown = unlessBusy(w, [&w](fw::ListBox&, int64_t x, int64_t y) {
         // False leaves an ordinary press to the list; only a contextual click is taken over.
         if (!fw::Mouse::IsContextualClick()) return false;
         // A fresh menu for each click, so no items are left over from an earlier one.
         auto base = fw::MenuItem::Create("lstOverlaysMenu");
         // False from the handler means there is nothing to pop up for this spot; the click still
         // counts as handled.
         if (!w.lstOverlays_ConstructContextualMenu(*base, x, y)) return true;
         auto chosen = base->PopUp();
         // The local chosen keeps the picked item alive for the whole call, so the bare pointer is
         // good until the handler returns and should not be stored.
         w.lstOverlays_ContextualMenuAction(chosen.get());
         return true;
       });
     }},
    {"btnOverlayUp", [](fw::Control& c, W& w) { button(c, w, &W::btnOverlayUp_Action); }},
    {"btnOverlayDown", [](fw::Control& c, W& w) { button(c, w, &W::btnOverlayDown_Action); }},
    {"btnDeleteOverlay", [](fw::Control& c, W& w) { button(c, w, &W::btnDeleteOverlay_Action); }},
    {"sldOvScale", [](fw::Control& c, W& w) { slid(c, w, &W::sldOvScale_ValueChanged); }},
    {"sldOvRotation", [](fw::Control& c, W& w) { slid(c, w, &W::sldOvRotation_ValueChanged); }},
    {"sldOvOpacity", [](fw::Control& c, W& w) { slid(c, w, &W::sldOvOpacity_ValueChanged); }},
    {"txtOverlayText",
     [](fw::Control& c, W& w) {
       as<fw::TextArea>(c).OnTextChange = unlessBusy(w, [&w](fw::TextArea&) { w.txtOverlayText_TextChange(); });
     }},
    {"chkWordWrap", [](fw::Control& c, W& w) { check(c, w, &W::chkWordWrap_Action); }},
    {"sldOvFontSize", [](fw::Control& c, W& w) { slid(c, w, &W::sldOvFontSize_ValueChanged); }},
    {"canvasOvColor",
     [](fw::Control& c, W& w) {
       auto& k = as<fw::Canvas>(c);
       k.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const auto&) { w.canvasOvColor_Paint(g); };
       k.OnMouseDown =
           unlessBusy(w, [&w](fw::Canvas&, int64_t x, int64_t y) { return w.canvasOvColor_MouseDown(x, y); });
     }},
    {"popOvFont",
     [](fw::Control& c, W& w) {
       // Bound in the constructor, before Event_Open fills the font rows and picks index 0, so any
       // change the menu raises during that filling reaches the handler too, unless the editor is
       // busy.
       as<ThemedPopupMenu>(c).OnChange = unlessBusy(w, [&w](ThemedPopupMenu&) { w.popOvFont_Change(); });
     }},
    {"chkOvShadow", [](fw::Control& c, W& w) { check(c, w, &W::chkOvShadow_Action); }},
    {"chkOvOutline", [](fw::Control& c, W& w) { check(c, w, &W::chkOvOutline_Action); }},
};
}  // namespace

void PropEditorAdvanced::bindHandlers() {
  // The control found is dereferenced at once, so each name in kBindings must match, letter for
  // letter, a row that Apply has already made.
  for (const auto& b : kBindings) b.bind(*ControlByName(b.name), *this);
}

// Writes one accessor per control: for btnOK of kind ThemedButton it yields a btnOK() that asks
// ControlAs for a ThemedButton under the key "btnOK". #name turns the method's own name into that
// key, so the two cannot drift apart. Each call looks the control up anew.
#define KC_ANIMEDIT_ACCESSOR(name, kind) \
  std::shared_ptr<kind> PropEditorAdvanced::name() const { return fw::Window::ControlAs<kind>(#name); }
// The list macro applies the accessor macro to each pair of name and kind, so a control renamed in
// ControlRows must be renamed in that list, and in kBindings if it has an entry there.
KC_ANIMEDIT_CONTROLS(KC_ANIMEDIT_ACCESSOR)
#undef KC_ANIMEDIT_ACCESSOR
