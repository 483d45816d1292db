#pragma once
// The classic prop bag window: one category of the bag as a grid of thumbnails (the newest
// prop top-left), its scroll bar, a column of tool buttons and the category list below.
// BagPanel shows it instead of the default bag window while Pref::classicPropBag is on; it
// is a single instance, made hidden by Instance() and shown by whoever opens the bag.
//
// Edges:
// - A drag out of the grid runs a nested loop in which the category may change: its record
//   carries this window, the category and the positions, and every drop finds the props
//   again by id and checksum (props/BagEdits.h), so a move takes out only what it put in.
// - No handler waits in a loop: scrolling while the pointer holds a band is a 1/60 s timer
//   stopped on release, exit or drop.
// - Delete takes the props out of the shown category only, without a question; the Trash
//   is where Move to puts them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "ui/ThemeAware.h"
#include "windows/bag/BagPanel.h"

class MyPicture;
class SuperListBox;
class ThemedBevelButton;
struct PropDragRecord;
namespace fw {
class Canvas;
class DragItem;
class Graphics;
class MenuItem;
class Picture;
class ProgressBar;
class ScrollBar;
}  // namespace fw
namespace PropM {
class PropCatagory;
}

// What the window hands to windows that are not built yet (the animated prop editor and
// the sticker search). Each does nothing by default; the still-prop editor
// is opened directly.
class PropWindowServices {
public:
  virtual ~PropWindowServices() = default;
  virtual void OpenAnimatedEditor(int64_t bagIndex, int64_t id) { (void)bagIndex, (void)id; }
  virtual void StartBlankAnimation(int64_t frames) { (void)frames; }
  virtual void ShowStickerSearch() {}
  static PropWindowServices& Current();
  static void Install(std::shared_ptr<PropWindowServices> services);
};

class PropWindow : public fw::Window, public ThemeAware, public BagPanel::BagView {
public:
  // The one window, made hidden when none is open.
  static std::shared_ptr<PropWindow> Instance();
  // The open one, never making one.
  static std::shared_ptr<PropWindow> IfOpen();
  PropWindow();
  ~PropWindow() override;

  // --- controls
  std::shared_ptr<fw::Canvas> Canvas1() const;
  std::shared_ptr<fw::ScrollBar> ScrollBar1() const;
  std::shared_ptr<ThemedBevelButton> Button(const char* name) const;
  std::shared_ptr<SuperListBox> Listbox1() const;
  std::shared_ptr<fw::ProgressBar> ProgressBar1() const;
  std::shared_ptr<fw::Canvas> btnGiphySearch() const;

  // --- the grid: geometry, drawing, hit test
  PropM::PropCatagory* Current() const;
  int64_t CellSize() const;
  int64_t GetClickedPropIndex(int64_t x, int64_t y) const;
  // The insertion position for a point of the grid (-1 outside it).
  int64_t ArrowIndex(int64_t x, int64_t y) const;
  int64_t findSelectedProp(int64_t index) const;
  void DrawBag(fw::Graphics* g);
  void ForceArrowRepaint();
  void ClearDragArrow();
  int64_t CurrentDragIndex() const { return DragIndex; }
  // The insertion arrow for a drag this window follows itself, at a point of the screen.
  void UpdateDragArrowFromScreen(int64_t x, int64_t y);
  // "G", "A", "W", "B" for the flags' ghost, animated, WebP and bounce bits, in that order.
  static std::string TagText(int64_t flags);
  void updatepropcounts();
  void SetSelectionPic();

  // --- selection and wear
  void makeselection(int64_t index, bool extend);
  void PropClick(int64_t index);
  void WearSelected();
  void Naked();

  // --- layout
  void SetControls(bool done);
  // The scroll range the last layout wanted: props past the visible cells (negative when
  // they all fit).
  int64_t mScrollMax = 0;
  void adjustCatBox(int64_t& delta, int64_t y, bool fromOpen);
  bool InDivider(int64_t y) const;

  // --- drags
  void dragprop(int64_t pressed);
  void clearDragHighlight();
  bool Canvas1_DragOver();
  void Canvas1_DragExit();
  void Canvas1_DropObject(int64_t action);
  // One tick of the scroll while a band is held: a rubber band above or below the grid
  // (selecting), or a drag in the top or bottom band (dropping).
  void BandTick();
  void StopBandScroll();
  // Whether a drop with this action copies: this desktop suggests "copy" for a plain drag
  // too, so a copy is one the user asked for with Control held.
  std::function<bool()> mControlHeld;
  bool CopyAsked(int64_t action) const;
  bool BandScrolling() const { return mBand != Band::None; }
  // The pointer in the grid's pixels (tests set it; by default the real pointer).
  std::function<std::pair<int64_t, int64_t>()> mPointer;
  std::function<bool()> mButtonDown, mShiftHeld, mDoubleClicked;
  std::function<int64_t()> mTicks;

