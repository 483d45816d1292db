// The rows of the main menu bar, menu by menu in bar order, each menu's items in menu
// order (a submenu's items right after its own row).
#include "mainwindow/menus/MainMenuRows.h"

namespace MainMenuRows {

namespace {
using K = fw::MenuItem::Kind;
// Fills the sixth column, the item's auto-enable. Columns are positional: name, parent's name,
// caption key, literal caption, shortcut, auto-enable, array index, kind and a last flag that only
// the prop editor menu's own row gives. Trailing columns may be left out, so a row that needs a
// later one must spell out those before it, as FileQuit writes "", true and -1 only to reach
// K::Quit.
constexpr bool off = false;

// The first row is the menu itself, with an empty parent; each later row names as its parent a row
// that stands above it, so a submenu's row must stay ahead of its items. Exactly one caption
// column is set in a row: the key, or literal text such as "-" for a separator. The auto-reconnect
// submenu holds two independent choices split by its separator: above it the handlers set the
// interval (FileAR5 calls SetAutoReconnect(5, 0)), below it the number of tries (FileARTries3
// calls SetAutoReconnect(-1, 3)).
constexpr MenuTable::Row kFile[] = {
    {"FileMenu", "", "file", nullptr, "", off},
    {"FileNewConnection", "FileMenu", "newconnection", nullptr, "Ctrl+O"},
    {"FileNewTab", "FileMenu", "newtab", nullptr, "Ctrl+T"},
    {"FileReconnect", "FileMenu", "reconnect", nullptr, "Ctrl+Shift+R", off},
    {"FileAutoReconnect", "FileMenu", "autoreconnect", nullptr},
    {"FileAROff", "FileAutoReconnect", "autoreconnect_off", nullptr},
    {"FileAR1", "FileAutoReconnect", "autoreconnect_1min", nullptr},
    {"FileAR2", "FileAutoReconnect", "autoreconnect_2min", nullptr},
    {"FileAR5", "FileAutoReconnect", "autoreconnect_5min", nullptr},
    {"FileARSeparator", "FileAutoReconnect", nullptr, "-"},
    {"FileARTries3", "FileAutoReconnect", "autoreconnect_tries3", nullptr},
    {"FileARTries5", "FileAutoReconnect", "autoreconnect_tries5", nullptr},
    {"FileARTries10", "FileAutoReconnect", "autoreconnect_tries10", nullptr},
    {"FileDisconnect", "FileMenu", "disconnect", nullptr, "", off},
    {"FileCloseWindow", "FileMenu", "closewindow", nullptr, "Ctrl+W", off},
    {"FileCloseTab", "FileMenu", "closetab", nullptr, "Ctrl+Shift+W", off},
    {"FileNextTab", "FileMenu", "nexttab_menu", nullptr},
    {"FilePreviousTab", "FileMenu", "prevtab_menu", nullptr},
    {"UntitledMenu24", "FileMenu", nullptr, "-", "", off},
    {"FilePropFile", "FileMenu", "cachecontrol", nullptr},
    {"PropsPurge", "FilePropFile", "purgepropcache", nullptr},
    {"PurgeMedia", "FilePropFile", "purgemediacache", nullptr},
    {"WebPurge", "FilePropFile", "purgewebcache", nullptr},
    {"UntitledMenu1", "FilePropFile", nullptr, "-"},
    {"FileRevealpropfile", "FilePropFile", "mydocumentskeldarchat", nullptr},
    {"FileImportPropFile", "FileMenu", "importpropfile", nullptr},
    {"ImportPropFileKeldarChatPropsbundle", "FileImportPropFile", nullptr, "KeldarChat (Props.bundle)"},
    {"FileImportKeldar", "FileImportPropFile", nullptr, "The Keldar (Keldar.prp)"},
    {"FileExport", "FileMenu", "export", nullptr},
    {"ExportCurrentAvatar", "FileExport", "currentavatar", nullptr},
    {"ExportCurrentPropCategory", "FileExport", "currentpropcategory", nullptr},
    {"UntitledMenu23", "FileMenu", nullptr, "-", "", off},
    {"FileSaveAvatartoBag", "FileMenu", "saveavatartobag", nullptr, "Ctrl+S"},
    {"FileReloadCyborg", "FileMenu", "reloadcyborg", nullptr, "Ctrl+R"},
    {"UntitledMenu22", "FileMenu", nullptr, "-"},
    {"FileQuit", "FileMenu", "eexit", nullptr, "", true, -1, K::Quit},
};

// The volume steps share the name Soundvolume and are told apart only by the array index, 0 for
// off up to 10. One handler serves them all and gets that index as the new step, so caption and
// index must agree: choosing "7" passes 7. MenuState::Item finds a step by joining the two, so
// "Soundvolume7" becomes Find("Soundvolume", 7). Preferences spells out true and -1 to reach its
// kind; -1 there stands where the volume rows have their index.
constexpr MenuTable::Row kEdit[] = {
    {"EditMenu", "", "edit", nullptr, "", off},
    {"EditUndo", "EditMenu", "undo", nullptr, "Ctrl+Z"},
    {"UntitledMenu20", "EditMenu", nullptr, "-", "", off},
    {"EditCut", "EditMenu", "cut", nullptr, "Ctrl+X"},
    {"EditCopy", "EditMenu", "copy", nullptr, "Ctrl+C"},
    {"EditPaste", "EditMenu", "paste", nullptr, "Ctrl+V"},
    {"EditClear", "EditMenu", "delete", nullptr},
    {"EditSelectall", "EditMenu", "selectall", nullptr, "Ctrl+A"},
    {"UntitledMenu18", "EditMenu", nullptr, "-", "", off},
    {"OptionsSoundVolume", "EditMenu", "soundvolume", nullptr},
    {"Soundvolume", "OptionsSoundVolume", "off", nullptr, "", true, 0},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "1", "", true, 1},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "2", "", true, 2},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "3", "", true, 3},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "4", "", true, 4},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "5", "", true, 5},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "6", "", true, 6},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "7", "", true, 7},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "8", "", true, 8},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "9", "", true, 9},
    {"Soundvolume", "OptionsSoundVolume", nullptr, "10", "", true, 10},
    {"OptionsMuteSounds", "EditMenu", "mutesounds", nullptr, "Ctrl+Shift+M"},
    {"OptionsSpeech", "EditMenu", "speech", nullptr},
    {"OptionsSpeechOn", "OptionsSpeech", "speechOn", nullptr},
    {"OptionsSpeechSettings", "OptionsSpeech", "speechSettings", nullptr},
    {"OptionsPreferences", "EditMenu", "options", nullptr, "", true, -1, K::Preferences},
};

