/*
 * Holds the row tables of four menu bars and builds each bar the first time it is asked for. Each
 * accessor owns a static pointer and passes it with its table to shared(), which builds through
 * MenuTable::MakeBar, flags the radio items and returns the same instance from then on. Callers
 * therefore share one set of items, and a mark or caption changed through one pointer shows for
 * all holders. The tables are read top to bottom, so row order is both the menu order and a
 * condition for finding parents.
 */
#include "mainwindow/menus/WindowMenuBars.h"

#include <span>

#include "mainwindow/menus/MenuTable.h"

namespace WindowMenuBars {

namespace {
// Stands in the autoEnable column. Rows fill Row's fields by position, so a row that needs this
// value must also give a shortcut, "" when it has none, as EditClear does.
constexpr bool off = false;

// A submenu's row must come before the rows that name it as parent. ImageRotationRotateRight gets
// its place by a search of ImageMenu, the top-level menu at that moment, for ImageImageRotation,
// which the row just above it added.
constexpr MenuTable::Row kPropEditor[] = {
    {"FileMenu", "", "file", nullptr},
    {"FileExportasPNG", "FileMenu", "export", nullptr},
    {"EditMenu", "", "edit", nullptr},
    {"EditUndo", "EditMenu", "undo", nullptr, "Ctrl+Z", off},
    {"UntitledMenu1", "EditMenu", nullptr, "-"},
    {"EditCut", "EditMenu", "cut", nullptr, "Ctrl+X", off},
    {"EditCopy", "EditMenu", "copy", nullptr, "Ctrl+C", off},
    {"EditPaste", "EditMenu", "paste", nullptr, "Ctrl+V", off},
    {"EditClear", "EditMenu", "delete", nullptr, "", off},
    {"UntitledMenu0", "EditMenu", nullptr, "-"},
    {"EditSelectAll", "EditMenu", "selectall", nullptr, "Ctrl+A", off},
    {"ImageMenu", "", "image", nullptr},
    {"ImageAdjustments", "ImageMenu", "adjustments", nullptr},
    {"ImageAdjustmentsBrightnessContrast", "ImageAdjustments", nullptr, ""},  // captioned by the editor
    {"AdjustmentsInvert", "ImageAdjustments", "invert", nullptr, "Ctrl+I"},
    {"ImageImageSize", "ImageMenu", "imagesize", nullptr},
    {"ImageCanvasSize", "ImageMenu", "canvassize", nullptr},
    {"ImageImageRotation", "ImageMenu", "imagerotation", nullptr},
    {"ImageRotationRotateRight", "ImageImageRotation", "rotateright", nullptr},
    {"ImageRotationRotateLeft", "ImageImageRotation", "rotateleft", nullptr},
    {"UntitledSeparator0", "ImageImageRotation", nullptr, "-"},
    {"ImageRotationFlipHorizontal", "ImageImageRotation", "fliphorizontal", nullptr},
    {"ImageRotationFlipVertical", "ImageImageRotation", "flipvertical", nullptr},
    {"ImageCropToSelection", "ImageMenu", "crop", nullptr, "", off},
    {"ViewMenu", "", "view", nullptr},
    {"ViewBackground", "ViewMenu", "background", nullptr},
    {"ViewCheckerBoard", "ViewBackground", "checkerboard", nullptr},
    {"BackgroundSolidColor", "ViewBackground", "solidcolor", nullptr},
    {"ViewPalette", "ViewMenu", "colorpickerstyle", nullptr},
    {"ColorPickerAuto", "ViewPalette", "auto", nullptr},
    {"UntitledSeparator", "ViewPalette", nullptr, "-"},
    {"ColorPicker32bit", "ViewPalette", "bit32", nullptr},
    {"ColorPicker8bit", "ViewPalette", "bit8", nullptr},
    {"PropidMenu", "", "propid", nullptr},
};

// The Edit commands here keep the default auto-enable, unlike those of the same names in
// kPropEditor. Repeated names do not clash, because each table is built into a bar of its own.
constexpr MenuTable::Row kAuthor[] = {
    {"EditMenu", "", "edit", nullptr},
    {"EditUndo", "EditMenu", "undo", nullptr, "Ctrl+Z"},
    {"UntitledMenu1", "EditMenu", nullptr, "-"},
    {"EditCut", "EditMenu", "cut", nullptr, "Ctrl+X"},
    {"EditCopy", "EditMenu", "copy", nullptr, "Ctrl+C"},
    {"EditPaste", "EditMenu", "paste", nullptr, "Ctrl+V"},
    {"EditClear", "EditMenu", "delete", nullptr},
    {"UntitledMenu0", "EditMenu", nullptr, "-"},
    {"EditSelectAll", "EditMenu", "selectall", nullptr, "Ctrl+A"},
    {"UntitledSeparator", "EditMenu", nullptr, "-"},
    {"EditFind", "EditMenu", "find", nullptr, "Ctrl+F"},
};

// ViewSmall, ViewMedium and ViewLarge are also listed by name in kDirectoryRadio, so renaming one
// here without changing it there leaves it without its radio flag, and no error is raised.
constexpr MenuTable::Row kDirectory[] = {
    {"FileMenu", "", "file", nullptr},
    {"FileRefreshIcons", "FileMenu", "refreshicons", nullptr, "", off},
    {"CategoryOptionsMenu", "", "categories", nullptr},
    {"CategoryOptionsUnrated", "CategoryOptionsMenu", "unrated", nullptr},
    {"CategoryOptionsTeens", "CategoryOptionsMenu", "teens", nullptr},
    {"CategoryOptionsAllAges", "CategoryOptionsMenu", "allages", nullptr},
    {"CategoryOptionsAdults", "CategoryOptionsMenu", "adults", nullptr},
    {"CategoryOptionsProps", "CategoryOptionsMenu", "props", nullptr},
    {"CategoryOptionsScripts", "CategoryOptionsMenu", "scripts", nullptr},
    // Matched against the directory's category names, so never translated.
    {"CategoryOptionsAnime", "CategoryOptionsMenu", nullptr, "Anime"},
    {"CategoryOptionsOther", "CategoryOptionsMenu", "other", nullptr},
    {"ViewMenu", "", "viewsize", nullptr},
    {"ViewSmall", "ViewMenu", "small", nullptr},
    {"ViewMedium", "ViewMenu", "medium", nullptr},
    {"ViewLarge", "ViewMenu", "large", nullptr},
    {"PortalHelpMenu", "", "help", nullptr},
    {"PortalHelpTheKeldarPortal", "PortalHelpMenu", "getyourserverlisted", nullptr},
};

// Begins with its own File menu, then repeats kAuthor's Edit rows. The tables are separate, so a
// change to one Edit menu does not reach the other.
constexpr MenuTable::Row kCyborg[] = {
    {"FileMenu", "", "file", nullptr},
    {"FileCloseWindow", "FileMenu", "closewindow", nullptr, "Ctrl+W"},
    {"FileSave", "FileMenu", "save", nullptr, "Ctrl+S"},
    {"EditMenu", "", "edit", nullptr},
    {"EditUndo", "EditMenu", "undo", nullptr, "Ctrl+Z"},
    {"UntitledMenu1", "EditMenu", nullptr, "-"},
    {"EditCut", "EditMenu", "cut", nullptr, "Ctrl+X"},
    {"EditCopy", "EditMenu", "copy", nullptr, "Ctrl+C"},
    {"EditPaste", "EditMenu", "paste", nullptr, "Ctrl+V"},
    {"EditClear", "EditMenu", "delete", nullptr},
    {"UntitledMenu0", "EditMenu", nullptr, "-"},
    {"EditSelectAll", "EditMenu", "selectall", nullptr, "Ctrl+A"},
    {"UntitledSeparator", "EditMenu", nullptr, "-"},
    {"EditFind", "EditMenu", "find", nullptr, "Ctrl+F"},
};

// instance is the caller's static pointer, taken by reference so that the bar built here is kept
// there. An empty radioItems makes MarkRadio walk the bar and change nothing.
std::shared_ptr<fw::MenuItem> shared(std::shared_ptr<fw::MenuItem>& instance, std::span<const MenuTable::Row> rows,
                                     std::span<const char* const> radioItems = {}) {
  if (!instance) {
    // If MakeBar throws, as it does when a row's parent is not found, the assignment never happens
    // and instance stays null. Captions are looked up during this build; later calls do not look
    // them up again.
    instance = MenuTable::MakeBar("MenuBar", rows);
    MenuTable::MarkRadio(*instance, radioItems);
  }
  return instance;
}

// The editor's background and its palette style, one of each.
constexpr const char* kPropEditorRadio[] = {"ViewCheckerBoard", "BackgroundSolidColor", "ColorPickerAuto",
                                            "ColorPicker32bit", "ColorPicker8bit"};
// The row size.
constexpr const char* kDirectoryRadio[] = {"ViewSmall", "ViewMedium", "ViewLarge"};
}  // namespace

std::shared_ptr<fw::MenuItem> PropEditorMenu() {
  static std::shared_ptr<fw::MenuItem> bar;
  return shared(bar, kPropEditor, kPropEditorRadio);
}
std::shared_ptr<fw::MenuItem> AuthorMenu() {
  static std::shared_ptr<fw::MenuItem> bar;
  return shared(bar, kAuthor);
}
std::shared_ptr<fw::MenuItem> DirectoryMenu() {
  static std::shared_ptr<fw::MenuItem> bar;
  return shared(bar, kDirectory, kDirectoryRadio);
}
std::shared_ptr<fw::MenuItem> CyborgMenu() {
  static std::shared_ptr<fw::MenuItem> bar;
  return shared(bar, kCyborg);
}

}  // namespace WindowMenuBars
