// The menu bars as built: shape, names, captions, shortcuts, kinds, and the Operator menu
// put in and taken out of the shared bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuTable.h"
#include "mainwindow/menus/WindowMenuBars.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Localization.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"

namespace {

// Counts the menu itself as well as everything below it, by recursion: an item without children
// gives 1, a menu holding two such items gives 3. A caller that wants just what lies below has to
// take one off.
int64_t itemsIn(const fw::MenuItem& menu) {
  int64_t n = 1;
  for (int64_t i = 0; i < menu.Count(); ++i) n += itemsIn(*menu.ItemAt(i));
  return n;
}

// Takes the direct children alone, in menu order, so comparing the result with a list checks order
// and completeness in one go.
std::vector<std::string> childNames(const fw::MenuItem& menu) {
  std::vector<std::string> out;
  for (int64_t i = 0; i < menu.Count(); ++i) out.push_back(menu.ItemAt(i)->Name());
  return out;
}

// The translations, the interface language, the window services and the shared bar outlive a test.
// They are therefore reset on both sides, and a test may change them without upsetting the next
// one.
class MenuBarTest : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    fw::Localization::ClearTranslations();
    fw::Localization::SetInterfaceLanguage("en");
    // Assigning a fresh record drops a BuildMenuBar hook that another test may have set.
    MainWindowServices::Current() = MainWindowServices {};
  }
  void TearDown() override {
    fw::Localization::ClearTranslations();
    fw::Localization::SetInterfaceLanguage({});
    // This comes before the next line on purpose: Menu() can call the BuildMenuBar hook, and a
    // hook set by the finished test may refer to locals that are gone.
    MainWindowServices::Current() = MainWindowServices {};
    // Built after the translations are cleared, since a bar built earlier could keep translated
    // captions. It also replaces a bar that the test emptied or changed.
    MainMenuBar::Menu() = MainMenuBar::Build();
  }
};

TEST_F(MenuBarTest, MainBarHasItsNineMenusWithTheirItemsInOrder) {
  auto bar = MainMenuBar::Build();
  EXPECT_EQ(childNames(*bar), (std::vector<std::string> {"FileMenu", "EditMenu", "UntitledMenu10", "HistoryMenu",
                                                          "UntitledMenu9", "WindowMenu", "oper", "PropEditorMacMenu",
                                                          "UntitledMenu0"}));
  // The counts come from itemsIn and so include the menu itself: HistoryMenu has the five children
  // listed further down and counts 6, UntitledMenu0 has eight and counts 9.
  struct Case {
    const char* menu;
    int64_t items;
    const char* caption;
  } cases[] = {{"FileMenu", 36, "File"},     {"EditMenu", 26, "Edit"},       {"UntitledMenu10", 31, "View"},
               {"HistoryMenu", 6, "History"}, {"UntitledMenu9", 6, "Bookmarks"}, {"WindowMenu", 21, "Tools"},
               {"oper", 21, ""},              {"PropEditorMacMenu", 15, "Prop Editor"}, {"UntitledMenu0", 9, "Help"}};
  for (const auto& c : cases) {
    auto menu = bar->Child(c.menu);
    // Stops the test here, as the checks below would dereference a null menu.
    ASSERT_TRUE(menu) << c.menu;
    EXPECT_EQ(itemsIn(*menu), c.items) << c.menu;
    EXPECT_EQ(menu->Caption(), c.caption) << c.menu;
  }
  auto edit = bar->Child("EditMenu");
  EXPECT_EQ(edit->ItemAt(4)->Name(), "EditPaste");
  EXPECT_EQ(edit->ItemAt(edit->Count() - 1)->Name(), "OptionsPreferences");
  EXPECT_EQ(childNames(*bar->Child("HistoryMenu")),
            (std::vector<std::string> {"OptionsBack", "OptionsForth", "HistoryHome", "UntitledSeparator1", "HistoryItem"}));
  EXPECT_EQ(childNames(*bar->Child("UntitledMenu0")),
            (std::vector<std::string> {"AppleAboutKeldarChat", "HelpDocumentation", "HelpReleaseNotes", "HelpWhatsNew",
                                       "HelpReportbug", "AppleCheckforUpdates", "HelpBetaNotify", "KeldarHostingCorvane"}));
  // The menu is in the bar from the start but hidden, which is why it counts among the nine names
  // above.
  EXPECT_FALSE(bar->Child("PropEditorMacMenu")->Visible());
  // The placeholder Operator menu: empty captions but the separators', nothing auto-enabled.
  auto oper = bar->Child("oper");
  EXPECT_FALSE(oper->AutoEnable());
  EXPECT_EQ(bar->Find("OperatorNewRoom")->Caption(), "");
  EXPECT_EQ(bar->Find("UntitledMenu8")->Caption(), "-");
  EXPECT_EQ(bar->Find("RotateDoorRight")->Shortcut(), "");
  EXPECT_FALSE(bar->Find("OperatorShowCoords")->AutoEnable());
}

