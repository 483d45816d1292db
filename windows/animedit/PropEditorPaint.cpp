/*
 * Runs the tool palette for painting on prop frames, as a thin layer between its controls and the
 * editor. User actions go one way: a handler finds the open editor and calls one of its Paint
 * operations. SyncFromEditor() goes the other way, copying tool, size, all-frames flag and frame
 * number into the controls when the pane opens. A press, its drags and its release form one
 * stroke, tied together by the dragging flag. Closing the pane also ends paint mode.
 */
#include "windows/animedit/PropEditorPaint.h"

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Slider.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "windows/animedit/AnimFramesState.h"
#include "windows/animedit/PropEditorPanes.h"

namespace {

using Slot = animpanes::Slot<PropEditorPaint>;
constexpr unsigned L = fw::LockLeftEdge, T = fw::LockTopEdge;
using Settings = std::vector<std::pair<std::string, std::string>>;

Settings label(const char* text, bool bold) { return {{"Text", text}, {"TextSize", "10"}, {"Bold", bold ? "true" : "false"}}; }
// Layout settings are strings, so the flags are spelled out here. toggle is true for the three
// tool buttons, whose Value shows the chosen tool, and false for Undo and Clear.
Settings bevel(bool toggle, bool on, const char* tip) {
  return {{"ButtonType", toggle ? "1" : "0"}, {"Value", on ? "true" : "false"}, {"HelpTag", tip}};
}

const std::vector<fw::ControlSpec>& controlRows() {
  // The first column is the name the accessors look up with ControlAs, so a row renamed here must
  // be renamed there too. Brush down, size 4 and the unticked box are only starting values;
  // SyncFromEditor() replaces them on opening when an editor is open.
  static const std::vector<fw::ControlSpec> rows = {
      {"lblFrameInfo", "Label", 16, 8, 220, 18, L | T, true, 0, -1, "", 0, label("Frame: 1 / 1", true)},
      {"cvsPaint", "Canvas", 16, 28, 220, 220, L | T, true, 1, -1, "", 0, {{"AcceptFocus", "true"}, {"HelpTag", "Paint canvas"}}},
      {"lblTool", "Label", 16, 258, 60, 18, L | T, true, 2, -1, "", 0, label("Tool:", true)},
      {"btnBrush", "ThemedBevelButton", 30, 276, 40, 40, L | T, true, 3, -1, "", 0, bevel(true, true, "Brush tool (opaque stroke)")},
      {"btnEraser", "ThemedBevelButton", 106, 276, 40, 40, L | T, true, 4, -1, "", 0, bevel(true, false, "Eraser tool (clears alpha)")},
      {"btnFill", "ThemedBevelButton", 182, 276, 40, 40, L | T, true, 5, -1, "", 0, bevel(true, false, "Fill tool (flood fill)")},
      {"lblSize", "Label", 16, 320, 220, 16, L | T, true, 6, -1, "", 0, label("Size: 4 px", false)},
      {"sldSize", "Slider", 16, 338, 220, 20, L | T, true, 7, -1, "", 0,
       {{"Minimum", "1"}, {"Maximum", "48"}, {"Value", "4"}, {"LineStep", "1"}, {"PageStep", "4"}, {"LiveScroll", "true"},
        {"HelpTag", "Brush size 1-48 px"}}},
      {"lblColor", "Label", 16, 366, 60, 18, L | T, true, 8, -1, "", 0, label("Color:", false)},
      {"cvsColor", "Canvas", 80, 362, 60, 28, L | T, true, 9, -1, "", 0, {{"HelpTag", "Click to pick a color"}}},
      {"btnPickColor", "ThemedButton", 152, 364, 84, 22, L | T, true, 10, -1, "", 0,
       {{"Caption", "Pick..."}, {"HelpTag", "Open color picker"}}},
      {"chkAllFrames", "ThemedCheckBox", 16, 400, 220, 20, L | T, true, 11, -1, "", 0,
       {{"Caption", "Apply to all frames"}, {"CaptionSize", "10"}, {"Value", "false"},
        {"HelpTag", "When on, each stroke / fill / erase is replicated on every frame. Undo only reverts the current frame."}}},
      {"btnUndo", "ThemedBevelButton", 75, 432, 40, 40, L | T, true, 12, -1, "", 0, bevel(false, false, "Undo last stroke")},
      {"btnClear", "ThemedBevelButton", 135, 432, 40, 40, L | T, true, 13, -1, "", 0,
       bevel(false, false, "Clear current frame to transparent")},
      {"btnDone", "ThemedButton", 86, 476, 80, 24, L | T, true, 14, -1, "", 0,
       {{"Caption", "Done"}, {"Default", "true"}, {"HelpTag", "Close paint palette and exit paint mode"}}},
  };
  return rows;
}

}  // namespace

