#include "platform/gui/MenuItem.h"

#include <gtk/gtk.h>

#include "platform/draw/Picture.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/Controls.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/TextField.h"
#include "platform/gui/LayoutTable.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/XPointer.h"

#include <gdk/gdkx.h>

namespace {
using fw::MenuItem;
using kc_test::GuiTest;

std::shared_ptr<MenuItem> item(const char* name, const char* caption, const char* shortcut = "") {
  auto m = MenuItem::Create(name, caption);
  m->SetShortcut(shortcut);
  return m;
}

struct MenuFixture : GuiTest {
  std::shared_ptr<fw::Window> w;
  std::shared_ptr<MenuItem> bar = MenuItem::Create("bar");
  std::vector<std::string> log;
  void SetUp() override {
    GuiTest::SetUp();
    auto file = item("FileMenu", "&File");
    file->Append(item("FileSave", "Save", "Ctrl+S"));
    file->Append(item("FileSep", "-"));
    file->Append(item("FileShared", "Shared"));
    file->Append(item("AppOnly", "Application only"));
    file->Append(item("Nobody", "Nobody"));
    auto edit = item("EditMenu", "Edit");
    edit->Append(item("EditCopy", "Copy", "Ctrl+C"));
    edit->Append(item("EditSelectAll", "Select All", "Ctrl+A"));
    bar->Append(file);
    bar->Append(edit);
    w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
    w->SetMenuBar(bar);
    w->AddMenuHandler("filesave", [this](MenuItem&) { log.push_back("window save"); return true; });
    w->AddMenuHandler("FileShared", [this](MenuItem&) { log.push_back("window passes"); return false; });
    fw::App().AddMenuHandler("FileShared", [this](MenuItem&) { log.push_back("app shared"); return true; });
    fw::App().AddMenuHandler("AppOnly", [this](MenuItem&) { log.push_back("app only"); return true; });
    fw::ControlSpec field;
    field.name = "field";
    field.kind = "TextField";
    field.left = 10, field.top = 10, field.width = 200, field.height = 24;
    fw::LayoutTable::Apply(*w, {field});
    kc_test::ShowAndSettle(*w);
  }
  void TearDown() override {
    fw::App().AddMenuHandler("FileShared", nullptr);
    fw::App().AddMenuHandler("AppOnly", nullptr);
    fw::App().OnEnableMenuItems = nullptr;
    w->Close();
  }
};

// The native item of an item with a picture holds the picture before its caption, and
// follows later changes of either.
TEST_F(MenuFixture, APictureShowsBeforeTheCaptionAndFollowsChanges) {
  auto save = bar->Find("FileSave");
  ASSERT_TRUE(save->NativeItem());
  auto pic = fw::Picture::New(16, 16, 32);
  uint32_t* px = pic->PixelsForOverwrite();
  for (int i = 0; i < 256; ++i) px[i] = 0xFF00AA00u;
  save->SetIcon(pic);
  auto parts = [&] {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(static_cast<GtkWidget*>(save->NativeItem())));
    std::pair<GtkWidget*, GtkWidget*> out {nullptr, nullptr};
    if (!child || !GTK_IS_BOX(child)) return out;
    GList* kids = gtk_container_get_children(GTK_CONTAINER(child));
    if (kids && kids->next) out = {GTK_WIDGET(kids->data), GTK_WIDGET(kids->next->data)};
    g_list_free(kids);
    return out;
  };
  auto [image, label] = parts();
  ASSERT_TRUE(image && GTK_IS_IMAGE(image));
  ASSERT_TRUE(label && GTK_IS_LABEL(label));
  GdkPixbuf* shown = gtk_image_get_pixbuf(GTK_IMAGE(image));
  ASSERT_TRUE(shown);
  EXPECT_EQ(gdk_pixbuf_get_width(shown), 16);
  EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(label))), "Save");

  save->SetCaption("Save All");
  EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(parts().second))), "Save All");
  save->SetIcon(nullptr);
  EXPECT_EQ(gtk_image_get_pixbuf(GTK_IMAGE(parts().first)), nullptr);
  EXPECT_TRUE(save->Choose()) << "the item still works";
}

