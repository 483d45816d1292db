// The editor's shell: its forty controls from one table, their handlers from a second,
// the single instance, opening and closing, and the picker's two ways in.
#include "windows/decorations/DecorationEditor.h"

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedClickable.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

// The one strong reference to the editor, shared by Instance and IfOpen. Being a function-local
// static, it is empty until Instance first fills it. A closed editor stays in it, still allocated,
// until the next Instance call replaces it, so readers must test IsClosed as well as null.
std::shared_ptr<DecorationEditor>& slot() {
  static std::shared_ptr<DecorationEditor> instance;
  return instance;
}

using Settings = std::vector<std::pair<std::string, std::string>>;
// Settings for a control that is left out of the tab order. controlRows copies it into its rows on
// its first call, so that call must come after this constant has been constructed.
const Settings kNoFocus {{"TabStop", "False"}};

// The caption given here is what the button or check box starts with. setTexts overwrites most of
// them on opening; "1", "2", "3" and the preview triangle are not in its list and stay as written
// in the table.
Settings caption(const std::string& text) { return {{"Caption", text}, {"TabStop", "False"}}; }

// Every control at its place, in creation order: the thirty controls, then the labels.
// The lines are canvases spanning their two end points.
const std::vector<fw::ControlSpec>& controlRows() {
  // Built once, on the first call, and shared by every editor made afterwards. The name is the key
  // that ties a row to its binding, its accessor and its text in setTexts, so a rename has to be
  // made in all of them. A line's canvas is one pixel larger than its end point each way: Line1
  // runs to (700, 3) and so is 701 by 4.
  static const std::vector<fw::ControlSpec> rows {
      {.name = "cnvEdit", .kind = "Canvas", .left = 12, .top = 20, .width = 512, .height = 128, .tabIndex = 0,
       .settings = kNoFocus},
      {.name = "chkShowNick", .kind = "ThemedCheckBox", .left = 536, .top = 81, .width = 23, .height = 22,
       .tabIndex = 1, .settings = kNoFocus},
      {.name = "popBackground", .kind = "ThemedPopupMenu", .left = 104, .top = 170, .width = 180, .height = 22,
       .tabIndex = 2, .settings = kNoFocus},
      {.name = "btnBgColor", .kind = "ThemedBevelButton", .left = 296, .top = 170, .width = 80, .height = 24,
       .tabIndex = 3, .settings = caption("Color")},
      {.name = "btnGrad1", .kind = "ThemedBevelButton", .left = 388, .top = 170, .width = 32, .height = 24,
       .tabIndex = 4, .settings = caption("1")},
      {.name = "btnGrad2", .kind = "ThemedBevelButton", .left = 432, .top = 170, .width = 32, .height = 24,
       .tabIndex = 5, .settings = caption("2")},
      {.name = "btnGrad3", .kind = "ThemedBevelButton", .left = 476, .top = 170, .width = 32, .height = 24,
       .tabIndex = 6, .settings = caption("3")},
      {.name = "btnBgImport", .kind = "ThemedBevelButton", .left = 564, .top = 170, .width = 136, .height = 24,
       .tabIndex = 7, .settings = caption("Import base...")},
      {.name = "lstLayers", .kind = "ListBox", .left = 12, .top = 233, .width = 300, .height = 200, .tabIndex = 8,
       .settings = {{"ColumnCount", "1"}, {"HasHeading", "False"}, {"HasBorder", "true"},
                    {"ScrollBarWhenNeeded", "true"}}},
      {.name = "btnAddText", .kind = "ThemedBevelButton", .left = 12, .top = 445, .width = 80, .height = 24,
       .tabIndex = 9, .settings = caption("+ Text")},
      {.name = "btnAddImage", .kind = "ThemedBevelButton", .left = 119, .top = 445, .width = 80, .height = 24,
       .tabIndex = 10, .settings = caption("+ Image")},
      {.name = "btnDeleteLayer", .kind = "ThemedBevelButton", .left = 232, .top = 445, .width = 80, .height = 24,
       .tabIndex = 11, .settings = caption("Delete")},
      {.name = "txtContent", .kind = "TextField", .left = 416, .top = 252, .width = 284, .height = 22, .tabIndex = 12,
       .settings = {{"BackColor", "&h00FFFFFF"}, {"TextColor", "&h00000000"}}},
      {.name = "popFont", .kind = "ThemedPopupMenu", .left = 395, .top = 303, .width = 115, .height = 22,
       .tabIndex = 13, .settings = kNoFocus},
      {.name = "popFontSize", .kind = "ThemedPopupMenu", .left = 580, .top = 303, .width = 120, .height = 22,
       .tabIndex = 14, .settings = kNoFocus},
      {.name = "btnTextColor", .kind = "ThemedBevelButton", .left = 332, .top = 350, .width = 80, .height = 24,
       .tabIndex = 15, .settings = caption("Color...")},
      {.name = "chkBold", .kind = "ThemedCheckBox", .left = 416, .top = 350, .width = 92, .height = 22,
       .tabIndex = 16, .settings = caption("Bold")},
      {.name = "chkOutline", .kind = "ThemedCheckBox", .left = 513, .top = 350, .width = 92, .height = 22,
       .tabIndex = 17, .settings = caption("Outline")},
      {.name = "chkShadow", .kind = "ThemedCheckBox", .left = 608, .top = 350, .width = 92, .height = 22,
       .tabIndex = 18, .settings = caption("Shadow")},
      {.name = "popLayerEffect", .kind = "ThemedPopupMenu", .left = 416, .top = 402, .width = 284, .height = 22,
       .tabIndex = 19, .settings = kNoFocus},
      {.name = "Line1", .kind = "Canvas", .left = 12, .top = 157, .width = 701, .height = 4, .tabIndex = 20,
       .settings = kNoFocus},
      {.name = "Line2", .kind = "Canvas", .left = 12, .top = 206, .width = 701, .height = 6, .tabIndex = 21,
       .settings = kNoFocus},
      {.name = "Line3", .kind = "Canvas", .left = 324, .top = 204, .width = 1, .height = 268, .tabIndex = 22,
       .settings = kNoFocus},
      {.name = "Line4", .kind = "Canvas", .left = 12, .top = 471, .width = 701, .height = 1, .tabIndex = 23,
       .settings = kNoFocus},
      {.name = "popSpeed", .kind = "ThemedPopupMenu", .left = 90, .top = 483, .width = 120, .height = 22,
       .tabIndex = 20, .settings = kNoFocus},
      {.name = "Line5", .kind = "Canvas", .left = 12, .top = 516, .width = 701, .height = 1, .tabIndex = 25,
       .settings = kNoFocus},
      {.name = "popFrames", .kind = "ThemedPopupMenu", .left = 332, .top = 483, .width = 120, .height = 22,
       .tabIndex = 21, .settings = kNoFocus},
      {.name = "btnSaveWear", .kind = "ThemedBevelButton", .left = 395, .top = 529, .width = 157, .height = 24,
       .tabIndex = 23, .settings = caption("Save & Wear")},
      {.name = "btnCancel", .kind = "ThemedBevelButton", .left = 617, .top = 530, .width = 96, .height = 24,
       .tabIndex = 24, .settings = caption("Cancel")},
      {.name = "btnPreview", .kind = "ThemedBevelButton", .left = 591, .top = 481, .width = 80, .height = 24,
       .tabIndex = 25, .settings = caption("\u25B6")},
      {.name = "DecoLabelShowNick", .kind = "Label", .left = 564, .top = 83, .width = 100, .height = 20,
       .tabIndex = 26, .settings = {{"Text", "Show Nick"}}},
      {.name = "DecoLabelLayers", .kind = "Label", .left = 14, .top = 209, .width = 100, .height = 20, .tabIndex = 27,
       .settings = {{"Text", "Layers:"}}},
      {.name = "DecoLabelBackground", .kind = "Label", .left = 20, .top = 172, .width = 71, .height = 20,
       .tabIndex = 28, .settings = {{"Text", "Background:"}}},
      {.name = "DecoLabelFont", .kind = "Label", .left = 341, .top = 303, .width = 50, .height = 20, .tabIndex = 29,
       .settings = {{"Text", "Font:"}}},
      {.name = "DecoLabelSize", .kind = "Label", .left = 536, .top = 303, .width = 32, .height = 20, .tabIndex = 30,
       .settings = {{"Text", "Size:"}}},
      {.name = "DecoLabelText", .kind = "Label", .left = 341, .top = 254, .width = 50, .height = 20, .tabIndex = 31,
       .settings = {{"Text", "Text:"}}},
      {.name = "DecoLabelEffect", .kind = "Label", .left = 341, .top = 402, .width = 50, .height = 20,
       .tabIndex = 32, .settings = {{"Text", "Effect:"}}},
      {.name = "DecoLabelSpeed", .kind = "Label", .left = 42, .top = 485, .width = 50, .height = 20, .tabIndex = 33,
       .settings = {{"Text", "Speed:"}}},
      {.name = "DecoLabelFrames", .kind = "Label", .left = 274, .top = 485, .width = 50, .height = 20,
       .tabIndex = 34, .settings = {{"Text", "Frames:"}}},
      {.name = "DecoLabelPreview", .kind = "Label", .left = 536, .top = 485, .width = 50, .height = 20,
       .tabIndex = 35, .settings = {{"Text", "Preview:"}}},
  };
  return rows;
}

