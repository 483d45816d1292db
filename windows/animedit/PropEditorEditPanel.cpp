/*
 * Mirrors the animated prop editor's preview at double size and sends the mouse back to it. Each
 * canvas event looks the editor up afresh through EditorAlive(), then paints its display picture
 * or forwards the halved point. The static entry points split in two: OpenForEditor() may make the
 * panel, while the others act only on one already open. When the editor has gone, closeLater()
 * queues a single close.
 */
#include "windows/animedit/PropEditorEditPanel.h"

#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/loop/Loop.h"
#include "windows/animedit/AnimFramesState.h"
#include "windows/animedit/PropEditorPanes.h"

namespace {

using Slot = animpanes::Slot<PropEditorEditPanel>;
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge, R = fw::LockRightEdge;

const std::vector<fw::ControlSpec>& controlRows() {
  // ToPreview() halves points because this canvas is 440 across, twice the 220 preview, so a new
  // size here needs a new scale there. The width also adds up to the window's: 10 + 440 + 10 =
  // 460.
  static const std::vector<fw::ControlSpec> rows = {
      {"cvsEdit", "Canvas", 10, 10, 440, 440, L | T, true, 0, -1, "", 0,
       {{"Transparent", "true"}, {"AcceptFocus", "true"}, {"HelpTag", "2x edit canvas \u2014 click / drag overlays"}}},
      {"lblInfo", "Label", 10, 456, 440, 18, L | T | R, true, 1, -1, "", 0,
       {{"Text", "2x edit view \u2014 right-click the small canvas in the editor to close this panel."}, {"TextSize", "10"}}},
  };
  return rows;
}

}  // namespace

std::shared_ptr<PropEditorEditPanel> PropEditorEditPanel::Instance() { return Slot::Instance(); }
std::shared_ptr<PropEditorEditPanel> PropEditorEditPanel::openPanel() { return fw::FirstOpenWindow<PropEditorEditPanel>(); }
std::shared_ptr<AnimFramesState> PropEditorEditPanel::EditorAlive() { return fw::FirstOpenWindow<AnimFramesState>(); }

void PropEditorEditPanel::OpenForEditor() {
  auto p = Instance();
  p->Show();
  p->RefreshCanvas();
}
void PropEditorEditPanel::CloseIfOpen() {
  if (auto p = openPanel()) p->Close();
}
bool PropEditorEditPanel::IsOpen() { return openPanel() != nullptr; }
void PropEditorEditPanel::RefreshIfOpen() {
  if (auto p = openPanel()) p->RefreshCanvas();
}

PropEditorEditPanel::PropEditorEditPanel() : fw::Window(Kind::Document, Placement::WindowSystem, 460, 500) {
  animpanes::SetUpDialog(*this, "Edit (2x)");
  SetTitleBarBoxes(false, false, false);  // it goes with its editor, or from the editor's menu
  fw::LayoutTable::Apply(*this, controlRows());
  // The layout has to be applied first, since cvsEdit() looks the canvas up by the name given in
  // the row table.
  cvsEdit()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsEdit_Paint(g); };
  cvsEdit()->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return cvsEdit_MouseDown(x, y); };
  cvsEdit()->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { cvsEdit_MouseDrag(x, y); };
  cvsEdit()->OnMouseUp = [this](fw::Canvas&, int64_t x, int64_t y) { cvsEdit_MouseUp(x, y); };
}

std::shared_ptr<fw::Canvas> PropEditorEditPanel::cvsEdit() const { return ControlAs<fw::Canvas>("cvsEdit"); }
std::shared_ptr<fw::Label> PropEditorEditPanel::lblInfo() const { return ControlAs<fw::Label>("lblInfo"); }

void PropEditorEditPanel::RefreshCanvas() { cvsEdit()->Invalidate(true); }

// Closing from inside the canvas's own handler would take the canvas from under it.
void PropEditorEditPanel::closeLater() {
  // More paints or presses can arrive before the queued call runs; the flag lets only the first of
  // them queue a close.
  if (closing) return;
  closing = true;
  // The weak pointer keeps the pending call from holding the window alive; if the window has gone
  // by then, lock() gives null and nothing is closed.
  std::weak_ptr<fw::Window> weak = shared_from_this();
  fw::CallLater(0, [weak] {
    if (auto w = weak.lock()) w->Close();
  });
}

void PropEditorEditPanel::cvsEdit_Paint(fw::Graphics& g) {
  auto c = cvsEdit();
  auto e = EditorAlive();
  animpanes::PaintStretchedView(g, c->Width(), c->Height(), e ? e->GetDisplayPic() : nullptr);
  if (!e) closeLater();
}

bool PropEditorEditPanel::cvsEdit_MouseDown(int64_t x, int64_t y) {
  auto e = EditorAlive();
  if (!e) {
    closeLater();
    return false;
  }
  // The last canvas pixel, 439, becomes 219, the last preview pixel, and 0 and 1 both become 0.
  return e->CanvasMouseDownAt220(ToPreview(x), ToPreview(y));
}

void PropEditorEditPanel::cvsEdit_MouseDrag(int64_t x, int64_t y) {
  if (auto e = EditorAlive()) e->CanvasMouseDragAt220(ToPreview(x), ToPreview(y));
}

void PropEditorEditPanel::cvsEdit_MouseUp(int64_t x, int64_t y) {
  if (auto e = EditorAlive()) e->CanvasMouseUpAt220(ToPreview(x), ToPreview(y));
}

void PropEditorEditPanel::Event_Open() {
  animpanes::ThemeWithLabels(*this, {"lblInfo"});
  fw::Window::Event_Open();
}