// One row per sort of item: with and without a shortcut, auto-enabled or not, the special kinds,
// an empty caption and a separator. A changed menu table that alters one of these rows fails with
// the item's name.
TEST_F(MenuBarTest, ItemsCarryTheirShortcutsKindsFlagsAndFamilies) {
  auto bar = MainMenuBar::Build();
  struct Case {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnable;
    fw::MenuItem::Kind kind;
  } cases[] = {
      {"FileNewConnection", "New Connection", "Ctrl+O", true, fw::MenuItem::Kind::Plain},
      {"FileReconnect", "Reconnect", "Ctrl+Shift+R", false, fw::MenuItem::Kind::Plain},
      {"FileCloseTab", "Close Tab", "Ctrl+Shift+W", false, fw::MenuItem::Kind::Plain},
      {"FileNextTab", "Next Tab (Ctrl+Tab)", "", true, fw::MenuItem::Kind::Plain},
      {"FileQuit", "Exit", "", true, fw::MenuItem::Kind::Quit},
      {"OptionsPreferences", "Options", "", true, fw::MenuItem::Kind::Preferences},
      {"AppleAboutKeldarChat", "About KeldarChat", "", true, fw::MenuItem::Kind::Application},
      {"AppleCheckforUpdates", "Check for Updates", "", true, fw::MenuItem::Kind::Application},
      {"ImportPropFileKeldarChatPropsbundle", "KeldarChat (Props.bundle)", "", true, fw::MenuItem::Kind::Plain},
      {"ZoomLarger", "Larger", "Ctrl+=", true, fw::MenuItem::Kind::Plain},
      {"ViewMakeTextSmaller", "Make Text Smaller", "", true, fw::MenuItem::Kind::Plain},
      {"ViewMakeTextNormalSize", "Reset", "Ctrl+/", true, fw::MenuItem::Kind::Plain},
      {"OptionsBack", "Go Back", "Ctrl+[", false, fw::MenuItem::Kind::Plain},
      {"OptionsOperator", "Operator", "Ctrl+Alt+W", true, fw::MenuItem::Kind::Plain},
      {"ViewThemes", "Themes\u2026", "", true, fw::MenuItem::Kind::Plain},
      {"CyborgSyntaxColors", "Syntax Colors", "", true, fw::MenuItem::Kind::Plain},
      {"DoorLayersMooveForwards", "", "", false, fw::MenuItem::Kind::Plain},
      {"FileRevealpropfile", "My Documents/KeldarChat", "", true, fw::MenuItem::Kind::Plain},
      {"UntitledMenu24", "-", "", false, fw::MenuItem::Kind::Plain},
  };
  for (const auto& c : cases) {
    auto item = bar->Find(c.name);
    ASSERT_TRUE(item) << c.name;
    EXPECT_EQ(item->Caption(), c.caption) << c.name;
    EXPECT_EQ(item->Shortcut(), c.shortcut) << c.name;
    EXPECT_EQ(item->AutoEnable(), c.autoEnable) << c.name;
    EXPECT_EQ(item->ItemKind(), c.kind) << c.name;
    EXPECT_FALSE(item->Checked()) << c.name;
  }
  // Letter case is ignored, as the handler bindings spell some names differently.
  EXPECT_EQ(bar->Find("FileRevealPropFile"), bar->Find("FileRevealpropfile"));
  // Compares the pointers, so both spellings must lead to the same item and not merely to two that
  // look alike.
  EXPECT_EQ(bar->Find("optionsforth"), bar->Find("OptionsForth"));
  // Eleven items share this name and differ by array index, 0 to 10. Index 0 is captioned "Off"
  // and the others show their own number, so index 7 reads "7".
  for (int64_t i = 0; i <= 10; ++i) {
    auto step = bar->Find("Soundvolume", i);
    ASSERT_TRUE(step) << i;
    EXPECT_EQ(step->Caption(), i == 0 ? std::string("Off") : std::to_string(i));
    EXPECT_EQ(step->Index(), i);
  }
  // The history starts with one entry that has index 0 and no caption.
  EXPECT_EQ(bar->Find("HistoryItem", 0)->Caption(), "");
}

