// The prop editor's window, its 36 controls (one table, then the handler bindings) and the
// accessors the rest of the editor reaches them by.
#include <map>

#include "core/Strings.h"
#include "core/Pref.h"
#include "mainwindow/menus/PaintCursors.h"
#include "mainwindow/menus/WindowMenuBars.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Mouse.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "ui/SuperButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/NumberDialContainer.h"
#include "windows/propeditor/PropEditor.h"

namespace {

// Builds the editor window: a table gives each control's name, kind, place and edge locks, the
// controls are made from it, and handlers are then attached by looking the controls up by name.
// One shared slot holds the current window, and Instance replaces it once it is closed. The order
// matters: kinds are registered before the table is applied, and the table is applied before the
// handlers are bound. Option controls load their values from Pref when they open and write them
// back when they close.
std::shared_ptr<PropEditor>& slot() {
  static std::shared_ptr<PropEditor> instance;
  return instance;
}

// Short names for the table's lock column. A control locked to two opposite edges stretches with
// the window, as Canvas2 does both ways; one locked to a single edge of a pair keeps its size and
// follows that edge.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

// The defaults suit a visible control placed directly on the window; a control on a panel page
// also names its parent and the page, counted from 0.
fw::ControlSpec row(const char* name, const char* kind, int64_t left, int64_t top, int64_t w, int64_t h,
                    unsigned locks, bool visible = true, const char* parent = "", int64_t page = 0) {
  fw::ControlSpec s;
  s.name = name, s.kind = kind, s.left = left, s.top = top, s.width = w, s.height = h, s.locks = locks;
  s.visible = visible, s.parent = parent, s.page = page;
  return s;
}

// In the order the controls are made (the tool preview and the button group walk it).
const std::vector<fw::ControlSpec>& controlRows() {
  // Built at the first call and kept, so the reference returned stays valid for the life of the
  // program.
  static const std::vector<fw::ControlSpec> rows = [] {
    std::vector<fw::ControlSpec> r = {
        row("PagePanel1", "PagePanel", 337, 0, 227, 27, L | T | R),
        // On the panel's pages, placed from the panel's corner: (348, 7) in the window.
        row("cutselection", "ThemedCheckBox", 11, 7, 171, 14, L | T, true, "PagePanel1", 4),
        row("flooderase", "ThemedCheckBox", 11, 7, 114, 14, L | T, true, "PagePanel1", 2),
        row("Canvas1", "Canvas", 10, 183, 220, 220, L | B),
        row("BevelButton1", "SuperButton", 10, 39, 32, 32, L | T),
        row("BevelButton4", "SuperButton", 44, 73, 32, 32, L | T),
        row("BevelButton3", "SuperButton", 10, 73, 32, 32, L | T),
        row("BevelButton2", "SuperButton", 44, 39, 32, 32, L | T),
        row("Canvas2", "Canvas", 243, 32, 304, 286, L | T | R | B),
        row("ScrollBarH", "ScrollBar", 243, 318, 304, 16, L | R | B),
        row("ScrollBarV", "ScrollBar", 547, 32, 16, 286, T | R | B),
        row("BevelButton7", "SuperButton", 112, 73, 32, 32, L | T),
        row("BevelButton8", "SuperButton", 112, 39, 32, 32, L | T),
        row("propname", "TextField", 243, 381, 116, 22, L | R | B),
        row("StaticText1", "Label", 243, 359, 123, 20, L | B),
        row("CheckBox1", "ThemedCheckBox", 381, 342, 77, 14, R | B),
        row("CheckBox2", "ThemedCheckBox", 381, 358, 77, 14, R | B),
        row("CheckBox3", "ThemedCheckBox", 470, 342, 77, 14, R | B),
        row("CheckBox4", "ThemedCheckBox", 470, 358, 77, 14, R | B),
        row("CheckBox5", "ThemedCheckBox", 39, -47, 77, 14, L | B, false),
        row("PushButton1", "ThemedButton", 467, 381, 80, 22, R | B),
        row("PushButton2", "ThemedButton", 375, 381, 80, 22, R | B),
        row("BevelButton5", "SuperButton", 78, 73, 32, 32, L | T),
        row("BevelButton6", "SuperButton", 78, 39, 32, 32, L | T),
        row("toolpreview", "Canvas", 4, 3, 22, 22, L | T),
        row("penantialias", "ThemedCheckBox", 47, 7, 69, 14, L | T),
        row("StaticText2", "Label", 125, 7, 42, 14, L | T),
        row("pensizedial", "NumberDialContainer", 170, 0, 50, 27, L | T),
        row("StaticText3", "Label", 223, 7, 49, 14, L | T, false),
        row("filltolerance", "NumberDialContainer", 275, 0, 50, 27, L | T, false),
        row("Canvas3", "Canvas", 11, 115, 200, 52, L | T),
        row("ForeColor", "Canvas", 167, 55, 44, 36, L | T),
        row("showNametag", "ThemedCheckBox", 243, 342, 133, 14, L | B),
    };
    // These settings belong to PagePanel1 and go to it by index, so its row has to stay first. The
    // 8 pages match the 8 tools, and Value 0 opens on the page of tool 1.
    r[0].settings = {{"PageCount", "8"}, {"Value", "0"}};
    return r;
  }();
  return rows;
}

}  // namespace