using E = DecorationEditor;

// An unchecked downcast. The kind a row has in controlRows must match the type its binding asks
// for: "popFont" is a ThemedPopupMenu there, so it may go through popup but not through button,
// where the cast would be undefined behaviour that nothing reports.
template <typename T>
T& as(fw::Control& c) {
  return static_cast<T&>(c);
}

// Routes a button's action to a member function of the editor. The handler keeps a plain pointer,
// because binding happens inside the constructor, when no shared_ptr owns the editor yet. It must
// therefore not be called once the editor is gone.
void button(fw::Control& c, E* e, void (E::*action)()) {
  as<ThemedBevelButton>(c).OnAction = [e, action](ThemedBevelButton&) { (e->*action)(); };
}
// The same routing for check boxes. The handler method takes no argument, so it has to read the
// new value from the control itself.
void check(fw::Control& c, E* e, void (E::*action)()) {
  as<ThemedCheckBox>(c).OnAction = [e, action](ThemedCheckBox&) { (e->*action)(); };
}
// The same for popups, through OnChange. No guard against changes made by code is added here; the
// handlers themselves return early while mSyncing is set.
void popup(fw::Control& c, E* e, void (E::*change)()) {
  as<ThemedPopupMenu>(c).OnChange = [e, change](ThemedPopupMenu&) { (e->*change)(); };
}
// A line from (x1, y1) to (x2, y2) in its own canvas, black and one pixel thick.
void line(fw::Control& c, double x1, double y1, double x2, double y2) {
  // The end points are captured by value, since the painting happens long after this function has
  // returned. The control is used only to attach the handler and is not captured; the drawing goes
  // through the Graphics passed in.
  as<fw::Canvas>(c).OnPaint = [=](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    g.SetForeColor(fw::Color::RGB(0, 0, 0));
    g.SetPenSize(1);
    // The half pixel moves each point from a pixel's corner to its centre, so a one pixel pen
    // covers one row or column instead of straddling two. Line4 is drawn from (0.5, 0.5) to
    // (700.5, 0.5) and fits its canvas, which is only one pixel high.
    g.DrawLine(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5);
  };
}