TEST_F(MenuFixture, ItemsAreFoundByNameAcrossTheBar) {
  EXPECT_EQ(bar->Find("filesave")->Caption(), "Save");
  EXPECT_EQ(bar->Find("EditSelectAll")->Index(), 1);
  EXPECT_EQ(bar->Child("FileSave"), nullptr);  // not a direct child of the bar
  EXPECT_TRUE(bar->Find("FileSep")->IsSeparator());
  auto file = bar->Child("FileMenu");
  file->Insert(0, item("FileNew", "New"));
  EXPECT_EQ(file->ItemAt(0)->Name(), "FileNew");
  EXPECT_EQ(bar->Find("FileSave")->Index(), 1);
  file->Remove(0);
  EXPECT_EQ(bar->Find("FileNew"), nullptr);
}

TEST_F(MenuFixture, EnablingFollowsReachableHandlersThenTheEnableEvents) {
  std::vector<std::string> order;
  w->OnEnableMenuItems = [&](fw::Window&) {
    order.push_back("window");
    bar->Find("Nobody")->SetEnabled(true);
  };
  fw::App().OnEnableMenuItems = [&](fw::Application&) { order.push_back("app"); };
  bar->Find("Nobody")->SetEnabled(false);
  bar->RunEnabling();
  EXPECT_EQ(order, (std::vector<std::string> {"window", "app"}));
  EXPECT_TRUE(bar->Find("FileSave")->Enabled());
  EXPECT_TRUE(bar->Find("AppOnly")->Enabled());
  EXPECT_TRUE(bar->Find("Nobody")->Enabled());  // the window's event enabled it after auto-enable
  w->OnEnableMenuItems = nullptr;
  bar->RunEnabling();
  EXPECT_FALSE(bar->Find("Nobody")->Enabled());
}

TEST_F(MenuFixture, AChosenItemGoesToTheWindowThenTheApplication) {
  const struct {
    const char* item;
    bool taken;
    std::vector<std::string> log;
  } cases[] = {
      {"FileSave", true, {"window save"}},
      {"FileShared", true, {"window passes", "app shared"}},
      {"AppOnly", true, {"app only"}},
      {"Nobody", false, {}},
  };
  for (auto& c : cases) {
    log.clear();
    EXPECT_EQ(bar->Find(c.item)->Choose(), c.taken) << c.item;
    EXPECT_EQ(log, c.log) << c.item;
  }
}

TEST_F(MenuFixture, ShortcutsRunTheirItem) {
  kc_test::SendKey(*w, GDK_KEY_s, true, GDK_CONTROL_MASK);
  kc_test::SendKey(*w, GDK_KEY_s, false, GDK_CONTROL_MASK);
  EXPECT_EQ(log, (std::vector<std::string> {"window save"}));
}

// A menu's shortcut pressed while a dead key waits ends the sequence wholly, on a control
// that composes through the window's keys as in a text field: a dead key and a letter after
// it compose anew.
TEST_F(MenuFixture, AShortcutEndsAPendingSequenceWholly) {
  auto canvas = std::make_shared<fw::Canvas>();
  canvas->SetBounds(10, 50, 100, 60);
  canvas->SetAcceptFocus(true);
  std::string typed;
  canvas->OnKeyDown = [&](fw::Canvas&, const std::string& k) {
    typed += k;
    return true;
  };
  w->AddControl(canvas, "canvas");
  kc_test::ShowAndSettle(*w);
  auto field = w->ControlAs<fw::TextField>("field");
  const struct {
    const char* name;
    fw::Control* control;
    std::function<std::string()> text;
  } cases[] = {{"canvas", canvas.get(), [&] { return typed; }}, {"text field", field.get(), [&] { return field->Text(); }}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    log.clear();
    t.control->SetFocus();
    kc_test::SendKey(*w, GDK_KEY_dead_circumflex, true);
    kc_test::SendKey(*w, GDK_KEY_dead_circumflex, false);
    kc_test::SendKey(*w, GDK_KEY_s, true, GDK_CONTROL_MASK);
    kc_test::SendKey(*w, GDK_KEY_s, false, GDK_CONTROL_MASK);
    for (guint key : {GDK_KEY_dead_circumflex, GDK_KEY_e}) {
      kc_test::SendKey(*w, key, true);
      kc_test::SendKey(*w, key, false);
    }
    EXPECT_EQ(log, (std::vector<std::string> {"window save"}));
    EXPECT_EQ(t.text(), "\u00EA");
  }
}