// Teaches the layout table how to make the program's own control kinds. The strings have to equal
// the kind column in controlRows, and the static flag keeps later windows from registering them
// again.
void PropEditor::RegisterKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  fw::LayoutTable::RegisterKind("ThemedPopupMenu", [] { return std::make_shared<ThemedPopupMenu>(); });
  fw::LayoutTable::RegisterKind("SuperButton", [] { return std::make_shared<SuperButton>(); });
  fw::LayoutTable::RegisterKind("ThemedCheckBox", [] { return std::make_shared<ThemedCheckBox>(); });
  fw::LayoutTable::RegisterKind("ThemedButton", [] { return std::make_shared<ThemedButton>(); });
  fw::LayoutTable::RegisterKind("NumberDialContainer", [] { return std::make_shared<NumberDialContainer>(); });
}

namespace {

// Indexed by tool number minus 1, so the order here fixes what the numbers mean elsewhere: tool 5
// is the rectangle selection that Canvas2_MouseDown tests for. Reordering the icons alone would
// part the buttons from their behaviour.
const char* const kToolIcons[] = {"tool-pencil",     "tool-paintbrush",   "tool-eraser", "tool-bucket-fill",
                                  "tool-rect-select", "tool-color-picker", "tool-move",   "tool-zoom"};

void caption(ThemedCheckBox& box, const std::string& text, int64_t size) {
  box.SetCaption(text);
  box.SetCaptionSize(size);
}

}  // namespace

std::shared_ptr<PropEditor> PropEditor::Instance() {
  // A reference to the slot, so the assignment below replaces the stored window and lets go of the
  // closed one.
  auto& s = slot();
  if (!s || s->IsClosed()) {
    // Stored before Show, so code that runs while the window opens already finds it through the
    // slot.
    s = std::make_shared<PropEditor>();
    s->Show();
  }
  return s;
}

std::shared_ptr<PropEditor> PropEditor::IfOpen() {
  auto& s = slot();
  // Unlike Instance this makes no window, so callers have to be ready for null.
  return s && !s->IsClosed() ? s : nullptr;
}

PropEditor::PropEditor() : fw::Window(Kind::Floating, Placement::ParentScreen, 567, 413) {
  // Sets the menu bar before the menu handlers are added; the controls in between have to exist
  // for their handlers to be bound.
  _Layout();
  CreateControls();
  AddMenuHandlers();
}

void PropEditor::_Layout() {
  SetTitle(Strings::propeditor());
  SetMenuBar(WindowMenuBars::PropEditorMenu());
  // The constructor opens the window at 567 by 413, so it can be made 2 pixels shorter but no
  // narrower.
  SetMinimumSize(567, 411);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, false);
}

