// The window's construction: its attributes, its seventeen controls from one table, the
// events bound to its handlers from another, and the accessors that find them by name.
#include <functional>

#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "mainwindow/tabs/CustomTabPanelTabs.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "mainwindow/toolbar/ToolbarMenu.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FullScreenKeys.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/media/KeldarFiler.h"
#include "room/model/KeyHolder.h"

// The window's members that are no controls, registered by name like them.
struct Main::Parts {
  std::shared_ptr<KeyHolder> keyholding;
  std::shared_ptr<HTTPFileManager> FileDownloader;
};

namespace {
using fw::ControlSpec;
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge, B = fw::LockBottomEdge;

// One row per control, in creation order. Rows without a kind of the framework are the
// window's own members (the key-hold timer and the transfer queue).
struct Row {
  const char* name;
  const char* kind;
  int64_t left, top, width, height;
  unsigned locks;
  bool visible;
  int64_t tab;
  std::vector<std::pair<std::string, std::string>> settings;
};

const std::vector<Row>& controlRows() {
  static const std::vector<Row> rows = {
      {"keyholding", "KeyHolder", 0, 0, 0, 0, 0, false, -1, {}},
      {"CustomTabPanelTabs1", "CustomTabPanelTabs", 0, 42, 900, 20, L | R, true, 2, {{"Transparent", "true"}}},
      {"MainToolbar1", "MainToolbar", 0, 0, 900, 42, L | R, true, 1, {{"Transparent", "true"}}},
      {"FileDownloader", "HTTPFileManager", 0, 0, 0, 0, 0, false, -1, {}},
      {"ChatEnvironment1", "ChatEnvironment", 0, 62, 900, 506, L | T, true, 3, {}},
      {"vBar", "ScrollBar", 912, 62, 16, 506, T | R | B, false, 6,
       {{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "0"}, {"LineStep", "10"}, {"PageStep", "20"}}},
      {"hBar", "ScrollBar", 0, 651, 900, 16, L | T | R, false, 5,
       {{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "0"}, {"LineStep", "10"}, {"PageStep", "20"}}},
      {"vBarSkin", "Canvas", 912, 62, 16, 506, T | R | B, false, 16, {{"Transparent", "false"}}},
      {"hBarSkin", "Canvas", 0, 651, 900, 16, L | T | R, false, 17, {{"Transparent", "false"}}},
      {"population", "MouseDownLabel", 10, 570, 106, 24, L | T, true, 4,
       {{"Text", ""}, {"TextColor", "#FFFFFF"}, {"TextFont", "System"}, {"Bold", "false"}}},
      {"StaticText2", "MouseDownLabel", 116, 570, 668, 24, L | T | R, true, 7,
       {{"Text", ""}, {"TextColor", "#FFFFFF"}, {"TextFont", "System"}, {"Bold", "true"}}},
      {"btnMultiWhisper", "BevelButton", 788, 572, 75, 20, L | T, false, 11, {}},
      {"btnEmojiPicker", "Canvas", 866, 594, 26, 24, L | T, true, 12, {{"Transparent", "true"}}},
      {"btnTranslate", "Canvas", 838, 594, 26, 24, L | T, true, 13, {{"Transparent", "true"}}},
      {"btnGroupPM", "Canvas", 810, 594, 26, 24, L | T, true, 14, {{"Transparent", "true"}}},
      {"btnWhisperPill", "Canvas", 10, 595, 90, 22, L | T, false, 15, {{"Transparent", "true"}}},
      {"TextField2", "TextField", 10, 594, 880, 24, L | T | R, true, 0,
       {{"Text", ""},
        {"Hint", ""},
        {"TextFont", "System"},
        {"TextSize", "14"},
        {"TextColor", "#000000"},
        {"BackColor", "#FFFFFF"},
        {"HasBorder", "false"},
        {"SpellCheck", "true"}}},
  };
  return rows;
}

// The events each control raises, bound to the window's handlers in this order. Handlers
// that other parts of the window fill in later are bound when they exist.
struct Binding {
  const char* control;
  std::function<void(Main&, fw::Control&)> bind;
};
const std::vector<Binding>& eventBindings() {
  static const std::vector<Binding> table = {
      {"CustomTabPanelTabs1",
       [](Main& w, fw::Control& c) {
         auto& strip = static_cast<CustomTabPanelTabs&>(c);
         strip.OnTabChanged = [&w](CustomTabPanelTabs&, int64_t i) { w.CustomTabPanelTabs1_TabChanged(i); };
         strip.OnNewTabRequested = [&w](CustomTabPanelTabs&) { w.ROOMappend(false); };
         strip.OnCancelRemoveTab = [&w](CustomTabPanelTabs&, int64_t i) {
           return w.CustomTabPanelTabs1_CancelRemoveTab(i);
         };
         strip.OnTabRemoved = [&w](CustomTabPanelTabs&, int64_t i) { w.CustomTabPanelTabs1_TabRemoved(i); };
         strip.OnTabsReordered = [&w](CustomTabPanelTabs&, int64_t from, int64_t to) {
           w.CustomTabPanelTabs1_TabsReordered(from, to);
         };
       }},
      {"ChatEnvironment1",
       [](Main& w, fw::Control& c) { c.OnGotFocus = [&w](fw::Control&) { w.ChatEnvironment1_GotFocus(); }; }},
      {"MainToolbar1",
       [](Main& w, fw::Control& c) {
         auto& bar = static_cast<MainToolbar&>(c);
         bar.OnAction = [&w](MainToolbar&, const std::string& name) { w.MainToolbar1_Action(name); };
         bar.OnDragEnterButton = [&w](MainToolbar& b, tBarItem& item) { w.MainToolbar1_DragEnterButton(b, item); };
         bar.OnDragExitButton = [&w](MainToolbar& b, tBarItem& item) { w.MainToolbar1_DragExitButton(b, item); };
         bar.OnDropObjectButton = [&w](MainToolbar&, tBarItem& item, fw::DragItem&) {
           w.MainToolbar1_DropObjectButton(item.name);
         };
         // The stored buttons, or the default set, before the toolbar's first paint.
         bar.OnToolbarOpen = [&w](MainToolbar& b) {
           if (auto colour = w.BackColor()) {
             b.HasBackgroundColor = true;
             b.BackgroundColor = *colour;
           }
           if (b.ItemCount() == 0) Pref::ToolbarLoad(b);
         };
         ToolbarMenu::Bind(w, bar);
       }},
      {"vBar",
       [](Main& w, fw::Control& c) {
         static_cast<fw::ScrollBar&>(c).OnValueChanged = [&w](fw::RangeControl& bar) { w.vBar_ValueChanged(bar); };
       }},
      {"hBar",
       [](Main& w, fw::Control& c) {
         static_cast<fw::ScrollBar&>(c).OnValueChanged = [&w](fw::RangeControl& bar) { w.hBar_ValueChanged(bar); };
       }},
      {"btnMultiWhisper", [](Main&, fw::Control& c) { c.SetEnabled(false); }},
      {"vBarSkin", [](Main& w, fw::Control& c) { w.BindScrollSkin(static_cast<fw::Canvas&>(c), 1); }},
      {"hBarSkin", [](Main& w, fw::Control& c) { w.BindScrollSkin(static_cast<fw::Canvas&>(c), 2); }},
      {"btnEmojiPicker",
       [](Main& w, fw::Control& c) {
         auto& canvas = static_cast<fw::Canvas&>(c);
         canvas.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { w.DrawEmojiIcon(g); };
         canvas.OnMouseDown = [&w](fw::Canvas&, int64_t, int64_t) {
           w.EmojiPickerClicked();
           return true;
         };
         canvas.OnMouseEnter = [&w](fw::Canvas& c) {
           w.mEmojiHover = true;
           c.Invalidate(false);
         };
         canvas.OnMouseExit = [&w](fw::Canvas& c) {
           w.mEmojiHover = false;
           c.Invalidate(false);
         };
       }},
      {"btnTranslate",
       [](Main& w, fw::Control& c) {
         auto& canvas = static_cast<fw::Canvas&>(c);
         canvas.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { w.DrawTranslateIcon(g); };
         canvas.OnMouseDown = [&w](fw::Canvas&, int64_t, int64_t) {
           w.TranslateClicked();
           return true;
         };
         canvas.OnMouseEnter = [&w](fw::Canvas& c) {
           w.mTranslateHover = true;
           c.Invalidate(false);
         };
         canvas.OnMouseExit = [&w](fw::Canvas& c) {
           w.mTranslateHover = false;
           c.Invalidate(false);
         };
       }},
      {"btnGroupPM",
       [](Main& w, fw::Control& c) {
         auto& canvas = static_cast<fw::Canvas&>(c);
         canvas.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { w.DrawGroupPMIcon(g); };
         canvas.OnMouseDown = [&w](fw::Canvas&, int64_t, int64_t) {
           w.GroupPMClicked();
           return true;
         };
         canvas.OnMouseEnter = [&w](fw::Canvas& c) {
           w.mGroupPMHover = true;
           c.Invalidate(false);
         };
         canvas.OnMouseExit = [&w](fw::Canvas& c) {
           w.mGroupPMHover = false;
           c.Invalidate(false);
         };
       }},
      {"btnWhisperPill",
       [](Main& w, fw::Control& c) {
         auto& canvas = static_cast<fw::Canvas&>(c);
         canvas.OnPaint = [&w](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>&) { w.DrawWhisperPill(g); };
         canvas.OnMouseDown = [&w](fw::Canvas&, int64_t, int64_t) {
           w.WhisperPillClicked();
           return true;
         };
       }},
      {"population",
       [](Main& w, fw::Control& c) {
         static_cast<fw::Label&>(c).OnMouseDown = [&w](fw::Label& l, int64_t x, int64_t y) { return w.population_MouseDown(l, x, y); };
       }},
      {"StaticText2",
       [](Main& w, fw::Control& c) {
         static_cast<fw::Label&>(c).OnMouseDown = [&w](fw::Label& l, int64_t x, int64_t y) { return w.StaticText2_MouseDown(l, x, y); };
       }},
      {"TextField2",
       [](Main& w, fw::Control& c) {
         auto& field = static_cast<fw::TextField&>(c);
         field.OnKeyDown = [&w](fw::TextField& f, const std::string& key) { return w.TextField2_KeyDown(f, key); };
         field.OnMouseWheel = [&w](fw::TextField&, int64_t, int64_t, int64_t dx, int64_t dy) {
           return w.TextField2_MouseWheel(dx, dy);
         };
         field.OnMouseEnter = [&w](fw::TextField&) { w.TextField2_MouseEnter(); };
         field.OnMouseExit = [&w](fw::TextField&) { w.TextField2_MouseExit(); };
       }},
  };
  return table;
}

void registerKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  fw::LayoutTable::RegisterKind("CustomTabPanelTabs", [] { return std::make_shared<CustomTabPanelTabs>(); });
  fw::LayoutTable::RegisterKind("MainToolbar", [] { return std::make_shared<MainToolbar>(); });
  fw::LayoutTable::RegisterKind("ChatEnvironment", [] { return std::make_shared<ChatEnvironment>(); });
  // The status row's labels hear presses (a press there ends whispering).
  fw::LayoutTable::RegisterKind("MouseDownLabel", [] { return std::make_shared<fw::Label>(fw::Label::TakesMouseDown {}); });
}
}  // namespace