// Pairs a control's name with the function that attaches its handlers. The function is a plain
// pointer, so the lambdas in the table cannot capture anything: the editor is passed in as an
// argument, which lets one static table serve each new editor.
struct Binding {
  const char* name;
  void (*bind)(fw::Control&, E*);
};

// Each control's events to the window's handlers.
const std::vector<Binding>& eventBindings() {
  // Rows are looked up by name, so their order has no effect. A control without a row, such as a
  // label, simply gets no handlers. The divider lines are here because their painting is attached
  // the same way; they ignore the editor argument.
  static const std::vector<Binding> rows {
      {"cnvEdit",
       [](fw::Control& c, E* e) {
         auto& v = as<fw::Canvas>(c);
         // The list of areas to repaint is dropped, so cnvEdit_Paint knows nothing of it and has
         // to draw the complete picture each time.
         v.OnPaint = [e](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { e->cnvEdit_Paint(g); };
         // The result of the press is handed back to the canvas, as is that of the wheel below;
         // drag and release have no result.
         v.OnMouseDown = [e](fw::Canvas&, int64_t x, int64_t y) { return e->cnvEdit_MouseDown(x, y); };
         v.OnMouseDrag = [e](fw::Canvas&, int64_t x, int64_t y) { e->cnvEdit_MouseDrag(x, y); };
         v.OnMouseUp = [e](fw::Canvas&, int64_t x, int64_t y) { e->cnvEdit_MouseUp(x, y); };
         v.OnMouseWheel = [e](fw::Canvas&, int64_t x, int64_t y, int64_t dx, int64_t dy) {
           return e->cnvEdit_MouseWheel(x, y, dx, dy);
         };
       }},
      {"chkShowNick", [](fw::Control& c, E* e) { check(c, e, &E::chkShowNick_Action); }},
      {"popBackground", [](fw::Control& c, E* e) { popup(c, e, &E::popBackground_Change); }},
      {"btnBgColor", [](fw::Control& c, E* e) { button(c, e, &E::btnBgColor_Action); }},
      {"btnGrad1", [](fw::Control& c, E* e) { button(c, e, &E::btnGrad1_Action); }},
      {"btnGrad2", [](fw::Control& c, E* e) { button(c, e, &E::btnGrad2_Action); }},
      {"btnGrad3", [](fw::Control& c, E* e) { button(c, e, &E::btnGrad3_Action); }},
      {"btnBgImport", [](fw::Control& c, E* e) { button(c, e, &E::btnBgImport_Action); }},
      {"lstLayers", [](fw::Control& c, E* e) { as<fw::ListBox>(c).OnChange = [e](fw::ListBox&) { e->lstLayers_Change(); }; }},
      {"btnAddText", [](fw::Control& c, E* e) { button(c, e, &E::btnAddText_Action); }},
      {"btnAddImage", [](fw::Control& c, E* e) { button(c, e, &E::btnAddImage_Action); }},
      {"btnDeleteLayer", [](fw::Control& c, E* e) { button(c, e, &E::btnDeleteLayer_Action); }},
      {"txtContent",
       [](fw::Control& c, E* e) { as<fw::TextField>(c).OnTextChange = [e](fw::TextField&) { e->txtContent_TextChange(); }; }},
      {"popFont", [](fw::Control& c, E* e) { popup(c, e, &E::popFont_Change); }},
      {"popFontSize", [](fw::Control& c, E* e) { popup(c, e, &E::popFontSize_Change); }},
      {"btnTextColor", [](fw::Control& c, E* e) { button(c, e, &E::btnTextColor_Action); }},
      {"chkBold", [](fw::Control& c, E* e) { check(c, e, &E::chkBold_Action); }},
      {"chkOutline", [](fw::Control& c, E* e) { check(c, e, &E::chkOutline_Action); }},
      {"chkShadow", [](fw::Control& c, E* e) { check(c, e, &E::chkShadow_Action); }},
      {"popLayerEffect", [](fw::Control& c, E* e) { popup(c, e, &E::popLayerEffect_Change); }},
      {"Line1", [](fw::Control& c, E*) { line(c, 0, 0, 700, 3); }},
      {"Line2", [](fw::Control& c, E*) { line(c, 0, 0, 700, 5); }},
      {"Line3", [](fw::Control& c, E*) { line(c, 0, 0, 0, 267); }},
      {"Line4", [](fw::Control& c, E*) { line(c, 0, 0, 700, 0); }},
      {"popSpeed", [](fw::Control& c, E* e) { popup(c, e, &E::popSpeed_Change); }},
      {"Line5", [](fw::Control& c, E*) { line(c, 0, 0, 700, 0); }},
      {"popFrames", [](fw::Control& c, E* e) { popup(c, e, &E::popFrames_Change); }},
      {"btnSaveWear", [](fw::Control& c, E* e) { button(c, e, &E::btnSaveWear_Action); }},
      {"btnCancel", [](fw::Control& c, E* e) { button(c, e, &E::btnCancel_Action); }},
      {"btnPreview", [](fw::Control& c, E* e) { button(c, e, &E::btnPreview_Action); }},
  };
  return rows;
}

}  // namespace