// The language is chosen before the bar is built. The test therefore shows what a new bar gets,
// and says nothing about one that already exists.
TEST_F(MenuBarTest, KeyedCaptionsFollowTheInterfaceLanguageAndLiteralsDoNot) {
  fw::Localization::AddTranslation("de", "Strings.file", "Datei");
  fw::Localization::AddTranslation("de", "Strings.off", "Aus");
  fw::Localization::AddTranslation("de", "Strings.tools", "Werkzeuge");
  fw::Localization::AddTranslation("de", "Strings.find", "Suchen");
  fw::Localization::SetInterfaceLanguage("de");
  auto bar = MainMenuBar::Build();
  EXPECT_EQ(bar->Child("FileMenu")->Caption(), "Datei");
  EXPECT_EQ(bar->Child("WindowMenu")->Caption(), "Werkzeuge");
  EXPECT_EQ(bar->Find("Soundvolume", 0)->Caption(), "Aus");
  // Within one family the captions differ in nature: step 0 is looked up by key and becomes "Aus",
  // while the numbers are literals and stay as they are.
  EXPECT_EQ(bar->Find("Soundvolume", 7)->Caption(), "7");
  EXPECT_EQ(bar->Find("FileImportKeldar")->Caption(), "The Keldar (Keldar.prp)");
  EXPECT_EQ(bar->Find("CyborgParent")->Caption(), "Cyborg");
  EXPECT_EQ(bar->Child("PropEditorMacMenu")->Caption(), "Prop Editor");
  // A row gives the name, the parent's name, a caption key, a literal caption and optionally a
  // shortcut. With the key "find" and no literal, the caption comes from the entry "Strings.find"
  // added above. The parent's row stands before its child's.
  auto cyborg = MenuTable::MakeBar("b", std::vector<MenuTable::Row> {{"EditMenu", "", "edit", nullptr},
                                                                     {"EditFind", "EditMenu", "find", nullptr, "Ctrl+F"}});
  EXPECT_EQ(cyborg->Find("EditFind")->Caption(), "Suchen");
}