Main::Main() : fw::Window(Kind::Document, Placement::MainScreen, 900, 624), parts(std::make_unique<Parts>()) {
  _Layout();
  CreateControls();
}

Main::~Main() = default;

void Main::_Layout() {
  SetMenuBar(MainMenuBar::Menu());
  Resize(900, 624);
  SetMinimumSize(150, 200);
  SetMaximumSize(32000, 32000);
  SetTitle("KeldarChat v5");
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);
  fw::Screen s = fw::ScreenAt(0);
  if (s.AvailableWidth > 0) Move(s.AvailableLeft + (s.AvailableWidth - 900) / 2, s.AvailableTop + (s.AvailableHeight - 624) / 2);
  SetBackColor(fw::Color::RGB(0, 0, 0));
  // The keys go through View > Fullscreen, so its check mark follows as it does for a click.
  fw::SetFullScreenKeys(*this, [this] {
    const auto& bar = MenuBar();
    auto item = bar ? bar->Find("viewFullscreen") : nullptr;
    return item && item->Choose();
  });
}

void Main::CreateControls() { _CreateControls0(); }

void Main::_CreateControls0() {
  registerKinds();
  for (const Row& r : controlRows()) {
    const std::string kind = r.kind;
    if (kind == "KeyHolder") {
      parts->keyholding = std::make_shared<KeyHolder>();
      parts->keyholding->SetPeriod(225);
      parts->keyholding->SetRunMode(fw::Timer::Mode::Multiple);
      parts->keyholding->Action = [this](fw::Timer&) { keyholding_Action(); };
      continue;
    }
    if (kind == "HTTPFileManager") {
      parts->FileDownloader = std::make_shared<HTTPFileManager>();
      parts->FileDownloader->maxSockets = 4;
      parts->FileDownloader->pageSizeLimit = 5242880;
      // Room media over HTTP is held to the chat connection's cap.
      parts->FileDownloader->fileSizeLimit = KeldarFiler::kMaxFileSize;
      parts->FileDownloader->Reverse = false;
      continue;
    }
    auto row = std::make_shared<ControlSpec>();
    row->name = r.name;
    row->kind = r.kind;
    row->left = r.left;
    row->top = r.top;
    row->width = r.width;
    row->height = r.height;
    row->locks = r.locks;
    row->visible = r.visible;
    row->tabIndex = r.tab;
    row->settings = r.settings;
    // Only the chat field is a tab stop.
    row->settings.push_back({"TabStop", row->name == "TextField2" ? "true" : "false"});
    const std::string name = r.name;
    row->hook = [this, name](fw::Control& c) {
      if (name == "btnMultiWhisper") {
        static_cast<fw::BevelButton&>(c).SetCaption(Strings::grouppm());
      } else if (name == "btnTranslate") {
        c.SetHelpTag(Strings::translateOutTitle());
      } else if (name == "btnGroupPM") {
        c.SetHelpTag(Strings::grouppm());
      } else if (name == "ChatEnvironment1") {
        static_cast<ChatEnvironment&>(c).owner = this;
      }
    };
    fw::LayoutTable::Create(*this, row);
  }
  for (const Binding& b : eventBindings())
    if (auto c = ControlByName(b.control)) b.bind(*this, *c);
  AddMenuHandlers();
  // The strip takes its selected index before any tab exists: only a repaint.
  if (auto tabs = CustomTabPanelTabs1()) tabs->setValue(0);
}