  // --- the category list
  int64_t CategoryOfRow(int64_t row) const;
  void FillCategoryList();
  void Listbox1_Change();
  void Listbox1_DropObject(int64_t row, int64_t action);
  bool Listbox1_DragReorderRows(int64_t newPosition);
  std::shared_ptr<fw::MenuItem> CategoryMenu(int64_t row) const;
  void DoCategoryMenu(const std::string& tag, int64_t row);
  void Listbox1_CellAction(int64_t row);
  std::string CatagoryAddUniqueName(int64_t row) const;
  void EditCategoryName(int64_t row);
  void deleteORemptyCatagory();
  // The Move to and Copy to rows: a category index per row (-1 for the separator).
  void opencatagorymenu(ThemedBevelButton& button);
  std::vector<int64_t> mMenuCats;

  // --- context actions
  std::shared_ptr<fw::MenuItem> GridMenu(int64_t x, int64_t y);
  void DoGridMenu(const std::string& tag);
  void contextMoveSelectedTo(int64_t category);
  void contextCopySelectedTo(int64_t category);
  void contextDeleteSelectedDirect();
  void contextDuplicateSingleProp(int64_t position);
  void contextRebuildSingleThumb(int64_t position);
  void EditSelected();

  // --- combine mode
  void enterCombineMode();
  void exitCombineMode();
  void confirmCombine();
  std::vector<std::shared_ptr<MyPicture>> CombineFrames() const;

  // --- buttons
  void BevelButton2_Action(ThemedBevelButton& b);
  void BevelButton3_Action(ThemedBevelButton& b);
  void BevelButton5_BuildMenu(ThemedBevelButton& b);
  void BevelButton5_Action(ThemedBevelButton& b);
  void BevelButton6_Action();
  void chkIndicators_Action(bool on);
  void btnCombine_Action();
  void PaintGiphy(fw::Graphics& g);

  // --- imports and locating
  void ImageClipboard2Props();
  void ImageFile2Props();
  void ImportFolder();

  // --- BagPanel's calls
  bool IsClassicBag() const override { return true; }
  void RefreshBag(bool dropSelection) override;
  void SetEditorLock(bool locked) override;
  void SetBackColor(fw::Color colour) override;
  void LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props) override;
  void SelectCategory(int64_t index) override;
  void ForgetThumbs() override;
  void UploadStart() override;
  void UploadValue(int64_t value, bool show) override;
  void UploadDoneSoon() override;
  void UploadHide() override;

  // --- window events
  void Event_Open() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override;
  void Event_Resizing() override;
  void Event_Resized() override;
  void Event_Restore() override;
  void Event_Activate() override;
  // The window's own presses, where no control lies (window coordinates).
  bool WindowMouseDown(int64_t x, int64_t y);
  void WindowMouseDrag(int64_t x, int64_t y);
  void WindowMouseMove(int64_t x, int64_t y);

  // --- state
  int64_t DragIndex = -1;
  bool HASreordered = false;
  int64_t lastClicked = 0;
  std::map<int64_t, std::shared_ptr<fw::Picture>> mThumbCache;
  bool mHaveThumbCache = false;
  double mPerfPaintSinceUs = 0;
  std::string mPerfPaintWhat;
  int64_t mThumbCacheCategory = -1;
  int64_t Pdragi = -1, PdragX = 0, Pdragy = 0;
  std::shared_ptr<fw::Picture> pLeft, pRight;
  bool quitting = false;
  bool resizing = false;
  std::vector<int64_t> SelectedProps;
  std::shared_ptr<fw::Picture> SelectionPic;
  bool ShowPropIndicators = true;
  bool combineMode = false;
  bool mBagPurgeOffered = false;
  bool mEditorLock = false;
  bool mDividerDrag = false;
  fw::Timer progTimer;

private:
  enum class Band { None, SelectUp, SelectDown, DropTop, DropBottom };
  void bindEvents();
  void drawCell(fw::Graphics& g, int64_t i, int64_t x, int64_t y, int64_t s, fw::Color cellBack);
  void cellFailed(const std::string& kind, int64_t i, const std::string& message);
  void Canvas1_MouseDown(int64_t x, int64_t y);
  void Canvas1_MouseDrag(int64_t x, int64_t y);
  void scrollRows(int64_t rows);
  void startBand(Band band);
  bool ownDrag(const PropDragRecord& record) const;
  void afterContentsChanged();
  Band mBand = Band::None;
  int64_t mBandDeadline = 0, mBandHeight = 0;
  fw::Timer mBandTimer;
  int64_t mDropRow = -1;
};