// Returns the current editor, or makes one if there is none or the last was closed. It does not
// show the window, which leaves callers room to load a decoration before the first show.
std::shared_ptr<DecorationEditor> DecorationEditor::Instance() {
  auto& s = slot();
  // The new editor is fully constructed before the slot is assigned. If the constructor throws,
  // the slot keeps what it had, and the next call tries again. Assigning drops the slot's hold on
  // the closed editor, which lives on only while someone else still has a pointer to it.
  if (!s || s->IsClosed()) s = std::make_shared<DecorationEditor>();
  return s;
}

// Looks without creating: null when no editor was ever made or the last one is closed. Use it
// where an editor should be told something only if it exists.
std::shared_ptr<DecorationEditor> DecorationEditor::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

// Nothing is reset here. The blank design comes from Event_Open, which starts afresh unless a
// loaded decoration is pending.
void DecorationEditor::ShowForNew() { Instance()->Show(); }

// Both calls to Instance yield the same editor, provided that loading does not close it.
void DecorationEditor::ShowForEdit(int64_t id) {
  // Stored decorations have ids from 1 up. For 0 or a negative id no window is made, and an editor
  // already open keeps its design.
  if (id < 1) return;
  // Loading replaces whatever an open editor holds, as its close box drops it: no question.
  Instance()->LoadExisting(id);
  // Showing comes after loading, so that Event_Open finds mPendingShow set on a first show and
  // leaves the loaded design alone.
  Instance()->Show();
}