void PropEditor::CreateControls() {
  RegisterKinds();
  // Makes the controls from the rows. BindControls uses the accessors' results without testing
  // them, so it has to come afterwards.
  fw::LayoutTable::Apply(*this, controlRows());
  BindControls();
  Timer1.SetPeriod(220);
  // Polls the modifier keys for the cursor every 220 milliseconds from the start; from then on the
  // canvas's enter and exit handlers switch it.
  Timer1.SetRunMode(fw::Timer::Mode::Multiple);
  Timer1.Action = [this](fw::Timer&) { Timer1_Action(); };
  // Only the period is set here. SetSelection turns this timer on and off, so no outline ticks run
  // until there is a selection.
  SelectionTimer.SetPeriod(400);
  SelectionTimer.Action = [this](fw::Timer&) { SelectionTimer_Action(); };
  // Left idle here as well: UpdateDisplay(true) sets it to a single run, and the title is
  // refreshed 100 milliseconds later.
  titleTimer.SetPeriod(100);
  titleTimer.Action = [this](fw::Timer&) { setTitle(); };
}

// Captions, fixed states and handlers of each control.
void PropEditor::BindControls() {
  for (int64_t n = 1; n <= 8; ++n) {
    auto b = ToolButton(n);
    b->SetTabStop(false);
    // A click on a tool leaves the focus with the edit canvas (Delete still clears).
    b->SetAcceptFocus(false);
    // The number is captured by value, so each button keeps its own; a reference to the loop
    // variable would be dangling by the time the button opens.
    b->OnOpen = [n](fw::Control& c) { static_cast<SuperButton&>(c).SetIcon(kToolIcons[n - 1]); };
    b->OnMyAction = [this, n](SuperButton& button) {
      // Set before changepanel, which reads tool to choose the page, the visible options and the
      // cursor.
      tool = uint8_t(n);
      changepanel();
      // The preview takes its picture from the button pressed, so it needs no icon table of its
      // own.
      toolpreview()->SetBackdrop(button.Icon());
    };
  }
  // The pressed state is what toolpreview looks for when it opens, so the pencil is shown there
  // first.
  ToolButton(1)->SetValue(true);
  ToolButton(2)->SetEnabled(false);
  ToolButton(2)->SetCaption("Not Yet");
  ToolButton(2)->SetCaptionSize(9);

  caption(*cutselection(), Strings::clearselectiondragged(), 9);
  cutselection()->SetValue(true);
  // Replaces the default above with the stored choice. While the window is open the check box is
  // the authority; the preference is updated when the control closes.
  cutselection()->OnOpen = [this](fw::Control&) { cutselection()->SetValue(Pref::editcutselection); };
  cutselection()->OnClose = [this](fw::Control&) { Pref::editcutselection = cutselection()->Value(); };
  caption(*flooderase(), Strings::flooderase(), 9);
  flooderase()->OnOpen = [this](fw::Control&) { flooderase()->SetValue(Pref::editflooderase); };
  flooderase()->OnClose = [this](fw::Control&) { Pref::editflooderase = flooderase()->Value(); };
  caption(*penantialias(), Strings::antialias(), 9);
  penantialias()->SetValue(true);
  penantialias()->OnOpen = [this](fw::Control&) { penantialias()->SetValue(Pref::editpenantialias); };
  penantialias()->OnClose = [this](fw::Control&) { Pref::editpenantialias = penantialias()->Value(); };
  pensizedial()->OnOpen = [this](fw::Control&) {
    auto d = pensizedial();
    // The limits go in before the value, so that a stored size is set on a dial that already has
    // its range of 1 to 100.
    d->maxlimit = 100, d->minlimit = 1;
    d->SetIntValue(Pref::editpensize);
  };
  pensizedial()->OnClose = [this](fw::Control&) { Pref::editpensize = pensizedial()->intValue(); };
  filltolerance()->OnOpen = [this](fw::Control&) {
    auto d = filltolerance();
    // A tolerance runs from 0 to 255, the span of one colour channel, where the pen size begins at
    // 1.
    d->maxlimit = 255, d->minlimit = 0;
    d->SetIntValue(Pref::editfilltolerance);
  };
  filltolerance()->OnClose = [this](fw::Control&) { Pref::editfilltolerance = filltolerance()->intValue(); };

  StaticText(1)->SetText(Strings::propname());
  StaticText(1)->SetBold(true);
  StaticText(2)->SetText(Strings::size());
  StaticText(2)->SetTextSize(9);
  StaticText(2)->SetAlignment(fw::Label::Align::Right);
  StaticText(3)->SetText(Strings::tolerance());
  StaticText(3)->SetTextSize(9);
  StaticText(3)->SetAlignment(fw::Label::Align::Right);
  // Caps what can be typed as a prop name at 31 characters.
  propname()->SetMaximumCharactersAllowed(31);
  // 116 pixels hold a new prop's whole "KeldarChat Prop" only with a narrow padding.
  propname()->SetNarrowPadding(true);

  // Pairs each check box number with its caption. The numbers are part of the control names, so
  // they have to agree with the CheckBox rows in the table.
  const std::pair<int64_t, std::string> flagBoxes[] = {
      {1, Strings::head()}, {2, Strings::ghost()}, {3, Strings::animated()}, {4, Strings::bounce()}, {5, "Rare"}};
  for (auto& [n, text] : flagBoxes) caption(*CheckBox(n), text, 9);
  // Its row in the table is also invisible and lies above the window's top edge, at -47.
  CheckBox(5)->SetEnabled(false);
  // Canvas1_Paint reads this box to decide whether the smiley is drawn, so a click has to repaint
  // the preview. The other flags do not enter into that drawing and get no handler here.
  CheckBox(1)->OnAction = [this](ThemedCheckBox&) { Canvas1()->Invalidate(false); };
  caption(*showNametag(), Strings::shownametag(), 11);
  // Loaded from and stored to Pref like the tool options, but with a repaint on each click,
  // because Canvas1_Paint reads the box for the tag.
  showNametag()->OnOpen = [this](fw::Control&) { showNametag()->SetValue(Pref::editshowNametag); };
  showNametag()->OnAction = [this](ThemedCheckBox&) { Canvas1()->Invalidate(false); };
  showNametag()->OnClose = [this](fw::Control&) { Pref::editshowNametag = showNametag()->Value(); };

  PushButton1()->SetCaption(Strings::save());
  PushButton1()->OnAction = [this](ThemedButton&) { PushButton1_Action(); };
  PushButton2()->SetCaption(Strings::cancel());
  PushButton2()->OnAction = [this](ThemedButton&) { PushButton2_Action(); };

  for (auto bar : {ScrollBarH(), ScrollBarV()}) {
    bar->SetMinimum(0);
    // With a range of 0 to 0 nothing can scroll yet; setscrollers works out the real maximum at
    // each paint of the canvas.
    bar->SetMaximum(0);
    bar->SetLineStep(1);
    bar->SetPageStep(100);
    bar->SetTabStop(false);
    bar->OnValueChanged = [this](fw::RangeControl&) {
      // While dontupdate is set the change comes from setscrollers or from a hand drag, which see
      // to the painting themselves. A change by the user or the wheel does ask for a repaint.
      if (!dontupdate) Canvas2()->Invalidate(false);
    };
  }
  // A starting value that lasts until the first paint, when setscrollers puts in the maximum for
  // the prop and zoom.
  ScrollBarH()->SetMaximum(100);

  auto c2 = Canvas2();
  // Without the focus the canvas would get no key presses, and Delete and Backspace could not
  // clear the selection.
  c2->SetAcceptFocus(true);
  // The list of damaged areas is ignored: UpdateRect draws the whole visible canvas each time.
  c2->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { UpdateRect(g); };
  // Whether the click is a contextual one is asked at the moment of the press and passed on; the
  // zoom tool uses it to zoom the other way.
  c2->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return Canvas2_MouseDown(x, y, fw::Mouse::IsContextualClick()); };
  c2->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas2_MouseDrag(x, y); };
  c2->OnMouseUp = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas2_MouseUp(x, y); };
  c2->OnMouseMove = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas2_MouseMove(x, y); };
  // The modifier keys matter to the cursor while the pointer is over the canvas, so polling is
  // resumed on entry and stopped on exit.
  c2->OnMouseEnter = [this](fw::Canvas&) { Timer1.SetRunMode(fw::Timer::Mode::Multiple); };
  c2->OnMouseExit = [this](fw::Canvas&) { Timer1.SetRunMode(fw::Timer::Mode::Off); };
  // Just the last argument, the vertical delta, is used; Canvas2_MouseWheel sends it to the
  // horizontal bar when Shift is held.
  c2->OnMouseWheel = [this](fw::Canvas&, int64_t, int64_t, int64_t, int64_t dy) { return Canvas2_MouseWheel(dy); };
  c2->OnKeyDown = [this](fw::Canvas&, const std::string& key) { return Canvas2_KeyDown(key); };

  auto c1 = Canvas1();
  c1->OnOpen = [](fw::Control& c) { c.SetMouseCursor(fw::MouseCursor::ArrowAllDirections()); };
  c1->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { Canvas1_Paint(g); };
  c1->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return Canvas1_MouseDown(x, y); };
  c1->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas1_MouseDrag(x, y); };
  // Both canvases share lastx and lasty, so this release clears them to the same -10000 that
  // Canvas2_MouseUp uses.
  c1->OnMouseUp = [this](fw::Canvas&, int64_t, int64_t) { lastx = lasty = -10000; };

  auto c3 = Canvas3();
  c3->OnOpen = [](fw::Control& c) { c.SetMouseCursor(PaintCursors::eyedropper()); };
  // Accepts the press without picking anything; the colour is taken in Canvas3_MouseDrag.
  c3->OnMouseDown = [](fw::Canvas&, int64_t, int64_t) { return true; };
  c3->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { Canvas3_MouseDrag(x, y); };

  auto fc = ForeColor();
  fc->OnPaint = [](fw::Canvas& c, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
    // Reads the preference at each paint and keeps no copy, so code that changes the pen colour
    // has to invalidate this canvas too, as pickAt and the strip do.
    g.SetForeColor(Pref::editpencolor);
    g.FillRect(0, 0, double(c.Width()), double(c.Height()));
    g.SetForeColor(fw::Color::RGB(0, 0, 0));
    g.DrawRect(0, 0, double(c.Width()), double(c.Height()));
  };
  fc->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t) { return ForeColor_MouseDown(); };

  toolpreview()->OnOpen = [this](fw::Control&) {
    const auto& all = Controls();
    // Walks the controls from the last made to the first and takes the first pressed SuperButton
    // it meets. The cast gives null for other kinds, which skips them.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (auto b = std::dynamic_pointer_cast<SuperButton>(*it); b && b->Value()) {
        toolpreview()->SetBackdrop(b->Icon());
        return;
      }
  };
}