// Item names, not caption keys, tie a row to its code. Two rows here use the key "reset", one
// under zoom and one under text size, and stay distinct because their names differ. ViewShowNames
// and ViewShowDoors are also looked up by name in MenuState, which copies their marks into the
// room view state; renaming either row alone would cut that link without a compile error. The same
// holds for the rows named in the main window's binding table, such as ViewMakeTextBigger.
constexpr MenuTable::Row kView[] = {
    {"UntitledMenu10", "", "view", nullptr, "", off},
    {"OptionsToolbar", "UntitledMenu10", "toolbar", nullptr, "Ctrl+Shift+T"},
    {"ViewCustomizeToolbar", "UntitledMenu10", "customizetoolbar", nullptr},
    {"ViewThemes", "UntitledMenu10", "themes_menu", nullptr},
    {"UntitledMenu12", "UntitledMenu10", nullptr, "-"},
    {"viewFullscreen", "UntitledMenu10", "fullscreen", nullptr},
    {"StringsviewZoom", "UntitledMenu10", "zoom", nullptr},
    {"ZoomLarger", "StringsviewZoom", "larger", nullptr, "Ctrl+="},
    {"ZoomSmaller", "StringsviewZoom", "smaller", nullptr, "Ctrl+-"},
    {"UntitledSeparator", "StringsviewZoom", nullptr, "-"},
    {"ZoomStringsreset", "StringsviewZoom", "reset", nullptr, "Ctrl+0"},
    {"ViewSnapWindowtoRoomSize", "UntitledMenu10", "snaptoroomsize", nullptr},
    {"ViewChatBarStyle", "UntitledMenu10", "chatBarStyle", nullptr},
    {"ViewChatBarClassic", "ViewChatBarStyle", "chatBarClassic", nullptr},
    {"ViewChatBarCompact", "ViewChatBarStyle", "chatBarCompact", nullptr},
    {"ViewChatBarSeparator", "ViewChatBarStyle", nullptr, "-"},
    {"ViewChatBarPinBottom", "ViewChatBarStyle", "chatBarPinBottom", nullptr},
    {"ViewClassicWindows", "UntitledMenu10", "classicWindows", nullptr},
    {"OptionsClassicChatLog", "ViewClassicWindows", "classicItemChatLog", nullptr, "Ctrl+Shift+L"},
    {"OptionsClassicDirectory", "ViewClassicWindows", "livedirectory", nullptr},
    {"OptionsClassicUsersRooms", "ViewClassicWindows", "usersrooms", nullptr},
    {"OptionsClassicPropBag", "ViewClassicWindows", "classicItemPropBag", nullptr},
    {"UntitledSeparator5", "UntitledMenu10", nullptr, "-"},
    {"ViewTextSize", "UntitledMenu10", "textsize", nullptr},
    {"ViewMakeTextBigger", "ViewTextSize", "maketextbigger", nullptr, "Ctrl+."},
    {"ViewMakeTextSmaller", "ViewTextSize", "maketextsmaller", nullptr},
    {"UntitledSeparator3", "ViewTextSize", nullptr, "-"},
    {"ViewMakeTextNormalSize", "ViewTextSize", "reset", nullptr, "Ctrl+/"},
    {"ViewShowDoors", "UntitledMenu10", "showdoors", nullptr, "Ctrl+Shift+D"},
    {"ViewShowNames", "UntitledMenu10", "shownames", nullptr, "Ctrl+N"},
    {"AvatarsChangeAvatarName", "UntitledMenu10", "changeusername", nullptr},
};