// Builds the window without showing it. The order matters: control kinds, then controls, then
// handlers. The size of 720 by 560 holds the whole table: the farthest right edge is 713 (Cancel,
// 617 + 96) and the lowest is 554 (Cancel, 530 + 24). It becomes the minimum size at the end, so a
// control placed farther out needs a larger window here.
DecorationEditor::DecorationEditor() : fw::Window(Kind::Document, Placement::WindowSystem, 720, 560) {
  // A first title only; setTexts replaces it when the window opens.
  SetTitle("Decoration Editor");
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  // The rows name their kinds as strings, so the themed kinds have to be known before the table is
  // applied.
  InstallThemedControlKinds();
  // The lists that the popups show are filled when the window opens.
  fw::LayoutTable::Apply(*this, controlRows());
  // Runs after the table is applied, because the controls are found by name. A name that finds no
  // control is passed over without an error, so a misspelt row shows up only as a control that
  // does not respond.
  for (const Binding& b : eventBindings())
    if (auto c = ControlAs<fw::Control>(b.name)) b.bind(*c, this);
  // Every control keeps its place from the top left as the window grows: it is never made
  // smaller than the size that holds them all.
  SetMinimumSize(Width(), Height());
}

// The destructor does no clean-up of its own; the preview is ended in Event_Close, well before
// this can run.
DecorationEditor::~DecorationEditor() = default;

