#pragma once
// The default prop bag window: the props of one category as a grid of thumbnails with a
// search field and a size menu above it, the category list below, a column of buttons and
// a preview of one prop on the right. BagPanel creates and shows it; there is no global
// instance (BagPanel finds the open one by walking the windows).
//
// Edges:
// - A drag out of the grid runs a nested loop in which the category may change: every drop
//   finds the dragged props again by id and checksum (props/BagEdits.h), and all drop state
//   lives in the drag's record, which PropDragScope clears when the drag ends.
// - While an editor lock is on, drops are refused and the editing buttons are hidden.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "ui/ThemeAware.h"
#include "windows/bag/BagPanel.h"

class MyPicture;
class PropGrid;
class PropPreview;
class ThemedList;
class ThemedListRow;
class ThemedBevelButton;
struct PropDragRecord;
namespace fw {
class RuntimeException;
class DragItem;
class Graphics;
class Label;
class ProgressBar;
class TextField;
}  // namespace fw
namespace PropM {
class PropCatagory;
}

class BagWindow : public fw::Window, public ThemeAware, public BagPanel::BagView {
public:
  BagWindow();
  ~BagWindow() override;

  // --- the rectangles of one layout, worked out without a window
  struct Rect {
    int64_t left = 0, top = 0, width = 0, height = 0;
  };
  struct Layout {
    int64_t L = 0, R = 0, B = 0, G = 0, P = 0, minHeight = 0;
    Rect search, btnSize, hint, grid, cats, btnNew, btnEdit, btnCopy, btnMove, btnWear, btnNaked, btnTags,
        btnCombine, progress, btnAddCat, btnDelCat, btnGiphy, preview;
    bool previewShown = false;
  };
  static Layout LayoutFor(int64_t width, int64_t height, int64_t catsH);
  static int64_t ClampCatsH(int64_t wanted, int64_t windowHeight);
  void LayoutAll();
  // The least width at which the search field's hint and the combine hint each show whole.
  int64_t LeastWidth() const;
  bool InDivider(int64_t x, int64_t y);

  // --- controls
  std::shared_ptr<PropGrid> grid() const;
  std::shared_ptr<fw::TextField> search() const;
  std::shared_ptr<ThemedBevelButton> btnSize() const;
  std::shared_ptr<fw::Label> hint() const;
  std::shared_ptr<ThemedList> cats() const;
  std::shared_ptr<ThemedBevelButton> button(const char* name) const;
  std::shared_ptr<PropPreview> preview() const;
  std::shared_ptr<fw::ProgressBar> progress() const;

  // --- what the window shows
  void FillCats();
  void UpdateCounts();
  void PickCategory(int64_t index, bool force);
  bool CatValid() const;
  PropM::PropCatagory* Current() const;
  void SetButtons();
  void UpdateTitle(const std::string& dropTarget = {});
  void UpdateEmptyText();
  void UpdatePreview();

  // --- actions
  void ToggleWear(int64_t position);
  void WearSelected();
  void Naked();
  void AddCategory();
  void DeleteSelected();
  void DeleteOrEmptyCategory();
  void RenameCategory(int64_t index);
  // A user category to a gap of the list (gap g lies above row g; row r shows index U - r).
  // The new order as old indexes by new index, or nothing when the move is refused or
  // changes nothing (why, in the reason).
  static std::optional<std::vector<int64_t>> MoveCategoryOrder(int64_t upper, int64_t from, int64_t to,
                                                                std::string& reason);
  void MoveCategory(int64_t from, int64_t to);
  void SayFixedCategories();
  void CopySelectedTo(int64_t category);
  void MoveSelectedTo(int64_t category);
  // The Copy to and Move to menus: a row per category (user ones from the highest, the Bag,
  // a separator, the Trash), the category index behind each row in mMenuCats (-1: none).
  void BuildCategoryMenu(ThemedBevelButton& button, bool forMove);
  std::vector<int64_t> mMenuCats;
  void BeginDrag(int64_t pressed);
  // The outline of a drag: the prop's picture (w × h, 0 × 0 when none) at the room's zoom,
  // else the setting's cell, centred on the pointer.
  static Rect DragRect(int64_t pointerX, int64_t pointerY, int64_t w, int64_t h, double factor, bool bigProps);
  // The record whose picture a drag shows: the cached one when larger than a cell, else the
  // bag's copy, else the cached one.
  std::shared_ptr<PropInfo> DragPropInfo(int32_t id, uint32_t crc);
  void DropIntoGrid(int64_t x, int64_t y, int64_t action = 2);
  // action 1 (copy) leaves the source as it is; any other moves.
  void DropOnCategory(int64_t row, int64_t action = 2);
  int64_t CategoryOfRow(int64_t row) const;
  // A drag followed in screen coordinates instead of delivered to the controls; nothing
  // calls these on this platform, where drags arrive as drop events.
  bool MacDragOver(int64_t x, int64_t y);
  bool MacDragDrop(int64_t x, int64_t y);
  void MacDragEnd();
  bool ContainsScreenPoint(int64_t x, int64_t y) const;
  // The grid's drop arrow, for drags tracked in screen coordinates.
  void ClearDragArrow();
  // The drop index where the arrow stands; with no arrow, after the last cell.
  int64_t CurrentDragIndex();
  // The screen point lies on the grid (half-open on the right and bottom).
  bool GridContains(int64_t x, int64_t y) const;
  void UpdateDragArrowFromScreen(int64_t x, int64_t y);