// HistoryItem has an empty literal caption and array index 0, which makes it the first element of
// an indexed family, as the volume steps are in the Edit menu. It stands last, after the
// separator, so the fixed commands keep their places above the part of the menu that changes while
// the program runs. Back and forward start with auto-enable off, while home leaves it at the
// default.
constexpr MenuTable::Row kHistory[] = {
    {"HistoryMenu", "", "history", nullptr},
    {"OptionsBack", "HistoryMenu", "goback", nullptr, "Ctrl+[", off},
    {"OptionsForth", "HistoryMenu", "goforward", nullptr, "Ctrl+]", off},
    {"HistoryHome", "HistoryMenu", "home", nullptr, "Ctrl+Shift+H"},
    {"UntitledSeparator1", "HistoryMenu", nullptr, "-"},
    {"HistoryItem", "HistoryMenu", nullptr, "", "", off, 0},
};

// HelpKeldarDirectory has the same caption key as OptionsClassicDirectory in the View menu, so the
// two read alike but are separate items with separate names. The prefixes of the names do not tell
// which menu an item is in; the parent column alone decides that, and moving an item means
// changing its parent and its place in the tables, not its name.
constexpr MenuTable::Row kBookmarks[] = {
    {"UntitledMenu9", "", "bookmarks", nullptr, "", off},
    {"BookMarksAddtoBookmarks", "UntitledMenu9", "addtobookmarks", nullptr, "Ctrl+B", off},
    {"BookmarksEditBookmarks", "UntitledMenu9", "editbookmarks", nullptr},
    {"HelpKeldarDirectory", "UntitledMenu9", "livedirectory", nullptr},
    {"sep", "UntitledMenu9", nullptr, "-"},
    {"StringsbookmarksAutoUpdateBookmarks", "UntitledMenu9", "bookmarksAutoUpdateBookmarks", nullptr},
};