// This and the accessors below look the control up by name on each call and keep no pointer. The
// result can be null, so test it before use, and the type asked for must agree with the control's
// kind in controlRows.
std::shared_ptr<fw::Canvas> DecorationEditor::cnvEdit() const { return ControlAs<fw::Canvas>("cnvEdit"); }
std::shared_ptr<ThemedCheckBox> DecorationEditor::chkShowNick() const { return ControlAs<ThemedCheckBox>("chkShowNick"); }
std::shared_ptr<ThemedPopupMenu> DecorationEditor::popBackground() const {
  return ControlAs<ThemedPopupMenu>("popBackground");
}
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnBgColor() const { return ControlAs<ThemedBevelButton>("btnBgColor"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnGrad1() const { return ControlAs<ThemedBevelButton>("btnGrad1"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnGrad2() const { return ControlAs<ThemedBevelButton>("btnGrad2"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnGrad3() const { return ControlAs<ThemedBevelButton>("btnGrad3"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnBgImport() const {
  return ControlAs<ThemedBevelButton>("btnBgImport");
}
std::shared_ptr<fw::ListBox> DecorationEditor::lstLayers() const { return ControlAs<fw::ListBox>("lstLayers"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnAddText() const { return ControlAs<ThemedBevelButton>("btnAddText"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnAddImage() const {
  return ControlAs<ThemedBevelButton>("btnAddImage");
}
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnDeleteLayer() const {
  return ControlAs<ThemedBevelButton>("btnDeleteLayer");
}
std::shared_ptr<fw::TextField> DecorationEditor::txtContent() const { return ControlAs<fw::TextField>("txtContent"); }
std::shared_ptr<ThemedPopupMenu> DecorationEditor::popFont() const { return ControlAs<ThemedPopupMenu>("popFont"); }
std::shared_ptr<ThemedPopupMenu> DecorationEditor::popFontSize() const { return ControlAs<ThemedPopupMenu>("popFontSize"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnTextColor() const {
  return ControlAs<ThemedBevelButton>("btnTextColor");
}
std::shared_ptr<ThemedCheckBox> DecorationEditor::chkBold() const { return ControlAs<ThemedCheckBox>("chkBold"); }
std::shared_ptr<ThemedCheckBox> DecorationEditor::chkOutline() const { return ControlAs<ThemedCheckBox>("chkOutline"); }
std::shared_ptr<ThemedCheckBox> DecorationEditor::chkShadow() const { return ControlAs<ThemedCheckBox>("chkShadow"); }
std::shared_ptr<ThemedPopupMenu> DecorationEditor::popLayerEffect() const {
  return ControlAs<ThemedPopupMenu>("popLayerEffect");
}
std::shared_ptr<ThemedPopupMenu> DecorationEditor::popSpeed() const { return ControlAs<ThemedPopupMenu>("popSpeed"); }
std::shared_ptr<ThemedPopupMenu> DecorationEditor::popFrames() const { return ControlAs<ThemedPopupMenu>("popFrames"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnSaveWear() const {
  return ControlAs<ThemedBevelButton>("btnSaveWear");
}
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnCancel() const { return ControlAs<ThemedBevelButton>("btnCancel"); }
std::shared_ptr<ThemedBevelButton> DecorationEditor::btnPreview() const { return ControlAs<ThemedBevelButton>("btnPreview"); }
// The labels share one lookup by name instead of having an accessor each; setTexts passes the
// "DecoLabel" names from the table.
std::shared_ptr<fw::Label> DecorationEditor::label(const std::string& name) const { return ControlAs<fw::Label>(name); }

// Opens in one of two ways: with a fresh design, or with one loaded beforehand, marked by
// mPendingShow. The texts and the theme are applied in both cases.
void DecorationEditor::Event_Open() {
  if (!mPendingShow) {
    // The state is reset before the popups, the layer list and the layer controls are filled,
    // since those have to reflect the new state and not the old one. The repaint comes last for
    // the same reason.
    ResetState();
    populatePopups();
    rebuildLayerList();
    SyncLayerControls();
    invalidate();
  } else {
    // The flag counts for one opening only. This branch fills no popups, list or layer controls,
    // so whatever sets the flag must have done that already.
    mPendingShow = false;
  }
  setTexts();
  try {
    // The theme comes last, so if it throws, the state, controls and texts are already in place
    // and the window still opens usable.
    Theme::Apply(this);
  } catch (...) {
    // The editor works unthemed.
  }
}

// Puts the texts from Strings over the English ones of the control table. It touches neither the
// design nor the user's entries, so it can be run again at no cost to either.
void DecorationEditor::setTexts() {
  SetTitle(Strings::decoEditorTitle());
  // Only controls that carry a caption of their own are listed. chkShowNick has none: its text is
  // the separate label DecoLabelShowNick.
  const std::pair<const char*, std::string> captions[] = {
      {"btnBgColor", Strings::colorr()},          {"btnBgImport", Strings::decoBtnImportBase()},
      {"btnAddText", Strings::decoBtnAddText()},  {"btnAddImage", Strings::decoBtnAddImage()},
      {"btnDeleteLayer", Strings::delete_()},     {"btnTextColor", Strings::decoBtnTextColor()},
      {"chkBold", Strings::bold()},               {"chkOutline", Strings::decoChkOutline()},
      {"chkShadow", Strings::shadow()},           {"btnSaveWear", Strings::decoBtnSaveWear()},
      {"btnCancel", Strings::cancel()}};
  for (const auto& [name, text] : captions) {
    // Buttons and check boxes are both reached through their common base ThemedClickable. A
    // missing control, or one of another type, gives null in the cast and is skipped, keeping the
    // caption it had.
    if (auto c = std::dynamic_pointer_cast<ThemedClickable>(ControlAs<fw::Control>(name))) c->SetCaption(text);
  }
  // Background, font and size are plain words to which the colon is added here; the other texts
  // are used just as Strings gives them.
  const std::pair<const char*, std::string> labels[] = {
      {"DecoLabelShowNick", Strings::showNickOnPreviews()}, {"DecoLabelLayers", Strings::decoLabelLayers()},
      {"DecoLabelBackground", Strings::background() + ":"}, {"DecoLabelFont", Strings::font() + ":"},
      {"DecoLabelSize", Strings::size() + ":"},             {"DecoLabelText", Strings::decoLabelText()},
      {"DecoLabelEffect", Strings::decoLabelEffect()},      {"DecoLabelSpeed", Strings::decoLabelSpeed()},
      {"DecoLabelFrames", Strings::decoLabelFrames()},      {"DecoLabelPreview", Strings::decoLabelPreview()}};
  for (const auto& [name, text] : labels)
    if (auto l = label(name)) l->SetText(text);
}

// The slot keeps a closed editor alive until the next Instance call, so the timer cannot be left
// for the destructor to end: without this it could go on ticking for a window that is gone.
void DecorationEditor::Event_Close() { stopPreview(); }

// Leaves the key to the shared dialog handling and passes its answer on unchanged.
bool DecorationEditor::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

// Asks for the edit canvas to be redrawn. cnvEdit_Paint draws from the state as it then stands, so
// write the state before calling this. Without a canvas it does nothing.
void DecorationEditor::invalidate() {
  if (auto c = cnvEdit()) c->Invalidate(true);
}

// Handlers that alter the design call this, while invalidate is for a plain redraw. At present the
// two do the same; anything more that should follow a design change belongs here.
void DecorationEditor::changed() { invalidate(); }

// Fills the two hooks through which DecorationWindow reaches the editor, so it has to run before
// the picker uses them. Running it again merely sets the same hooks anew.
void InstallDecorationEditor() {
  // The hooks hold no editor. Each call goes through Instance, so they remain valid after an
  // editor has been closed and replaced.
  DecorationWindow::ShowEditor = [] { DecorationEditor::ShowForNew(); };
  DecorationWindow::EditDecoration = [](int64_t id) { DecorationEditor::ShowForEdit(id); };
}