TEST_F(MenuFixture, EditItemsFallThroughToTheFocusedTextField) {
  auto field = w->ControlAs<fw::TextField>("field");
  field->SetText("hello world");
  field->SetFocus();
  field->SetSelection(0, 0);
  bar->RunEnabling();
  EXPECT_FALSE(bar->Find("EditCopy")->Enabled());  // nothing selected to copy
  EXPECT_TRUE(bar->Find("EditSelectAll")->Choose());
  EXPECT_EQ(field->SelectionLength(), 11);
  bar->RunEnabling();
  EXPECT_TRUE(bar->Find("EditCopy")->Enabled());
}

TEST_F(MenuFixture, PopUpMenusAnswerThroughTheTestHook) {
  auto menu = MenuItem::Create("popup");
  menu->Append(item("One", "One"));
  menu->Append(item("FileSave", "Save"));
  MenuItem::PopUpTestHook = [](MenuItem& m) { return m.Child("FileSave"); };
  auto chosen = menu->PopUp();
  MenuItem::PopUpTestHook = [](MenuItem&) { return std::shared_ptr<MenuItem>(); };
  EXPECT_EQ(menu->PopUp(), nullptr);
  MenuItem::PopUpTestHook = nullptr;
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Name(), "FileSave");
  EXPECT_EQ(log, (std::vector<std::string> {"window save"}));  // and its handler ran
}

// A pop-up row its opener answers (named by what the user typed, say) reaches no handler of
// the window or the application, nor the focused field's edit commands, whatever its name;
// the opener alone is told. The row of a plain item still runs its handler.
TEST_F(MenuFixture, APopUpRowItsOpenerAnswersReachesNoMenuHandler) {
  auto field = w->ControlAs<fw::TextField>("field");
  ASSERT_TRUE(field);
  field->SetText("selected");
  field->SetFocus();
  field->SelectAll();
  fw::Clipboard::SetText("kept");
  struct Case {
    const char* name;
    bool openers;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"FileSave", true, {}},
      {"FileShared", true, {}},
      {"AppOnly", true, {}},
      {"EditCopy", true, {}},
      {"FileSave", false, {"window save"}},
  };
  for (const Case& c : cases) {
    log.clear();
    auto menu = MenuItem::Create("popup");
    menu->Append(c.openers ? fw::PopUpItem::Create(c.name, c.name) : item(c.name, c.name));
    MenuItem::PopUpTestHook = [&](MenuItem& m) { return m.Child(c.name); };
    auto chosen = menu->PopUp();
    MenuItem::PopUpTestHook = nullptr;
    ASSERT_TRUE(chosen) << c.name;
    EXPECT_EQ(chosen->Name(), c.name);
    EXPECT_EQ(log, c.log) << c.name << (c.openers ? " answered by its opener" : "");
    EXPECT_EQ(fw::Clipboard::Text(), "kept") << c.name;
  }
}

// A pop-up raised by a press on a window acts for that window, even when another window
// takes the focus (and the front of the window list) while the menu opens.
TEST_F(MenuFixture, APopUpRaisedByAPressActsForThePressedWindowWhateverTakesTheFocus) {
  auto other = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  other->AddMenuHandler("FileSave", [this](MenuItem&) { log.push_back("other save"); return true; });
  kc_test::ShowAndSettle(*other);
  other->Move(w->Left() + w->Width() + 40, w->Top());
  auto canvas = std::make_shared<fw::Canvas>();
  canvas->SetBounds(10, 60, 200, 100);
  w->AddControl(canvas, "canvas");
  fw::DoEvents(30);
  auto menu = MenuItem::Create("popup");
  menu->Append(item("FileSave", "Save"));
  bool otherInFront = false;
  canvas->OnMouseDown = [&](fw::Canvas&, int64_t, int64_t) {
    gtk_window_present(GTK_WINDOW(other->Handle()));
    otherInFront = kc_test::RunLoopUntil([&] { return fw::App().WindowAt(0) == other; }, 10000);
    menu->PopUp();
    return true;
  };
  MenuItem::PopUpTestHook = [](MenuItem& m) { return m.Child("FileSave"); };
  kc_test::XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  const auto at = kc_test::PlacedAt(*canvas);
  const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
  ASSERT_TRUE(pointer.Click(xid, at.x + 50, at.y + 50));
  const bool chosen = kc_test::RunLoopUntil([&] { return !log.empty(); }, 20000);
  MenuItem::PopUpTestHook = nullptr;
  other->Close();
  ASSERT_TRUE(chosen) << "the press raised no menu";
  EXPECT_TRUE(otherInFront) << "the other window never came to the front";
  EXPECT_EQ(log, (std::vector<std::string> {"window save"}));
}