// OptionsOperator is the switch for operator rights and stays in this menu whether or not the
// Operator menu is in the bar; the two share the caption key "operator" but are found by different
// names, OptionsOperator and "oper". Its mark and that of OptionsDraw are program state that
// MenuState follows by name. The Cyborg submenu and two of its items have literal captions, so
// they bypass the caption keys.
constexpr MenuTable::Row kWindow[] = {
    {"WindowMenu", "", "tools", nullptr},
    {"OptionsFindUsers", "WindowMenu", "userlist", nullptr, "Ctrl+F"},
    {"OptionsGotoRoom", "WindowMenu", "roomlist", nullptr, "Ctrl+G"},
    {"OptionsTranslate", "WindowMenu", "translate_menu", nullptr},
    {"UntitledSeparator4", "WindowMenu", nullptr, "-"},
    {"OptionsChatLog", "WindowMenu", "log", nullptr, "Ctrl+L"},
    {"OptionsChatLogNoTitleBar", "WindowMenu", "chatLogMenuNoTitleBar", nullptr, "Ctrl+Shift+B"},
    {"OptionsDraw", "WindowMenu", "draw", nullptr, "Ctrl+D"},
    {"OptionsPropWindow", "WindowMenu", "propwindow", nullptr, "Ctrl+P"},
    {"CyborgParent", "WindowMenu", nullptr, "Cyborg"},
    {"FileEditCyborg", "CyborgParent", "editcyborg", nullptr, "Ctrl+E"},
    {"CyborgSyntaxColors", "CyborgParent", nullptr, "Syntax Colors"},
    {"CyborgDarkMode", "CyborgParent", nullptr, "Dark Mode"},
    {"WindowSmiley", "WindowMenu", "smileyfaces", nullptr, "Ctrl+Shift+F"},
    {"OptionsSoundsWindow", "WindowMenu", "sounds", nullptr, "Ctrl+Shift+S"},
    {"WindowAvatarMacros", "WindowMenu", "avatarmacros", nullptr},
    {"WindowDecorations", "WindowMenu", "nickdecorations", nullptr},
    {"WindowDecorationBag", "WindowMenu", "decorationbag", nullptr},
    {"WindowChatLogArchive", "WindowMenu", "chatlogarchive", nullptr},
    {"UntitledSeparator0", "WindowMenu", nullptr, "-"},
    {"OptionsOperator", "WindowMenu", "operator", nullptr, "Ctrl+Alt+W"},
};

// The Operator menu as the user sees it once rebuilt; the bar's own copy is built from the
// same rows with every caption empty but the separators' and every item auto-enable off.
constexpr MenuTable::Row kOperator[] = {
    {"oper", "", "operator", nullptr},
    {"OperatorNewRoom", "oper", "newroom", nullptr, "", off},
    {"OperatorRoomInfo", "oper", "roominfo", nullptr, "", off},
    {"UntitledMenu8", "oper", nullptr, "-", "", off},
    {"OperatorNewDoor", "oper", "newdoor", nullptr, "", off},
    {"OperatorNewDoorShape", "oper", "newdoorshape", nullptr, "", off},
    {"OperatorDoorInfo", "oper", "doorinfo", nullptr, "", off},
    {"OperatorDoorLayers", "oper", "doorlayers", nullptr, "", off},
    {"DoorLayersMovetoBottom", "OperatorDoorLayers", "movetobottom", nullptr, "", off},
    {"DoorLayersMoveBackwards", "OperatorDoorLayers", "movebackward", nullptr, "", off},
    {"DoorLayersMooveForwards", "OperatorDoorLayers", "moveforward", nullptr, "", off},
    {"DoorLayersMovetoTop", "OperatorDoorLayers", "movetotop", nullptr, "", off},
    {"OperatorRotateDoor", "oper", "rotatedoor", nullptr, "", off},
    {"RotateDoorRight", "OperatorRotateDoor", "rotateright", nullptr, "Ctrl+Shift+>", off},
    {"RotateDoorLeft", "OperatorRotateDoor", "rotateleft", nullptr, "Ctrl+Shift+<", off},
    {"UntitledMenu7", "oper", nullptr, "-", "", off},
    {"OperatorAuthoring", "oper", "authoring", nullptr, "Ctrl+Shift+A", off},
    {"OperatorDragImages", "oper", "dragimages", nullptr, "", off},
    {"UntitledMenu6", "oper", nullptr, "-", "", off},
    {"OperatorShowCoords", "oper", "showcoords", nullptr},
    {"OperatorLayoutHelper", "oper", "layoutHelperMenu", nullptr},
};

