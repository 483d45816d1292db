// The window's frame, its seventy controls from one table and the events bound to its
// handlers from another.
#include <functional>

#include "core/Strings.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/CustomControlsInstall.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/controls/TexAreaSearch.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/author.h"

namespace {
using fw::ControlSpec;
using Settings = std::vector<std::pair<std::string, std::string>>;
// Short names for the edge locks, joined with | in the rows. A row that names none gets L | T from
// on(); the picture list and the script area name four, the buttons below them B with L or R.
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

// Made on the first call and returned by reference, so that Instance() can replace the pointer
// IfOpen() reads. A closed window stays in the slot until Instance() makes the next one, so a
// pointer that isn't null doesn't mean an open window.
std::shared_ptr<author>& slot() {
  static std::shared_ptr<author> instance;
  return instance;
}

// In the Tab order; a drawn control must also accept the focus for Tab to stop on it.
void takesFocus(fw::Control& c) {
  c.SetTabStop(true);
  if (auto* k = dynamic_cast<fw::Canvas*>(&c)) k->SetAcceptFocus(true);
}

// A themed control's caption and looks, set as it is made.
std::function<void(fw::Control&)> themed(const std::string& caption, const std::string& font, bool focus = false) {
  // The strings are captured by copy because the hook is stored in a row and runs after themed()
  // has returned, when its arguments are gone.
  return [caption, font, focus](fw::Control& c) {
    // Two separate casts, since the caption and the font belong to different base classes. A
    // control that is neither passes through without an error and keeps its own looks.
    if (auto* k = dynamic_cast<ThemedClickable*>(&c)) k->SetCaption(caption);
    if (auto* t = dynamic_cast<ThemedCanvas*>(&c)) {
      t->SetCaptionFont(font);
      // An empty font goes with size 0, a named one with size 10: themed("", "") on the two rank
      // menus gives 0, popup() with "System" gives 10.
      t->SetCaptionSize(font.empty() ? 0 : 10);
    }
    // Without focus the tab stop is turned off outright, so the buttons and check boxes made
    // through this hook are skipped by Tab in spite of their tabIndex. The popups from popup()
    // pass true; popDropRank and popFreezeRank don't.
    if (focus) takesFocus(c);
    else c.SetTabStop(false);
  };
}
std::function<void(fw::Control&)> popup() { return themed("", "System", true); }

// Builds one row for a control on a page of PagePanel1, pages counted from 0. For example, on(1,
// "roomid", "TextField", 77, 100, 85, 22, 50) is an 85 by 22 field at 77, 100 on the room page,
// locked left and top, without settings or hook.
ControlSpec on(int64_t page, const std::string& name, const std::string& kind, int64_t l, int64_t t, int64_t w,
               int64_t h, int64_t tab, Settings settings = {}, std::function<void(fw::Control&)> hook = {},
               unsigned locks = L | T) {
  ControlSpec row;
  row.name = name;
  row.kind = kind;
  row.left = l, row.top = t, row.width = w, row.height = h;
  row.locks = locks;
  // Not a unique key: 50 is used by Separator2, roomid and TexAreaSearch1, and 1 by both
  // StaticText2 and options7 on page 0. Look controls up by name instead.
  row.tabIndex = tab;
  row.parent = "PagePanel1";
  row.page = page;
  row.settings = std::move(settings);
  row.hook = std::move(hook);
  return row;
}
// Settings are pairs of strings, so numbers and flags are written out as text: label(options(),
// true, 12) gives TextSize "12" and Bold "true".
Settings label(const std::string& text, bool bold = false, int64_t size = 10) {
  return {{"Text", text}, {"TextFont", "System"}, {"TextSize", std::to_string(size)}, {"Bold", bold ? "true" : "false"}};
}

// The rows in the order the controls are made; texts are fetched now, in the language
// of the moment.
std::vector<ControlSpec> controlRows() {
  using namespace Strings;
  // The using directive stays inside this function because name(), state() and type() mean texts
  // here, while in the methods of author state() is the text field of that name.
  const std::string S = "System", A = "arial";
  std::vector<ControlSpec> rows;
  // The panel goes in first, as the rows after it name it as their parent. Left -1 and width 337
  // put its right edge at 336, the width the constructor asks for. PageCount 4 gives the pages 0
  // to 3 that on() takes.
  ControlSpec panel;
  panel.name = "PagePanel1";
  panel.kind = "PagePanel";
  panel.left = -1, panel.top = -1, panel.width = 337, panel.height = 341;
  panel.locks = L | T | R | B;
  panel.settings = {{"PageCount", "4"}, {"Value", "0"}};
  rows.push_back(panel);
  // The row is taken by value, so a named row such as pass, above or script must be finished
  // before it is put: a later change to the variable wouldn't reach the table.
  auto put = [&rows](ControlSpec r) { rows.push_back(std::move(r)); };
  // Page 0: the spot.
  put(on(1, "Canvas1", "Canvas", 174, 102, 18, 18, 0, {{"Transparent", "true"}}));
  put(on(0, "StaticText2", "Label", 20, 74, 68, 18, 1, label(spotid())));
  put(on(0, "StaticText3", "Label", 20, 43, 58, 18, 2, label(dest())));
  put(on(0, "StaticText4", "Label", 20, 14, 58, 18, 3, label(name())));
  put(on(0, "GroupBox1", "Label", 20, 250, 260, 20, 7, label(options(), true, 12)));
  put(on(0, "options1", "ThemedCheckBox", 34, 276, 120, 16, 0, {}, themed(dontmovehere(), A)));
  put(on(0, "options7", "ThemedCheckBox", 34, 296, 120, 16, 1, {}, themed(forbidden(), A)));
  put(on(0, "options8", "ThemedCheckBox", 34, 316, 120, 16, 2, {}, themed(mandatory(), A)));
  put(on(0, "options9", "ThemedCheckBox", 34, 336, 120, 16, 3, {}, themed(landingpad(), A)));
  put(on(0, "options3", "ThemedCheckBox", 166, 277, 100, 14, 8, {}, themed(showname(), A)));
  put(on(0, "options4", "ThemedCheckBox", 166, 297, 100, 14, 9, {}, themed(drawframe(), A)));
  put(on(0, "options5", "ThemedCheckBox", 166, 317, 100, 14, 10, {}, themed(shadow(), A)));
  put(on(0, "doorType", "ThemedPopupMenu", 152, 206, 128, 18, 11, {}, popup()));
  put(on(0, "StaticText5", "Label", 20, 104, 58, 18, 12, label(state())));
  put(on(0, "StaticText6", "Label", 20, 135, 58, 18, 14, label(corners())));
  put(on(0, "BevelButton1", "ThemedBevelButton", 152, 104, 128, 18, 16, {}, themed(pictures(), S)));
  put(on(0, "BevelButton2", "ThemedBevelButton", 152, 74, 128, 18, 17, {}, themed(script(), S)));
  put(on(0, "PushButton1", "ThemedButton", 147, 374, 60, 20, 18, {}, themed(cancel(), S)));
  put(on(0, "PushButton2", "ThemedButton", 20, 374, 60, 20, 19, {}, themed(delete_(), S)));
  // Page 1: the room.
  put(on(1, "StaticText1", "Label", 20, 101, 45, 18, 20, label(roomid())));
  put(on(1, "StaticText7", "Label", 20, 14, 45, 18, 21, label(name())));
  put(on(1, "StaticText8", "Label", 20, 44, 45, 18, 22, label(picture())));
  put(on(1, "StaticText9", "Label", 20, 74, 45, 18, 23, label(artist())));
  put(on(1, "BevelButton3", "ThemedBevelButton", 255, 44, 60, 18, 28, {}, themed(choose(), S)));
  // Held in a variable because on() has no argument for visibility; the button starts hidden.
  auto pass = on(1, "entrypassBtn", "ThemedBevelButton", 200, 102, 115, 18, 64, {}, themed(entrypassword(), S));
  pass.visible = false;
  put(pass);
  put(on(1, "GroupBox3", "Label", 13, 150, 300, 20, 29, label(options(), true, 12)));
  put(on(1, "CheckBox1", "ThemedCheckBox", 19, 174, 140, 18, 30, {}, themed(privatee(), S)));
  put(on(1, "CheckBox2", "ThemedCheckBox", 165, 214, 150, 18, 31, {}, themed(nopaintingallowed(), S)));
  put(on(1, "CheckBox3", "ThemedCheckBox", 165, 194, 150, 18, 32, {}, themed(noguestsallowed(), S)));
  put(on(1, "CheckBox4", "ThemedCheckBox", 165, 174, 150, 18, 33, {}, themed(nouserscripts(), S)));
  put(on(1, "CheckBox5", "ThemedCheckBox", 19, 214, 140, 18, 34, {}, themed(hiddenfromroomlist(), S)));
  put(on(1, "PushButton4", "ThemedButton", 183, 384, 60, 20, 35, {}, themed(cancel(), S)));
  put(on(1, "PushButton5", "ThemedButton", 20, 384, 60, 20, 36, {}, themed(delete_(), S)));
  put(on(1, "PushButton6", "ThemedButton", 255, 384, 60, 20, 37, {}, themed(okay(), S)));
  put(on(1, "CheckBox6", "ThemedCheckBox", 19, 234, 140, 18, 38, {}, themed(wizardsonly(), S)));
  put(on(1, "CheckBox7", "ThemedCheckBox", 19, 194, 140, 18, 39, {}, themed(dropzone(), S)));
  put(on(1, "CheckBox8", "ThemedCheckBox", 19, 288, 290, 18, 40, {}, themed(nolooseprops(), S)));
  // Page 2: the pictures.
  put(on(2, "picList", "ThemedList", 136, 0, 200, 305, 41, {}, takesFocus, L | T | R | B));
  put(on(2, "picPreview", "Canvas", 8, 8, 120, 142, 46, {{"Transparent", "false"}}));
  put(on(2, "savebutton", "ThemedButton", 256, 311, 60, 18, 42, {}, themed(okay(), "system"), R | B));
  // Page 3: the script.
  put(on(3, "BevelButton6", "ThemedButton", 262, 311, 50, 20, 44, {}, themed(okay(), "system"), R | B));
  // From here on the rows mix the pages, so the first argument tells where a control belongs, not
  // the page headings above.
  put(on(2, "BevelButton7", "ThemedBevelButton", 11, 311, 60, 18, 45, {}, themed(add(), "system"), L | B));
  put(on(2, "BevelButton8", "ThemedButton", 155, 311, 60, 18, 46, {}, themed(delete_(), "system"), L | B));
  put(on(0, "roomlist", "ThemedPopupMenu", 152, 41, 128, 22, 47, {}, popup()));
  put(on(1, "Separator1", "Separator", 20, 133, 295, 4, 49));
  put(on(0, "Separator2", "Separator", 20, 163, 260, 4, 50));
  // Height 28 and Multiline leave room for a second line, which a longer translation may need; the
  // label settings are kept and one pair is added.
  auto above = on(0, "StaticText10", "Label", 20, 174, 120, 28, 51, label(doorimagesabove()));
  above.settings.push_back({"Multiline", "true"});
  put(above);
  put(on(0, "StaticText11", "Label", 20, 205, 120, 18, 52, label(type())));
  put(on(0, "doorimagelayer", "ThemedPopupMenu", 152, 179, 128, 18, 53, {}, popup()));
  put(on(0, "Separator3", "Separator", 20, 235, 260, 4, 54));
  put(on(0, "PushButton3", "ThemedButton", 220, 374, 60, 20, 55, {}, themed(okay(), S)));
  auto script = on(3, "EditField1", "SuperTextArea", 1, 1, 334, 297, 49, {}, {}, L | T | R | B);
  // The themed frame the window attaches on opening is its only one.
  script.settings.push_back({"ScrollbarHorizontal", "true"});
  script.settings.push_back({"HasBorder", "false"});
  put(script);
  put(on(0, "doorname", "TextField", 90, 12, 190, 22, 56));
  put(on(0, "doordest", "TextField", 90, 41, 45, 22, 57));
  put(on(0, "doorid", "TextField", 90, 72, 45, 22, 58));
  put(on(0, "state", "TextField", 90, 102, 45, 22, 59));
  put(on(0, "points", "TextField", 90, 133, 45, 22, 60));
  put(on(1, "roomid", "TextField", 77, 100, 85, 22, 50));
  put(on(1, "roomname", "TextField", 77, 12, 166, 22, 51));
  put(on(1, "roompict", "TextField", 77, 42, 166, 22, 52));
  put(on(1, "roomartist", "TextField", 77, 72, 166, 22, 53));
  put(on(3, "TexAreaSearch1", "TexAreaSearch", 11, 309, 182, 22, 50, {}, {}, L | B));
  put(on(2, "BevelButton81", "ThemedButton", 83, 311, 60, 18, 47, {}, themed(edit(), "system"), L | B));
  put(on(1, "popDropRank", "ThemedPopupMenu", 200, 308, 115, 18, 65, {}, themed("", "")));
  put(on(1, "lblDropRank", "Label", 37, 308, 160, 20, 67, label(roominfo_maydrop(), false, 0)));
  put(on(1, "lblFreezeRank", "Label", 37, 352, 160, 20, 68, label(roominfo_maymovedelete(), false, 0)));
  put(on(1, "popFreezeRank", "ThemedPopupMenu", 200, 352, 115, 18, 69, {}, themed("", "")));
  put(on(1, "lblLooseHdr", "Label", 13, 264, 300, 20, 70, label(roominfo_looseprops(), true, 12)));
  put(on(1, "chkFrozen", "ThemedCheckBox", 19, 332, 290, 18, 71, {}, themed(roominfo_frozenprops(), S)));
  return rows;
}

// The events bound to the handlers, by control name.
struct Binding {
  // Must match the name of a row in controlRows() letter for letter, as the control is found by
  // it.
  const char* control;
  std::function<void(author&, fw::Control&)> bind;
};
// An unchecked cast: the type given in the binding must be the kind in the control's row, or the
// behaviour is undefined. The names don't tell the kind: BevelButton8 is a ThemedButton,
// BevelButton7 a ThemedBevelButton.
template <class C>
C& as(fw::Control& c) {
  return static_cast<C&>(c);
}
// Binds OnAction to a method of the window without arguments; C is named by the caller, F deduced
// from the method pointer. The handler holds the window by reference, so it doesn't keep the
// window alive and must not run once the window is gone.
template <class C, class F>
Binding action(const char* name, F f) {
  return {name, [f](author& w, fw::Control& c) { as<C>(c).OnAction = [&w, f](C&) { (w.*f)(); }; }};
}
const std::vector<Binding>& eventBindings() {
  // Built once and shared by later windows too. Nothing in the table may therefore belong to one
  // window; the window comes in as the argument of bind.
  static const std::vector<Binding> table = {
      {"PagePanel1",
       [](author& w, fw::Control& c) { as<fw::PagePanel>(c).OnChange = [&w](fw::PagePanel&) { w.PagePanel1_Change(); }; }},
      {"Canvas1",
       [](author& w, fw::Control& c) {
         auto& k = as<fw::Canvas>(c);
         k.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { w.Canvas1_Paint(g); };
         // The position is dropped, as a press anywhere on the canvas means the same; the method's
         // result goes back to the canvas.
         k.OnMouseDown = [&w](fw::Canvas&, int64_t, int64_t) { return w.Canvas1_MouseDown(); };
       }},
      {"doorType",
       [](author& w, fw::Control& c) { as<ThemedPopupMenu>(c).OnChange = [&w](ThemedPopupMenu&) { w.doorType_Change(); }; }},
      action<ThemedBevelButton>("BevelButton1", &author::BevelButton1_Action),
      action<ThemedBevelButton>("BevelButton2", &author::BevelButton2_Action),
      action<ThemedButton>("PushButton1", &author::PushButton1_Action),
      action<ThemedButton>("PushButton2", &author::PushButton2_Action),
      action<ThemedBevelButton>("BevelButton3", &author::BevelButton3_Action),
      action<ThemedBevelButton>("entrypassBtn", &author::entrypassBtn_Action),
      action<ThemedButton>("PushButton4", &author::PushButton4_Action),
      action<ThemedButton>("PushButton5", &author::PushButton5_Action),
      action<ThemedButton>("PushButton6", &author::PushButton6_Action),
      action<ThemedCheckBox>("CheckBox8", &author::CheckBox8_Action),
      {"picList",
       [](author& w, fw::Control& c) {
         // The handlers aren't given the list and fetch it through picList(). The bool results of
         // PaintCell and CellClick are passed back to it, so a wrapper must keep its return.
         auto& l = as<ThemedList>(c);
         l.PaintCell = [&w](ThemedList&, fw::Graphics& g, int64_t, int64_t col, ThemedListRow& r, bool selected, bool) {
           return w.picList_PaintCell(g, col, r, selected);
         };
         l.CellClick = [&w](ThemedList&, int64_t row, int64_t col, int64_t x, int64_t y) {
           return w.picList_CellClick(row, col, x, y);
         };
         l.RowAction = [&w](ThemedList&, int64_t row) { w.picList_RowAction(row); };
         l.SelectionChanged = [&w](ThemedList&) { w.picList_SelectionChanged(); };
         // The list does the move itself. Row order has a meaning: picList_SelectionChanged()
         // hands a row's index to the room as the state number, so a reordered list renumbers the
         // states.
         l.DragReorder = [&w](ThemedList& list, const ThemedList::Rows& rows, int64_t index) {
           list.MoveRowsTo(rows, index);
           (void)w;
         };
       }},
      {"picPreview",
       [](author& w, fw::Control& c) {
         as<fw::Canvas>(c).OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) {
           w.picPreview_Paint(g);
         };
       }},
      action<ThemedButton>("savebutton", &author::savebutton_Action),
      action<ThemedButton>("BevelButton6", &author::BevelButton6_Action),
      {"BevelButton7",
       [](author& w, fw::Control& c) {
         auto& b = as<ThemedBevelButton>(c);
         // The button works in two steps: OnBuildMenu fills the menu, then OnAction reads the
         // chosen entry from MenuValue().
         b.SetHasMenu(true);
         b.OnBuildMenu = [&w](ThemedBevelButton&) { w.BevelButton7_BuildMenu(); };
         b.OnAction = [&w](ThemedBevelButton&) { w.BevelButton7_Action(); };
       }},
      action<ThemedButton>("BevelButton8", &author::BevelButton8_Action),
      {"roomlist",
       [](author& w, fw::Control& c) { as<ThemedPopupMenu>(c).OnChange = [&w](ThemedPopupMenu&) { w.roomlist_Change(); }; }},
      action<ThemedButton>("PushButton3", &author::PushButton3_Action),
      {"doordest",
       [](author& w, fw::Control& c) { as<fw::TextField>(c).OnTextChange = [&w](fw::TextField&) { w.doordest_TextChange(); }; }},
      action<ThemedButton>("BevelButton81", &author::BevelButton81_Action),
      action<ThemedCheckBox>("chkFrozen", &author::chkFrozen_Action),
  };
  return table;
}
}  // namespace