// A window's bar has its own items at once; each of its menus gets its items when the loop
// is next idle, or as it opens when that comes first, and follows the model after that.
TEST_F(GuiTest, TheBarsMenusAreFilledWhenTheLoopIsIdleOrAsTheyOpen) {
  auto bar = MenuItem::Create("bar");
  auto file = item("FileMenu", "&File");
  file->Append(item("FileSave", "Save", "Ctrl+S"));
  auto edit = item("EditMenu", "Edit");
  edit->Append(item("EditCopy", "Copy"));
  auto more = item("EditMore", "More");
  more->Append(item("EditDeep", "Deep"));
  edit->Append(more);
  bar->Append(file);
  bar->Append(edit);
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  w->SetMenuBar(bar);
  ASSERT_TRUE(file->NativeItem());
  ASSERT_TRUE(edit->NativeItem());
  EXPECT_FALSE(bar->Find("EditCopy")->NativeItem());
  // Opened before the loop came round: filled as it opens.
  GtkWidget* fileMenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(file->NativeItem()));
  ASSERT_TRUE(fileMenu);
  gtk_widget_show(fileMenu);
  EXPECT_TRUE(bar->Find("FileSave")->NativeItem());
  gtk_widget_hide(fileMenu);
  // The other, with the menu inside it, once the loop is idle.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return bar->Find("EditDeep")->NativeItem() != nullptr; }, 10000));
  EXPECT_TRUE(bar->Find("EditCopy")->NativeItem());
  edit->Append(item("EditPaste", "Paste"));
  EXPECT_TRUE(bar->Find("EditPaste")->NativeItem());
  // A bar let go before its menus were filled leaves nothing behind to fill.
  auto other = MenuItem::Create("bar");
  other->Append(item("ViewMenu", "View"));
  other->Child("ViewMenu")->Append(item("ViewZoom", "Zoom"));
  w->SetMenuBar(other);
  w->SetMenuBar(nullptr);
  fw::DoEvents(20);
  EXPECT_FALSE(other->Find("ViewZoom")->NativeItem());
  w->Close();
}

// The shown captions: "&" before a letter marks the mnemonic, "&&" is one ampersand, and an
// ampersand standing alone between words is the caption's own.
TEST_F(GuiTest, ACaptionShowsItsOwnAmpersandAndHidesTheMnemonicMark) {
  auto bar = MenuItem::Create("bar");
  auto view = item("ViewMenu", "&View");
  struct Case {
    const char *caption, *shown;
  };
  const Case cases[] = {{"Users & Rooms", "Users & Rooms"}, {"Save &As", "Save As"}, {"Salt && Pepper", "Salt & Pepper"},
                        {"Rock &", "Rock &"},               {"snake_case", "snake_case"}};
  for (size_t i = 0; i < std::size(cases); ++i) view->Append(item(("Item" + std::to_string(i)).c_str(), cases[i].caption));
  bar->Append(view);
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  w->SetMenuBar(bar);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto it = bar->Find("Item" + std::to_string(i));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return it->NativeItem() != nullptr; }, 10000));
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(static_cast<GtkWidget*>(it->NativeItem())));
    ASSERT_TRUE(label && GTK_IS_LABEL(label)) << cases[i].caption;
    EXPECT_EQ(std::string(gtk_label_get_text(GTK_LABEL(label))), cases[i].shown) << cases[i].caption;
  }
  w->Close();
}

}  // namespace