  // --- the grid's right-click menu and its commands
  void ShowGridMenu(int64_t index);
  void ShowCategoryMenu(int64_t row);
  void DoGridMenu(const std::string& tag);
  void RebuildThumb(int64_t position);
  // The one selected prop into its editor (BagPanel::Editors); any other selection beeps.
  void EditSelected();
  void DuplicateProp(int64_t position);

  // --- combine mode: picks in order become an animated prop's frames
  void UpdateHint();
  void EnterCombine();
  void ExitCombine();
  void ConfirmCombine();
  std::shared_ptr<MyPicture> DecodeBagPropAsFrame(int64_t bagIndex);
  std::vector<std::shared_ptr<MyPicture>> CombineFrames(const std::vector<int64_t>& picks);
  bool combineMode = false;

  // --- failures: a failed operation is logged, beeps and the category list is refilled once
  void Guard(const fw::RuntimeException& e, const std::string& where);
  void Note(const std::string& text);
  void PaintGiphy(fw::Graphics& g);
  bool mGuarding = false, mGiphyHover = false;

  // --- BagPanel's calls
  bool IsClassicBag() const override { return false; }
  void RefreshBag(bool dropSelection) override;
  void SetEditorLock(bool locked) override;
  void SetBackColor(fw::Color colour) override;
  void LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props) override;
  void SelectCategory(int64_t index) override;
  // The category holding most of the props (candidates: the shown one, the Bag, the user
  // ones newest first, the Trash; the earlier wins a tie), -1 when none holds any.
  static int64_t BestCategoryFor(const std::vector<std::shared_ptr<PropInfo>>& props);
  void ForgetThumbs() override;
  void UploadStart() override;
  void UploadValue(int64_t value, bool show) override;
  void UploadDoneSoon() override;
  void UploadHide() override;
  void ThemeChanged() override;

  // --- window events
  void Event_Open() override;
  void Event_Close() override;
  bool Event_CancelClose(bool appQuitting) override;
  bool Event_KeyDown(const std::string& key) override;
  // The divider between grid and list: a thin canvas in the gap, in window coordinates.
  bool DividerDown(int64_t x, int64_t y);
  void DividerDrag(int64_t y);
  void DividerUp();
  void Event_Resized() override;
  void Event_Resizing() override;
  void Event_Activate() override;

  // --- state
  int64_t mCatsH = 86;
  bool mDivDrag = false, mEditorLock = false, mFilling = false, mLayingOut = false, mQuitting = false,
       mOpening = false, mHaveGridDrop = false;
  int64_t mDivY = 0, mHoverCat = -1, mDropCatRow = -1, mLastCatDropRow = -1;
  int64_t mLastGridDropX = 0, mLastGridDropY = 0;
  fw::Timer progTimer;
  // Every 300 ms: the preview empties while the pointer is away from the window.
  void AwayTick();
  bool mAway = false;
  fw::Timer mAwayTimer;

private:
  void bindEvents();
  std::pair<int64_t, int64_t> pointerIn(const fw::Control& c) const;
  bool PaintCatCell(fw::Graphics& g, int64_t row, int64_t column, ThemedListRow& r, bool selected);
  bool catsDragOver(int64_t x, int64_t y);
  bool gridDragOver(int64_t x, int64_t y);
  bool ownDrag(const PropDragRecord& record) const;
};