std::shared_ptr<author> author::Instance() {
  // A reference to the slot, not a copy: the new window is stored before Show() runs, so code
  // called while it opens finds this window there and not the closed one.
  auto& s = slot();
  if (!s || s->IsClosed()) {
    // Shown as soon as it is made, so that every later size change moves its controls by
    // their anchors.
    s = std::make_shared<author>();
    s->Show();
  }
  return s;
}

// Makes no window: the result is null when none was made yet or the last one is closed, and the
// caller must check for that.
std::shared_ptr<author> author::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

author::author() : fw::Window(Kind::Document, Placement::ParentScreen, 336, 333) {
  SetTitle(Strings::author());
  // Starting limits; PagePanel1_Change() sets narrower ones for the page it shows.
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  // Controls first, bindings second: BindEvents() looks the controls up by name and skips those it
  // can't find. It also means that setting the panel's Value from the table doesn't run
  // PagePanel1_Change() on a half-made window.
  CreateControls();
  BindEvents();
  AddMenuHandler("EditFind", [this](fw::MenuItem&) { return _EditFind_Action(); });
  // What the controls' own open handlers do, now that all seventy exist.
  PagePanel1_Open();
  doorType_Open();
  doorimagelayer_Open();
  if (auto c = Canvas1()) c->SetMouseCursor(fw::MouseCursor::FingerPointer());
  if (auto bar = TexAreaSearch1()) {
    // The search bar and the script area are separate rows, so they can be joined no earlier than
    // here.
    bar->aTextfield = EditField1();
    bar->ApplyTheme();
  }
  // Two default and two cancel buttons, one pair for each form page: PushButton3 and PushButton1
  // on page 0, PushButton6 and PushButton4 on page 1.
  if (auto b = PushButton3()) b->SetDefault(true);
  if (auto b = PushButton6()) b->SetDefault(true);
  if (auto b = PushButton1()) b->SetCancel(true);
  if (auto b = PushButton4()) b->SetCancel(true);
  // Delete and edit start disabled, as no picture row is selected yet; picList_SelectionChanged()
  // switches them from then on.
  if (auto b = BevelButton8()) b->SetEnabled(false);
  if (auto b = BevelButton81()) b->SetEnabled(false);
}