void PropEditor::AddMenuHandlers() {
  using H = bool (PropEditor::*)();
  // Holds the commands that take no argument and return whether they handled the click. Each name
  // has to match its item's name in the menu bar, the same names that Item searches for.
  static const std::pair<const char*, H> handlers[] = {
      {"AdjustmentsInvert", &PropEditor::MacDo_AdjustmentsInvert},
      {"BackgroundSolidColor", &PropEditor::MacDo_BackgroundSolidColor},
      {"EditCopy", &PropEditor::_EditCopy_Action},
      {"EditCut", &PropEditor::_EditCut_Action},
      {"EditPaste", &PropEditor::_EditPaste_Action},
      {"EditSelectAll", &PropEditor::_EditSelectAll_Action},
      {"EditUndo", &PropEditor::_EditUndo_Action},
      {"FileExportasPNG", &PropEditor::MacDo_FileExportasPNG},
      {"ImageAdjustmentsBrightnessContrast", &PropEditor::MacDo_ImageAdjustmentsBrightnessContrast},
      {"ImageCropToSelection", &PropEditor::MacDo_ImageCropToSelection},
      {"ImageImageSize", &PropEditor::MacDo_ImageImageSize},
      {"ImageRotationFlipHorizontal", &PropEditor::MacDo_ImageRotationFlipHorizontal},
      {"ImageRotationFlipVertical", &PropEditor::MacDo_ImageRotationFlipVertical},
      {"ImageRotationRotateLeft", &PropEditor::MacDo_ImageRotationRotateLeft},
      {"ImageRotationRotateRight", &PropEditor::MacDo_ImageRotationRotateRight},
      {"PropidMenu", &PropEditor::_PropidMenu_Action},
      {"ViewCheckerBoard", &PropEditor::MacDo_ViewCheckerBoard},
  };
  for (auto& [name, h] : handlers) AddMenuHandler(name, [this, h](fw::MenuItem&) { return (this->*h)(); });
  // The three styles share one method. The numbers are also the indexes setpickermenu uses for its
  // ticks: 0 automatic, 1 for 32-bit, 2 for 8-bit.
  AddMenuHandler("ColorPicker32bit", [this](fw::MenuItem&) { return ColorPickerStyle(1); });
  AddMenuHandler("ColorPicker8bit", [this](fw::MenuItem&) { return ColorPickerStyle(2); });
  AddMenuHandler("ColorPickerAuto", [this](fw::MenuItem&) { return ColorPickerStyle(0); });
  // EditDelete returns nothing, as the keyboard handler uses it too, so it is wrapped here to
  // report the command as handled.
  AddMenuHandler("EditClear", [this](fw::MenuItem&) {
    EditDelete();
    return true;
  });
}