// The bar starts with nine menus. Taking out the Operator and prop editor menus leaves seven, and
// one insertion makes eight, so the new menu sits at position 6 and Help at 7.
TEST_F(MenuBarTest, OperatorMenuGoesInOnceBeforeHelpWithItsCaptions) {
  auto bar = MainMenuBar::Build();
  MainMenuBar::RemoveOperatorMenu(*bar);
  bar->Remove(bar->Child("PropEditorMacMenu"));
  EXPECT_TRUE(MainMenuBar::InsertOperatorMenu(*bar));
  // The result tells whether a menu was put in. A second call finds one there, answers false and
  // adds no duplicate, so callers may repeat it freely.
  EXPECT_FALSE(MainMenuBar::InsertOperatorMenu(*bar));
  auto names = childNames(*bar);
  EXPECT_EQ(std::count(names.begin(), names.end(), "oper"), 1);
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[6], "oper");
  EXPECT_EQ(names[7], "UntitledMenu0");
  auto oper = bar->Child("oper");
  // Count() takes direct children, unlike itemsIn, which would add the submenus' items and the
  // menu itself.
  EXPECT_EQ(oper->Count(), 14);
  EXPECT_EQ(oper->Caption(), "Operator");
  EXPECT_TRUE(oper->AutoEnable());
  // The tag is a std::any and the cast needs the exact type: a plain int stored there would throw.
  // The value -1 is also what the room view state holds as its authoring spot when there is none.
  EXPECT_EQ(std::any_cast<int64_t>(bar->Find("OperatorAuthoring")->Tag()), -1);
  EXPECT_EQ(bar->Find("OperatorAuthoring")->Shortcut(), "Ctrl+Shift+A");
  EXPECT_EQ(bar->Find("RotateDoorLeft")->Shortcut(), "Ctrl+Shift+<");
  EXPECT_EQ(bar->Find("DoorLayersMooveForwards")->Caption(), "Move Forward");
  EXPECT_FALSE(bar->Find("OperatorNewRoom")->AutoEnable());
  EXPECT_TRUE(bar->Find("OperatorLayoutHelper")->AutoEnable());
  // Taking the menu out takes its items with it, so a lookup by name in the bar no longer reaches
  // them.
  MainMenuBar::RemoveOperatorMenu(*bar);
  EXPECT_FALSE(bar->Find("OperatorAuthoring"));
}

TEST_F(MenuBarTest, WindowBarsAreSharedAndShapedAsTheirWindowsNeed) {
  struct Case {
    const char* what;
    // A function rather than a finished bar, so that the loop can ask twice and compare the
    // answers.
    std::function<std::shared_ptr<fw::MenuItem>()> bar;
    std::vector<std::string> menus;
    int64_t items;  // every item below the bar
  } cases[] = {
      {"prop editor", WindowMenuBars::PropEditorMenu, {"FileMenu", "EditMenu", "ImageMenu", "ViewMenu", "PropidMenu"}, 34},
      {"authoring", WindowMenuBars::AuthorMenu, {"EditMenu"}, 11},
      {"directory", WindowMenuBars::DirectoryMenu, {"FileMenu", "CategoryOptionsMenu", "ViewMenu", "PortalHelpMenu"}, 17},
      {"script editor", WindowMenuBars::CyborgMenu, {"FileMenu", "EditMenu"}, 14},
  };
  for (const auto& c : cases) {
    auto bar = c.bar();
    // Both calls must give the same object. A change made through one pointer is therefore seen by
    // whoever asks for that bar next.
    EXPECT_EQ(bar, c.bar()) << c.what;
    EXPECT_EQ(childNames(*bar), c.menus) << c.what;
    // The bar counts itself in itemsIn, hence the one taken off.
    EXPECT_EQ(itemsIn(*bar) - 1, c.items) << c.what;
  }
  auto pe = WindowMenuBars::PropEditorMenu();
  // The menu has its caption but no entries when built.
  EXPECT_EQ(pe->Child("PropidMenu")->Count(), 0);
  EXPECT_EQ(pe->Child("PropidMenu")->Caption(), "Prop ID");
  EXPECT_EQ(pe->Find("ImageAdjustmentsBrightnessContrast")->Caption(), "");
  EXPECT_FALSE(pe->Find("ImageCropToSelection")->AutoEnable());
  EXPECT_TRUE(pe->Find("ImageCanvasSize")->AutoEnable());
  EXPECT_EQ(WindowMenuBars::DirectoryMenu()->Find("CategoryOptionsAnime")->Caption(), "Anime");
  EXPECT_FALSE(WindowMenuBars::DirectoryMenu()->Find("FileRefreshIcons")->AutoEnable());
  EXPECT_TRUE(WindowMenuBars::CyborgMenu()->Find("EditUndo")->AutoEnable());  // offered while the editor can undo
  EXPECT_EQ(WindowMenuBars::CyborgMenu()->Find("EditClear")->Shortcut(), "");
  EXPECT_EQ(WindowMenuBars::AuthorMenu()->Find("EditFind")->Shortcut(), "Ctrl+F");
}