void author::CreateControls() {
  // The themed kinds must be known before the table is applied, since rows ask for them by name,
  // such as "ThemedCheckBox".
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());
}

void author::BindEvents() {
  // A name without a control is passed over in silence, so after renaming a row check its binding:
  // the control would still appear but do nothing.
  for (const auto& b : eventBindings())
    if (auto c = ControlByName(b.control)) b.bind(*this, *c);
}

// Defines one accessor per entry of KC_AUTHOR_CONTROLS. #name turns the method's name into the
// text looked up, so picList() asks for the control "picList"; method and row must be renamed
// together.
#define KC_AUTHOR_DEFINE(type, name) \
  std::shared_ptr<type> author::name() const { return ControlAs<type>(#name); }
KC_AUTHOR_CONTROLS(KC_AUTHOR_DEFINE)
#undef KC_AUTHOR_DEFINE

std::shared_ptr<ThemedCheckBox> author::option(int64_t n) const {
  // option(3) finds "options3". The numbers have gaps: the table has no options2 or options6.
  return ControlAs<ThemedCheckBox>("options" + std::to_string(n));
}
std::shared_ptr<ThemedCheckBox> author::CheckBox(int64_t n) const {
  return ControlAs<ThemedCheckBox>("CheckBox" + std::to_string(n));
}
std::shared_ptr<fw::Label> author::Label(const std::string& name) const { return ControlAs<fw::Label>(name); }
