#pragma once
// The prop editor: the pixel editor of one still prop of the user's bag. A bag window takes
// it through Instance (which makes and shows it), hands it a prop by its bag index with
// openprop, and the Save button files the edited picture as a new prop in the opened one's
// place, then closes the window. While it is open the bag is locked (PropM::propEditorOpen);
// its close unlocks it. Each opening gets a new window; only preferences carry over.
//
// Edges:
// - openprop closes the window (with a beep) for a record the bag will not give, an index
//   outside the bag, or data that decodes to no picture: the bag is unlocked again.
// - A save the bag refuses keeps the window and the edit, and says so.
// - The selection timer runs exactly while a selection exists (selectionOn).
#include <cstdint>
#include <memory>
#include <string>

#include "core/PrefWatch.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/propeditor/PropEditorState.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
class MenuItem;
class PagePanel;
class Picture;
class ScrollBar;
class TextField;
}  // namespace fw
class NumberDialContainer;
class SuperButton;
class ThemedButton;
class ThemedCheckBox;

class PropEditor : public fw::Window, public PropEditorState {
public:
  // The open editor, or a new one, shown.
  static std::shared_ptr<PropEditor> Instance();
  // The open editor, never making one.
  static std::shared_ptr<PropEditor> IfOpen();

  PropEditor();

  // ---- construction
  // The control kinds of the editor and its dialogs, for their tables (once).
  static void RegisterKinds();
  void _Layout();
  void CreateControls();

  // ---- controls
  std::shared_ptr<fw::PagePanel> PagePanel1() const;
  std::shared_ptr<ThemedCheckBox> cutselection() const;
  std::shared_ptr<ThemedCheckBox> flooderase() const;
  std::shared_ptr<fw::Canvas> Canvas1() const;
  std::shared_ptr<fw::Canvas> Canvas2() const;
  std::shared_ptr<fw::Canvas> Canvas3() const;
  std::shared_ptr<fw::Canvas> ForeColor() const;
  std::shared_ptr<fw::Canvas> toolpreview() const;
  std::shared_ptr<SuperButton> ToolButton(int64_t number) const;
  std::shared_ptr<fw::ScrollBar> ScrollBarH() const;
  std::shared_ptr<fw::ScrollBar> ScrollBarV() const;
  std::shared_ptr<fw::TextField> propname() const;
  std::shared_ptr<fw::Label> StaticText(int64_t number) const;
  std::shared_ptr<ThemedCheckBox> CheckBox(int64_t number) const;
  std::shared_ptr<ThemedButton> PushButton1() const;
  std::shared_ptr<ThemedButton> PushButton2() const;
  std::shared_ptr<ThemedCheckBox> penantialias() const;
  std::shared_ptr<NumberDialContainer> pensizedial() const;
  std::shared_ptr<NumberDialContainer> filltolerance() const;
  std::shared_ptr<ThemedCheckBox> showNametag() const;
  std::shared_ptr<fw::MenuItem> Item(const std::string& name) const;  // of the menu bar; none when absent

  fw::Timer Timer1, SelectionTimer, titleTimer;

  // ---- lifecycle, opening, saving
  void Event_Open() override;
  void Event_Close() override;
  void Event_EnableMenuItems() override;
  bool Event_KeyDown(const std::string& key) override;
  void openprop(int64_t index, int64_t position);
  void saveprop();
  void setTitle();
  void PushButton1_Action();
  void PushButton2_Action();

  // ---- display
  void UpdateDisplay(bool rebuild);
  void UpdateBuffer();
  void UpdateRect(fw::Graphics& g);
  void setscrollers();
  int64_t GetRelativeX(int64_t x) const;
  int64_t GetRelativeY(int64_t y) const;
  void SetSelection(bool on);  // the selection state with its timer
  void ClearSelection(bool commit);
  // A rectangle of the buffer, x0..x1 and y0..y1 exclusive.
  struct Clip {
    int64_t x0, y0, x1, y1;
  };
  void DrawSelection(fw::Picture& into, const Clip& clip);
  const std::shared_ptr<fw::Picture>& Buffer() const { return buffer; }

  // ---- canvas events (public so that tests drive them as the toolkit does)
  bool Canvas2_MouseDown(int64_t x, int64_t y, bool contextual = false);
  void Canvas2_MouseDrag(int64_t x, int64_t y);
  void Canvas2_MouseUp(int64_t x, int64_t y);
  void Canvas2_MouseMove(int64_t x, int64_t y);
  bool Canvas2_MouseWheel(int64_t deltaY);
  bool Canvas2_KeyDown(const std::string& key);
  void Canvas1_Paint(fw::Graphics& g);
  bool Canvas1_MouseDown(int64_t x, int64_t y);
  void Canvas1_MouseDrag(int64_t x, int64_t y);
  void Canvas3_MouseDrag(int64_t x, int64_t y);
  bool ForeColor_MouseDown();
  void Timer1_Action();
  void SelectionTimer_Action();
  void changepanel();
  void SetCursor(int64_t x, int64_t y);
  CursorKind ShownCursor() const { return mShownCursor; }

  // ---- commands
  bool MacMenuInvoke(const std::string& name);
  bool MacDo_FileExportasPNG();
  bool MacDo_ImageImageSize();
  bool MacDo_ImageAdjustmentsBrightnessContrast();
  bool MacDo_AdjustmentsInvert();
  bool MacDo_ImageRotationRotateRight();
  bool MacDo_ImageRotationRotateLeft();
  bool MacDo_ImageRotationFlipHorizontal();
  bool MacDo_ImageRotationFlipVertical();
  bool MacDo_ImageCropToSelection();
  bool MacDo_ViewCheckerBoard();
  bool MacDo_BackgroundSolidColor();
  bool _EditUndo_Action();
  bool _EditCut_Action();
  bool _EditCopy_Action();
  bool _EditPaste_Action();
  bool _EditSelectAll_Action();
  bool _PropidMenu_Action();
  bool ColorPickerStyle(uint8_t style);
  void EditDelete();
  void setpickermenu();
  void loadCurrentPicker();
  // The background and picker ticks as the store has them, the canvas and strip redrawn
  // when they change, the pen's swatch redrawn.
  void ShowViewSettings();

  // What the last save gave (tests read it); false before any.
  bool lastSaveFiled { false };

private:
  void AddMenuHandlers();
  void BindControls();
  void pickAt(int64_t px, int64_t py);
  void preparePen();
  std::shared_ptr<fw::Picture> buffer;
  bool mReset { false };
  CursorKind mShownCursor { CursorKind::Keep };
  PrefWatch::Token watch_;
};