std::shared_ptr<PropEditorPaint> PropEditorPaint::Instance() { return Slot::Instance(); }

std::shared_ptr<PropEditorPaint> PropEditorPaint::openPane() { return fw::FirstOpenWindow<PropEditorPaint>(); }
std::shared_ptr<AnimFramesState> PropEditorPaint::editor() { return fw::FirstOpenWindow<AnimFramesState>(); }

void PropEditorPaint::ShowModalForEditor() { Instance()->ShowModal(); }
void PropEditorPaint::HideIfOpen() {
  if (auto p = openPane()) p->Hide();
}
void PropEditorPaint::CloseIfOpen() {
  if (auto p = openPane()) p->Close();
}
bool PropEditorPaint::IsOpen() { return openPane() != nullptr; }
bool PropEditorPaint::AllFramesIfOpen() {
  auto p = openPane();
  return p && p->chkAllFrames()->Value();
}
void PropEditorPaint::RefreshIfOpen() {
  if (auto p = openPane()) p->RefreshPaintCanvas();
}

PropEditorPaint::PropEditorPaint() : fw::Window(Kind::MovableModal, Placement::WindowSystem, 252, 540) {
  animpanes::SetUpDialog(*this, "Paint Tools");
  SetTitleBarBoxes(true, false, false);
  // The themed kinds must be registered before Apply, because the rows name ThemedBevelButton,
  // ThemedButton and ThemedCheckBox by their kind strings.
  animpanes::RegisterKinds();
  fw::LayoutTable::Apply(*this, controlRows());
  cvsPaint()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsPaint_Paint(g); };
  cvsPaint()->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) { return cvsPaint_MouseDown(x, y); };
  cvsPaint()->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { cvsPaint_MouseDrag(x, y); };
  cvsPaint()->OnMouseUp = [this](fw::Canvas&, int64_t x, int64_t y) { cvsPaint_MouseUp(x, y); };
  btnBrush()->OnAction = [this](ThemedBevelButton&) { btnBrush_Action(); };
  btnEraser()->OnAction = [this](ThemedBevelButton&) { btnEraser_Action(); };
  btnFill()->OnAction = [this](ThemedBevelButton&) { btnFill_Action(); };
  sldSize()->OnValueChanged = [this](fw::RangeControl&) { sldSize_ValueChanged(); };
  cvsColor()->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const auto&) { cvsColor_Paint(g); };
  cvsColor()->OnMouseDown = [this](fw::Canvas&, int64_t, int64_t) { return cvsColor_MouseDown(); };
  btnPickColor()->OnAction = [this](ThemedButton&) { btnPickColor_Action(); };
  chkAllFrames()->OnAction = [this](ThemedCheckBox&) { chkAllFrames_Action(); };
  btnUndo()->OnAction = [this](ThemedBevelButton&) { btnUndo_Action(); };
  btnClear()->OnAction = [this](ThemedBevelButton&) { btnClear_Action(); };
  btnDone()->OnAction = [this](ThemedButton&) { btnDone_Action(); };
}

std::shared_ptr<fw::Label> PropEditorPaint::lblFrameInfo() const { return ControlAs<fw::Label>("lblFrameInfo"); }
std::shared_ptr<fw::Canvas> PropEditorPaint::cvsPaint() const { return ControlAs<fw::Canvas>("cvsPaint"); }
std::shared_ptr<fw::Label> PropEditorPaint::lblTool() const { return ControlAs<fw::Label>("lblTool"); }
std::shared_ptr<ThemedBevelButton> PropEditorPaint::btnBrush() const { return ControlAs<ThemedBevelButton>("btnBrush"); }
std::shared_ptr<ThemedBevelButton> PropEditorPaint::btnEraser() const { return ControlAs<ThemedBevelButton>("btnEraser"); }
std::shared_ptr<ThemedBevelButton> PropEditorPaint::btnFill() const { return ControlAs<ThemedBevelButton>("btnFill"); }
std::shared_ptr<fw::Label> PropEditorPaint::lblSize() const { return ControlAs<fw::Label>("lblSize"); }
std::shared_ptr<fw::Slider> PropEditorPaint::sldSize() const { return ControlAs<fw::Slider>("sldSize"); }
std::shared_ptr<fw::Label> PropEditorPaint::lblColor() const { return ControlAs<fw::Label>("lblColor"); }
std::shared_ptr<fw::Canvas> PropEditorPaint::cvsColor() const { return ControlAs<fw::Canvas>("cvsColor"); }
std::shared_ptr<ThemedButton> PropEditorPaint::btnPickColor() const { return ControlAs<ThemedButton>("btnPickColor"); }
std::shared_ptr<ThemedCheckBox> PropEditorPaint::chkAllFrames() const { return ControlAs<ThemedCheckBox>("chkAllFrames"); }
std::shared_ptr<ThemedBevelButton> PropEditorPaint::btnUndo() const { return ControlAs<ThemedBevelButton>("btnUndo"); }
std::shared_ptr<ThemedBevelButton> PropEditorPaint::btnClear() const { return ControlAs<ThemedBevelButton>("btnClear"); }
std::shared_ptr<ThemedButton> PropEditorPaint::btnDone() const { return ControlAs<ThemedButton>("btnDone"); }