namespace {
TEST(MenuItemArray, ItemsOfOneNameAreFoundByTheirArrayIndexNotTheirPlace) {
  auto menu = MenuItem::Create("History");
  menu->Append(MenuItem::Create("Back", "Back"));
  for (int64_t i : {2, 0, 1}) {
    auto entry = MenuItem::Create("HistoryItem", "room " + std::to_string(i));
    entry->SetArrayIndex(i);
    menu->Append(entry);
  }
  EXPECT_EQ(menu->Find("HistoryItem", 0)->Caption(), "room 0");
  EXPECT_EQ(menu->Find("HistoryItem", 0)->Index(), 2);
  EXPECT_EQ(menu->Find("HistoryItem", 2)->Index(), 1);
  EXPECT_FALSE(menu->Find("HistoryItem", 3));
  EXPECT_FALSE(menu->Find("Back", 0));  // no member of an array
  EXPECT_EQ(menu->Find("Back")->ArrayIndex(), -1);
}
}  // namespace

namespace {
Window xidOf(fw::Window& w) { return gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(w.Handle()))); }

// Another window in front of the fixture's, with the keyboard, as one just shown has them.
std::shared_ptr<fw::Window> OtherInFront(fw::Window& beside, std::vector<std::string>& enabled) {
  auto other = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  other->OnEnableMenuItems = [&enabled](fw::Window&) { enabled.push_back("other"); };
  kc_test::ShowAndSettle(*other);
  other->Move(beside.Left() + beside.Width() + 40, beside.Top());
  gtk_window_present(GTK_WINDOW(other->Handle()));
  kc_test::RunLoopUntil([&] { return fw::App().WindowAt(0) == other && gtk_window_is_active(GTK_WINDOW(other->Handle())); },
                        10000);
  return other;
}
}  // namespace

// A window shown but taken off the screen by the display (a window manager that withdrew
// it and never mapped it again) is no front window: the menus enable for the one on it.
TEST_F(MenuFixture, AWindowTakenOffTheScreenIsNoFrontWindow) {
  std::vector<std::string> enabled;
  w->OnEnableMenuItems = [&](fw::Window&) { enabled.push_back("window"); };
  auto other = OtherInFront(*w, enabled);
  ASSERT_EQ(fw::App().WindowAt(0), other);
  Display* outside = XOpenDisplay(nullptr);
  ASSERT_NE(outside, nullptr);
  XUnmapWindow(outside, xidOf(*other));
  XSync(outside, False);
  XCloseDisplay(outside);
  // The toolkit reads the unmap as the window hidden by the display.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return other->IsMinimized(); }, 10000));
  EXPECT_TRUE(other->Visible());
  EXPECT_FALSE(other->OnScreen());
  bar->RunEnabling();
  EXPECT_EQ(enabled, (std::vector<std::string> {"window"}));
  w->OnEnableMenuItems = nullptr;
  other->Close();
}

// Without a window manager, a click in a window, on its menu bar or among its controls,
// makes it the front window and gives it the keyboard: its menus enable for it and its
// shortcuts reach it.
TEST_F(MenuFixture, AClickMakesTheClickedWindowTheFrontWindow) {
  kc_test::XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  std::vector<std::string> enabled;
  w->OnEnableMenuItems = [&](fw::Window&) { enabled.push_back("window"); };
  const auto field = kc_test::PlacedAt(*w->ControlByName("field"));
  struct Case {
    const char* where;
    int x, y;
  } cases[] = {
      {"the menu bar's File menu", 12, 8},
      {"a text field", field.x + 20, field.y + field.height / 2},
      {"the window's own surface", int(w->Width()) - 10, int(w->Height()) - 10},
  };
  for (const auto& c : cases) {
    auto other = OtherInFront(*w, enabled);
    ASSERT_EQ(fw::App().WindowAt(0), other) << c.where;
    enabled.clear();
    ASSERT_TRUE(pointer.Click(xidOf(*w), c.x, c.y)) << c.where;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      return fw::App().WindowAt(0) == w && gtk_window_is_active(GTK_WINDOW(w->Handle()));
    }, 10000)) << c.where;
    pointer.TypeKey(0xff1b);  // Escape: a menu the click opened closes
    kc_test::RunLoopUntil([&] { return !enabled.empty() || c.where != cases[0].where; }, 10000);
    if (c.where == cases[0].where) {
      ASSERT_FALSE(enabled.empty()) << "the click opened no menu";
      EXPECT_EQ(enabled.front(), "window") << "the opened menu enabled for another window";
    }
    other->Close();
    fw::DoEvents(30);
  }
  w->OnEnableMenuItems = nullptr;
}