// Finding by name has to stay right while the tree changes, so each kind of change is followed by
// two questions where possible: the old name or index must find nothing, the new one must find the
// very same item.
TEST_F(MenuBarTest, LookupFollowsInsertsRemovalsAndRenames) {
  auto bar = MainMenuBar::Build();
  // The pointer is kept because the item is renamed below and has to be recognised afterwards.
  auto paste = bar->Child("EditMenu")->ItemAt(4);
  EXPECT_EQ(bar->Find("editpaste"), paste);
  paste->SetName("EditPasteAvatar");  // what the enabling does with a picture on the clipboard
  EXPECT_FALSE(bar->Find("EditPaste"));
  EXPECT_EQ(bar->Find("EDITPASTEAVATAR"), paste);
  MainMenuBar::RemoveOperatorMenu(*bar);
  EXPECT_FALSE(bar->Find("OperatorAuthoring"));
  MainMenuBar::InsertOperatorMenu(*bar);
  auto authoring = bar->Find("OperatorAuthoring");
  ASSERT_TRUE(authoring);
  // The item found must belong to the newly inserted menu, not to the one just removed.
  EXPECT_EQ(authoring->Parent()->Name(), "oper");
  auto history = bar->Child("HistoryMenu");
  auto entry = fw::MenuItem::Create("HistoryItem", "Moon");
  entry->SetArrayIndex(1);
  // Position and array index are separate numbers: the entry goes to position 4, where the built
  // HistoryItem with index 0 stood, but answers to index 1.
  history->Insert(4, entry);
  EXPECT_EQ(bar->Find("HistoryItem", 1), entry);
  // Here the index changes while the item is already in the bar, so the lookup must notice without
  // an insertion or removal.
  entry->SetArrayIndex(5);
  EXPECT_FALSE(bar->Find("HistoryItem", 1));
  EXPECT_EQ(bar->Find("HistoryItem", 5), entry);
  history->Remove(entry);
  EXPECT_FALSE(bar->Find("HistoryItem", 5));
  // The first of a name in menu order answers, as a walk would.
  EXPECT_EQ(bar->Find("UntitledSeparator")->Parent()->Name(), "StringsviewZoom");
}

TEST_F(MenuBarTest, AFailedBuildKeepsNoBarAndTheNextRequestBuildsAgain) {
  // The second row names a parent that no row defines. Building must throw instead of leaving the
  // item out or hanging it somewhere else.
  const std::vector<MenuTable::Row> bad {{"A", "", nullptr, "A"}, {"B", "Nowhere", nullptr, "B"}};
  auto holder = fw::MenuItem::Create("bar");
  EXPECT_THROW(MenuTable::Build(*holder, bad), fw::NilObjectException);
  // Menu() returns a reference to the shared slot, so this empties it. It is done before the hook
  // goes in, because Menu() may itself build when the slot is empty and would then use up the
  // failing first call.
  MainMenuBar::Menu() = nullptr;
  int calls = 0;
  MainWindowServices::Current().BuildMenuBar = [&]() -> std::shared_ptr<fw::MenuItem> {
    // Fails on the first call and succeeds from the second on, which makes a retry visible in the
    // count.
    if (++calls == 1) return MenuTable::MakeBar("Menu", bad);
    return MainMenuBar::Build();
  };
  EXPECT_THROW(MainMenuBar::Menu(), fw::NilObjectException);
  // This comparison is itself the second request, and the one that builds the bar.
  EXPECT_FALSE(MainMenuBar::Menu() == nullptr);
  // A count of 1 would mean that the failed attempt had been remembered as the bar, and more than
  // 2 that a request built twice.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(MainMenuBar::Menu()->Child("FileMenu"));
}

}  // namespace