// ---- accessors

std::shared_ptr<fw::PagePanel> PropEditor::PagePanel1() const { return ControlAs<fw::PagePanel>("PagePanel1"); }
// As in the other accessors, the control is looked up by name at each call. The name has to be one
// in controlRows, and the type the one made for that row's kind.
std::shared_ptr<ThemedCheckBox> PropEditor::cutselection() const { return ControlAs<ThemedCheckBox>("cutselection"); }
std::shared_ptr<ThemedCheckBox> PropEditor::flooderase() const { return ControlAs<ThemedCheckBox>("flooderase"); }
std::shared_ptr<fw::Canvas> PropEditor::Canvas1() const { return ControlAs<fw::Canvas>("Canvas1"); }
std::shared_ptr<fw::Canvas> PropEditor::Canvas2() const { return ControlAs<fw::Canvas>("Canvas2"); }
std::shared_ptr<fw::Canvas> PropEditor::Canvas3() const { return ControlAs<fw::Canvas>("Canvas3"); }
std::shared_ptr<fw::Canvas> PropEditor::ForeColor() const { return ControlAs<fw::Canvas>("ForeColor"); }
std::shared_ptr<fw::Canvas> PropEditor::toolpreview() const { return ControlAs<fw::Canvas>("toolpreview"); }
std::shared_ptr<SuperButton> PropEditor::ToolButton(int64_t n) const {
  // The number is joined to the name, so ToolButton(5) finds BevelButton5. Valid numbers are 1 to
  // 8, the same as the tool numbers.
  return ControlAs<SuperButton>("BevelButton" + std::to_string(n));
}
std::shared_ptr<fw::ScrollBar> PropEditor::ScrollBarH() const { return ControlAs<fw::ScrollBar>("ScrollBarH"); }
std::shared_ptr<fw::ScrollBar> PropEditor::ScrollBarV() const { return ControlAs<fw::ScrollBar>("ScrollBarV"); }
std::shared_ptr<fw::TextField> PropEditor::propname() const { return ControlAs<fw::TextField>("propname"); }
std::shared_ptr<fw::Label> PropEditor::StaticText(int64_t n) const {
  // Rows exist for 1 to 3: the prop name, the pen size and the tolerance labels.
  return ControlAs<fw::Label>("StaticText" + std::to_string(n));
}
std::shared_ptr<ThemedCheckBox> PropEditor::CheckBox(int64_t n) const {
  // Rows exist for 1 to 5, with the captions given in BindControls.
  return ControlAs<ThemedCheckBox>("CheckBox" + std::to_string(n));
}
std::shared_ptr<ThemedButton> PropEditor::PushButton1() const { return ControlAs<ThemedButton>("PushButton1"); }
std::shared_ptr<ThemedButton> PropEditor::PushButton2() const { return ControlAs<ThemedButton>("PushButton2"); }
std::shared_ptr<ThemedCheckBox> PropEditor::penantialias() const { return ControlAs<ThemedCheckBox>("penantialias"); }
std::shared_ptr<NumberDialContainer> PropEditor::pensizedial() const {
  return ControlAs<NumberDialContainer>("pensizedial");
}
std::shared_ptr<NumberDialContainer> PropEditor::filltolerance() const {
  return ControlAs<NumberDialContainer>("filltolerance");
}
std::shared_ptr<ThemedCheckBox> PropEditor::showNametag() const { return ControlAs<ThemedCheckBox>("showNametag"); }
std::shared_ptr<fw::MenuItem> PropEditor::Item(const std::string& name) const {
  // Null without a menu bar, and possibly for an unknown name, so callers test the item before
  // ticking it or reading its caption.
  return MenuBar() ? MenuBar()->Find(name) : nullptr;
}
