#pragma once
// The "Paint Tools" pane of the animated prop editor: up exactly while paint mode lasts,
// shown modally by the editor's PaintEnter. Its own 220 × 220 canvas shows the editor's
// current frame; presses and drags there become the editor's strokes, and its tool
// buttons, size slider, colour well, all-frames box, undo, clear and Done drive the
// editor's paint operations. The pane holds no picture and no paint setting of its own.
//
// Edges:
// - The editor is found among the open windows at each use, never made; with none open
//   every handler skips its editor call.
// - Closing the pane (Done, Return, the close box or the editor's own close) leaves
//   paint mode in an open editor; hiding it (the editor's PaintExit) keeps its values.
// - A stroke goes to the frames fixed at its press (the editor's rule), so playback
//   running under the pane cannot spread one stroke over several frames.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class FolderItem;
class Graphics;
class Label;
class Picture;
class Slider;
}  // namespace fw
struct AnimFramesState;
class ThemedBevelButton;
class ThemedButton;
class ThemedCheckBox;

class PropEditorPaint : public fw::Window {
public:
  // The open pane, or a new, hidden one.
  static std::shared_ptr<PropEditorPaint> Instance();

  // What the editor asks of the pane, found among the open windows (a hidden pane counts
  // as open): the modal show (the pane made when none is open), hide, close, whether one
  // is open, its all-frames box, and a refresh of its canvas.
  static void ShowModalForEditor();
  static void HideIfOpen();
  static void CloseIfOpen();
  static bool IsOpen();
  static bool AllFramesIfOpen();
  static void RefreshIfOpen();

  PropEditorPaint();

  std::shared_ptr<fw::Label> lblFrameInfo() const;
  std::shared_ptr<fw::Canvas> cvsPaint() const;
  std::shared_ptr<fw::Label> lblTool() const;
  std::shared_ptr<ThemedBevelButton> btnBrush() const;
  std::shared_ptr<ThemedBevelButton> btnEraser() const;
  std::shared_ptr<ThemedBevelButton> btnFill() const;
  std::shared_ptr<fw::Label> lblSize() const;
  std::shared_ptr<fw::Slider> sldSize() const;
  std::shared_ptr<fw::Label> lblColor() const;
  std::shared_ptr<fw::Canvas> cvsColor() const;
  std::shared_ptr<ThemedButton> btnPickColor() const;
  std::shared_ptr<ThemedCheckBox> chkAllFrames() const;
  std::shared_ptr<ThemedBevelButton> btnUndo() const;
  std::shared_ptr<ThemedBevelButton> btnClear() const;
  std::shared_ptr<ThemedButton> btnDone() const;

  void cvsPaint_Paint(fw::Graphics& g);
  bool cvsPaint_MouseDown(int64_t x, int64_t y);
  void cvsPaint_MouseDrag(int64_t x, int64_t y);
  void cvsPaint_MouseUp(int64_t x, int64_t y);
  void btnBrush_Action() { selectTool(0); }
  void btnEraser_Action() { selectTool(1); }
  void btnFill_Action() { selectTool(2); }
  void sldSize_ValueChanged();
  void cvsColor_Paint(fw::Graphics& g);
  bool cvsColor_MouseDown();
  void btnPickColor_Action() { pickColor(); }
  void chkAllFrames_Action();
  void btnUndo_Action();
  void btnClear_Action();
  void btnDone_Action() { Close(); }
  bool Event_KeyDown(const std::string& key) override;
  void Event_Open() override;
  void Event_Close() override;
  void SyncFromEditor();
  void RefreshPaintCanvas();

  bool Dragging() const { return dragging; }

private:
  static std::shared_ptr<PropEditorPaint> openPane();
  static std::shared_ptr<AnimFramesState> editor();
  void selectTool(int64_t tool);
  void updateFrameLabel();
  void loadIcons();
  static std::shared_ptr<fw::Picture> loadIcon(const fw::FolderItem& folder, const std::string& fileName);
  void pickColor();
  bool dragging { false };
};