// The bare current frame stretched over the canvas on the checkerboard, framed in grey.
void PropEditorPaint::cvsPaint_Paint(fw::Graphics& g) {
  auto c = cvsPaint();
  auto e = editor();
  animpanes::PaintStretchedView(g, c->Width(), c->Height(), e ? e->GetCurrentFramePicture() : nullptr);
}

bool PropEditorPaint::cvsPaint_MouseDown(int64_t x, int64_t y) {
  auto e = editor();
  // Outside paint mode the press is refused before dragging is set, so the drags and the release
  // that follow it do nothing either.
  if (!e || !e->IsInPaintMode()) return false;
  dragging = true;
  // Points go on unscaled, since this canvas is itself 220 × 220, unlike the doubled edit panel,
  // which halves them.
  e->PaintBeginStrokePublic(x, y);
  cvsPaint()->Invalidate(true);
  return true;
}

void PropEditorPaint::cvsPaint_MouseDrag(int64_t x, int64_t y) {
  // A drag counts only after an accepted press. If the editor goes away in mid-stroke the flag
  // stays up until the release, but nothing is forwarded.
  if (!dragging) return;
  if (auto e = editor()) {
    e->PaintContinueStrokePublic(x, y);
    cvsPaint()->Invalidate(true);
  }
}

void PropEditorPaint::cvsPaint_MouseUp(int64_t, int64_t) {
  if (!dragging) return;
  // Cleared before the editor is looked up, so the release ends the drag even when no editor is
  // left to finish the stroke. The release point is not used: the last point the editor gets comes
  // from the press or a drag.
  dragging = false;
  if (auto e = editor()) {
    e->PaintEndStrokePublic();
    cvsPaint()->Invalidate(true);
  }
}

// The three tool buttons act as one radio group: the clicked one ends down.
void PropEditorPaint::selectTool(int64_t tool) {
  if (auto e = editor()) e->PaintSetToolPublic(tool);
  // All three are written from the tool number, so clicking the tool that is already chosen cannot
  // leave its toggle up, and the previous tool's button is raised. Brush is 0, eraser 1 and fill
  // 2, the same numbers SyncFromEditor() compares.
  btnBrush()->SetValue(tool == 0);
  btnEraser()->SetValue(tool == 1);
  btnFill()->SetValue(tool == 2);
}

void PropEditorPaint::sldSize_ValueChanged() {
  const int64_t v = sldSize()->Value();
  lblSize()->SetText("Size: " + std::to_string(v) + " px");
  if (auto e = editor()) e->PaintSetSizePublic(v);
}

void PropEditorPaint::cvsColor_Paint(fw::Graphics& g) {
  auto c = cvsColor();
  auto e = editor();
  // Black stands in when no editor is open to ask. The fill comes first so that the grey outline
  // stays visible on top of it.
  g.SetForeColor(e ? e->PaintGetColor() : fw::Color::RGB(0, 0, 0));
  g.FillRect(0, 0, double(c->Width()), double(c->Height()));
  g.SetForeColor(fw::Color::RGB(128, 128, 128));
  g.SetPenSize(1);
  g.DrawRect(0, 0, double(c->Width()), double(c->Height()));
}

bool PropEditorPaint::cvsColor_MouseDown() {
  pickColor();
  return true;
}

void PropEditorPaint::pickColor() {
  auto e = editor();
  if (!e) return;
  // The dialog works on this local copy, so cancelling returns without touching the editor's
  // colour.
  fw::Color chosen = e->PaintGetColor();
  if (!fw::SelectColor(chosen, "Brush color")) return;
  // The dialog ran the loop: the editor may have gone meanwhile.
  if (auto still = editor()) still->PaintSetColorPublic(chosen);
  cvsColor()->Invalidate(true);
}