// The trailing false on the menu's own row is what keeps it hidden, and true, -1 and K::Plain are
// there only to reach that column. The items repeat some caption keys of other menus, for instance
// "rotateright", which RotateDoorRight in the Operator menu also uses. Their own names keep a
// lookup or a binding for the door commands from reaching these items. No row here has a shortcut,
// so the hidden menu claims none.
constexpr MenuTable::Row kPropEditor[] = {
    {"PropEditorMacMenu", "", nullptr, "Prop Editor", "", true, -1, K::Plain, false},
    {"MacPEFileExportasPNG", "PropEditorMacMenu", "export", nullptr},
    {"MacPEPropSep1", "PropEditorMacMenu", nullptr, "-"},
    {"MacPEImageImageSize", "PropEditorMacMenu", "imagesize", nullptr},
    {"MacPEImageAdjustmentsBrightnessContrast", "PropEditorMacMenu", "brightness", nullptr},
    {"MacPEAdjustmentsInvert", "PropEditorMacMenu", "invert", nullptr},
    {"MacPEPropSep2", "PropEditorMacMenu", nullptr, "-"},
    {"MacPEImageRotationRotateRight", "PropEditorMacMenu", "rotateright", nullptr},
    {"MacPEImageRotationRotateLeft", "PropEditorMacMenu", "rotateleft", nullptr},
    {"MacPEImageRotationFlipHorizontal", "PropEditorMacMenu", "fliphorizontal", nullptr},
    {"MacPEImageRotationFlipVertical", "PropEditorMacMenu", "flipvertical", nullptr},
    {"MacPEImageCropToSelection", "PropEditorMacMenu", "crop", nullptr},
    {"MacPEPropSep3", "PropEditorMacMenu", nullptr, "-"},
    {"MacPEViewCheckerBoard", "PropEditorMacMenu", "checkerboard", nullptr},
    {"MacPEBackgroundSolidColor", "PropEditorMacMenu", "solidcolor", nullptr},
};

// This has to stay the last menu of the bar, because InsertOperatorMenu finds the Operator menu's
// place by going just before the last one; a menu added after Help would shift that place. The
// About and update rows carry K::Application, and as with the other special kinds the columns
// before it are written out in full.
constexpr MenuTable::Row kHelp[] = {
    {"UntitledMenu0", "", "help", nullptr, "", off},
    {"AppleAboutKeldarChat", "UntitledMenu0", "aboutkeldarchat", nullptr, "", true, -1, K::Application},
    {"HelpDocumentation", "UntitledMenu0", "documentation", nullptr},
    {"HelpReleaseNotes", "UntitledMenu0", "releasenotes", nullptr},
    {"HelpWhatsNew", "UntitledMenu0", "whatsnew", nullptr},
    {"HelpReportbug", "UntitledMenu0", "reportbug", nullptr},
    {"AppleCheckforUpdates", "UntitledMenu0", "checkforupdates", nullptr, "", true, -1, K::Application},
    {"HelpBetaNotify", "UntitledMenu0", "beta_notify_menu", nullptr},
    {"KeldarHostingCorvane", "UntitledMenu0", "hostyourkeldar", nullptr},
};
}  // namespace

// Each accessor hands out a view of a constant table that lives as long as the program, so callers
// may keep the span and copy it freely. The span takes its length from the array, so a row can be
// added or removed above without a count to update.
std::span<const MenuTable::Row> File() { return kFile; }
std::span<const MenuTable::Row> Edit() { return kEdit; }
std::span<const MenuTable::Row> View() { return kView; }
std::span<const MenuTable::Row> History() { return kHistory; }
std::span<const MenuTable::Row> Bookmarks() { return kBookmarks; }
std::span<const MenuTable::Row> Window() { return kWindow; }
// These rows carry the real captions, so a builder that wants the bar's own placeholder has to
// blank them itself. A shortcut added here must also be free in the other menus, since this menu
// joins them in the same bar; at present no two rows in the tables share one.
std::span<const MenuTable::Row> Operator() { return kOperator; }
std::span<const MenuTable::Row> PropEditor() { return kPropEditor; }
std::span<const MenuTable::Row> Help() { return kHelp; }

}  // namespace MainMenuRows