// ---- control accessors ----

KeyHolder* Main::keyholding() const { return parts ? parts->keyholding.get() : nullptr; }
HTTPFileManager* Main::FileDownloader() const { return parts ? parts->FileDownloader.get() : nullptr; }
std::shared_ptr<CustomTabPanelTabs> Main::CustomTabPanelTabs1() const {
  return ControlAs<CustomTabPanelTabs>("CustomTabPanelTabs1");
}
std::shared_ptr<MainToolbar> Main::MainToolbar1() const { return ControlAs<MainToolbar>("MainToolbar1"); }
std::shared_ptr<ChatEnvironment> Main::ChatEnvironment1() const { return ControlAs<ChatEnvironment>("ChatEnvironment1"); }
std::shared_ptr<fw::ScrollBar> Main::vBar() const { return ControlAs<fw::ScrollBar>("vBar"); }
std::shared_ptr<fw::ScrollBar> Main::hBar() const { return ControlAs<fw::ScrollBar>("hBar"); }
std::shared_ptr<fw::Canvas> Main::vBarSkin() const { return ControlAs<fw::Canvas>("vBarSkin"); }
std::shared_ptr<fw::Canvas> Main::hBarSkin() const { return ControlAs<fw::Canvas>("hBarSkin"); }
std::shared_ptr<fw::Label> Main::population() const { return ControlAs<fw::Label>("population"); }
std::shared_ptr<fw::Label> Main::StaticText2() const { return ControlAs<fw::Label>("StaticText2"); }
std::shared_ptr<fw::BevelButton> Main::btnMultiWhisper() const { return ControlAs<fw::BevelButton>("btnMultiWhisper"); }
std::shared_ptr<fw::Canvas> Main::btnEmojiPicker() const { return ControlAs<fw::Canvas>("btnEmojiPicker"); }
std::shared_ptr<fw::Canvas> Main::btnTranslate() const { return ControlAs<fw::Canvas>("btnTranslate"); }
std::shared_ptr<fw::Canvas> Main::btnGroupPM() const { return ControlAs<fw::Canvas>("btnGroupPM"); }
std::shared_ptr<fw::Canvas> Main::btnWhisperPill() const { return ControlAs<fw::Canvas>("btnWhisperPill"); }
std::shared_ptr<fw::TextField> Main::TextField2() const { return ControlAs<fw::TextField>("TextField2"); }

void Main::FocusChatField() {
  auto field = TextField2();
  if (!field || !field->Visible() || field->HasFocus()) return;
  const int64_t start = field->SelectionStart(), length = field->SelectionLength();
  field->SetFocus();
  field->SetSelection(start, length);
}

// ---- menu item accessors ----

std::shared_ptr<fw::MenuItem> Main::item(const char* name) const {
  const auto& bar = MenuBar();
  return bar ? bar->Find(name) : nullptr;
}
#define X(name, parent, kind, caption) \
  std::shared_ptr<fw::MenuItem> Main::name() const { return item(#name); }
#include "mainwindow/menus/MainMenuItems.def"
#undef X
std::shared_ptr<fw::MenuItem> Main::HistoryItem(int64_t index) const {
  const auto& bar = MenuBar();
  return bar ? bar->Find("HistoryItem", index) : nullptr;
}
std::shared_ptr<fw::MenuItem> Main::Soundvolume(int64_t index) const {
  const auto& bar = MenuBar();
  return bar ? bar->Find("Soundvolume", index) : nullptr;
}
