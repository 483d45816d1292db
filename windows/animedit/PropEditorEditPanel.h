#pragma once
// The animated prop editor's detached edit panel: the editor's 220 × 220 preview shown
// doubled on a 440 × 440 canvas, with presses and drags halved and handed to the same
// input operations the small preview uses. It keeps no state: every paint fetches the
// editor's latest preview. The only pane that is not modal.
//
// Edges:
// - The editor is found among the open windows at every event, never made.
// - With no editor open a paint or a press closes the panel, on a later turn of the
//   loop: the handler draws and forwards nothing more, so no event runs on a canvas
//   that is already gone.
// - It never refuses a close.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/Window.h"

namespace fw {
class Canvas;
class Graphics;
class Label;
}  // namespace fw
struct AnimFramesState;

class PropEditorEditPanel : public fw::Window {
public:
  static std::shared_ptr<PropEditorEditPanel> Instance();

  // What the editor asks of the panel: shown (made when none is open) and repainted,
  // closed, whether one is open, a repaint.
  static void OpenForEditor();
  static void CloseIfOpen();
  static bool IsOpen();
  static void RefreshIfOpen();
  // A panel point in the preview's 220-pixel space: halved, truncated toward zero.
  static int64_t ToPreview(int64_t v) { return v / 2; }

  PropEditorEditPanel();

  std::shared_ptr<fw::Canvas> cvsEdit() const;
  std::shared_ptr<fw::Label> lblInfo() const;

  void cvsEdit_Paint(fw::Graphics& g);
  bool cvsEdit_MouseDown(int64_t x, int64_t y);
  void cvsEdit_MouseDrag(int64_t x, int64_t y);
  void cvsEdit_MouseUp(int64_t x, int64_t y);
  void Event_Open() override;
  bool Event_CancelClose(bool) override { return false; }
  void RefreshCanvas();

private:
  static std::shared_ptr<PropEditorEditPanel> openPanel();
  static std::shared_ptr<AnimFramesState> EditorAlive();
  void closeLater();
  bool closing { false };
};