void PropEditorPaint::chkAllFrames_Action() {
  if (auto e = editor()) e->PaintSetAllFramesPublic(chkAllFrames()->Value());
}

void PropEditorPaint::btnUndo_Action() {
  if (auto e = editor()) e->PaintUndoPublic();
}

void PropEditorPaint::btnClear_Action() {
  if (auto e = editor()) e->PaintClearFramePublic();
}

bool PropEditorPaint::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

void PropEditorPaint::SyncFromEditor() {
  auto e = editor();
  if (!e) return;
  const int64_t t = e->PaintGetTool();
  btnBrush()->SetValue(t == 0);
  btnEraser()->SetValue(t == 1);
  btnFill()->SetValue(t == 2);
  auto s = sldSize();
  // The slider holds 1 to 48, so an editor size of 60 shows as 48 and 0 as 1. Setting it can run
  // sldSize_ValueChanged(), which hands the clamped size back to the editor.
  const int64_t size = std::clamp(e->PaintGetSize(), s->Minimum(), s->Maximum());
  s->SetValue(size);
  // Written here as well, so the label is right even when SetValue() changes nothing and no
  // handler runs.
  lblSize()->SetText("Size: " + std::to_string(size) + " px");
  chkAllFrames()->SetValue(e->PaintGetAllFrames());
  updateFrameLabel();
  cvsColor()->Invalidate(true);
  cvsPaint()->Invalidate(true);
}

void PropEditorPaint::updateFrameLabel() {
  auto e = editor();
  if (!e) return;
  // The editor's index counts from 0 and the label from 1: index 2 of 5 frames reads "Frame: 3 /
  // 5". With no frames the index is ignored.
  const int64_t n = e->GetFrameCount(), i = e->GetCurrentFrameIndex();
  lblFrameInfo()->SetText(n <= 0 ? "Frame: (none)" : "Frame: " + std::to_string(i + 1) + " / " + std::to_string(n));
}

void PropEditorPaint::RefreshPaintCanvas() {
  updateFrameLabel();
  cvsPaint()->Invalidate(true);
}

// Gives null for whatever stops the icon loading: no folder, no file, a picture without width, a
// failed resize or a framework exception. Null goes on to SetIcon(), so one bad file does not keep
// the other icons from loading. Exceptions of other types pass through.
std::shared_ptr<fw::Picture> PropEditorPaint::loadIcon(const fw::FolderItem& folder, const std::string& fileName) {
  if (!folder) return nullptr;
  fw::FolderItem file = folder.Child(fileName);
  if (!file || !file.Exists()) return nullptr;
  try {
    auto pic = MyPictureFunctions::OpenAsMyPicture(file);
    if (!pic || pic->Width < 1) return nullptr;
    // A picture already 18 × 18 is used as it is; one of 36 × 36 or 18 × 20 is resized first.
    if (pic->Width != 18 || pic->Height != 18) pic = pic->Resize(18, 18, 7, true);
    return pic ? pic->RBPicture(true) : nullptr;
  } catch (const fw::RuntimeException&) {
    return nullptr;
  }
}

void PropEditorPaint::loadIcons() {
  const fw::FolderItem& folder = Globals::App.ResourceFiles;
  // With no resource folder the loop is skipped whole, so the buttons' icons are left untouched
  // rather than set to null.
  if (!folder) return;
  const std::pair<std::shared_ptr<ThemedBevelButton>, const char*> icons[] = {
      {btnBrush(), "paint_brush.png"}, {btnEraser(), "paint_eraser.png"}, {btnFill(), "paint_fill.png"},
      {btnUndo(), "paint_undo.png"},   {btnClear(), "paint_clear.png"}};
  for (const auto& [button, name] : icons) button->SetIcon(loadIcon(folder, name));
}

void PropEditorPaint::Event_Open() {
  // Icons and editor values are in place before the base class's open step runs. Without an editor
  // SyncFromEditor() returns early and the row table's starting values stay.
  loadIcons();
  SyncFromEditor();
  animpanes::ThemeWithLabels(*this, {"lblFrameInfo", "lblTool", "lblSize", "lblColor"});
  fw::Window::Event_Open();
}

// Whatever closed the pane, paint mode ends with it in an open editor; none is made.
void PropEditorPaint::Event_Close() {
  // The mode test matters because the editor can leave paint mode first and the pane close
  // afterwards; a second exit is then skipped.
  if (auto e = editor(); e && e->IsInPaintMode()) e->PaintExitPublic();
  fw::Window::Event_Close();
}
