// The window as the frame operations' view: their control names looked up and set, the
// title, size and repaints, messages, the playback timer, and the panes' openers.
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/Screen.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCanvas.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "platform/gui/Application.h"
#include "windows/animedit/PropEditorAdvanced.h"

namespace {
std::string key(std::string_view name) { return std::string(name); }
}  // namespace

// Values set here raise the sliders' change events (the trim and video handlers count on
// that); the layer property handlers know them by mViewSetting and leave the layer alone.
void PropEditorAdvanced::SetControlValue(std::string_view control, int64_t value) {
  ViewSetting setting(*this);
  if (auto s = ControlAs<fw::Slider>(key(control))) s->SetValue(value);
}

void PropEditorAdvanced::SetControlMaximum(std::string_view control, int64_t maximum) {
  if (auto s = ControlAs<fw::Slider>(key(control))) s->SetMaximum(maximum);
}

void PropEditorAdvanced::SetControlChecked(std::string_view control, bool on) {
  if (auto c = ControlAs<ThemedCheckBox>(key(control))) c->SetValue(on);
}

bool PropEditorAdvanced::ControlChecked(std::string_view control, bool otherwise) {
  auto c = ControlAs<ThemedCheckBox>(key(control));
  return c ? c->Value() : otherwise;
}

void PropEditorAdvanced::SetControlText(std::string_view control, const std::string& given) {
  // A copy: the text may be a layer's own, which a change handler could rewrite meanwhile.
  const std::string text = given;
  ViewSetting setting(*this);
  auto c = ControlByName(key(control));
  if (auto l = std::dynamic_pointer_cast<fw::Label>(c)) l->SetText(text);
  else if (auto f = std::dynamic_pointer_cast<fw::TextField>(c)) f->SetText(text);
  else if (auto a = std::dynamic_pointer_cast<fw::TextArea>(c)) a->SetText(text);
  else if (auto b = std::dynamic_pointer_cast<ThemedButton>(c)) b->SetCaption(text);
  else if (auto k = std::dynamic_pointer_cast<ThemedCheckBox>(c)) k->SetCaption(text);
}

void PropEditorAdvanced::SetControlEnabled(std::string_view control, bool on) {
  auto c = ControlByName(key(control));
  // A themed control keeps its own flag, which draws it dimmed and refuses the press; its
  // canvas stays enabled. The canvas's flag would leave it drawn enabled but deaf.
  if (auto t = std::dynamic_pointer_cast<ThemedCanvas>(c)) t->SetEnabled(on);
  else if (c) c->SetEnabled(on);
}

void PropEditorAdvanced::SetControlVisible(std::string_view control, bool on) {
  if (auto c = ControlByName(key(control))) c->SetVisible(on);
}

void PropEditorAdvanced::PlaceControl(std::string_view control, int64_t left, int64_t top, int64_t width) {
  auto c = ControlByName(key(control));
  if (!c) return;
  c->SetBounds(left == kKeep ? c->Left() : left, top == kKeep ? c->Top() : top, width == kKeep ? c->Width() : width,
               c->Height());
}

void PropEditorAdvanced::SetLabelLook(std::string_view control, bool enabled) {
  Theme::SetLabelEnabledLook(ControlAs<fw::Label>(key(control)).get(), enabled);
}

void PropEditorAdvanced::SetListRows(std::string_view control, const std::vector<AnimListRow>& rows) {
  auto l = ControlAs<fw::ListBox>(key(control));
  if (!l) return;
  l->RemoveAllRows();
  for (const auto& r : rows) {
    l->AddRow(r.text);
    l->SetRowTagAt(l->LastIndex(), r.tag);
  }
}

void PropEditorAdvanced::SelectListRow(std::string_view control, int64_t row) {
  if (auto l = ControlAs<fw::ListBox>(key(control))) l->SetSelectedRowIndex(row);
}

void PropEditorAdvanced::AddPopupRow(std::string_view control, const std::string& text) {
  if (auto p = ControlAs<ThemedPopupMenu>(key(control))) p->AddRow(text);
}

void PropEditorAdvanced::SetPopupIndex(std::string_view control, int64_t index) {
  if (auto p = ControlAs<ThemedPopupMenu>(key(control))) p->SetListIndex(index);
}

// A control's repaint is asked for and drawn when the loop next paints; only the wait
// texts (RepaintWindowNow) let the loop run under a handler.
void PropEditorAdvanced::RepaintControl(std::string_view control, bool) {
  if (auto c = ControlByName(key(control))) c->Refresh(false);
}

int64_t PropEditorAdvanced::TimelineWidth() { return canvasTimeline()->Width(); }

void PropEditorAdvanced::SetWindowTitle(const std::string& title) { SetTitle(title); }

// The step switch places every control it moves itself, right after this; a bottom anchor
// acting on the new size (at once, and again if the window manager gives another) would
// move those controls a second time. So the anchors stop acting once a step is chosen.
void PropEditorAdvanced::SetWindowSize(int64_t width, int64_t height) {
  for (const auto& c : Controls())
    if (c->LockBottom() || c->LockRight()) c->SetLocks(c->LockLeft() || c->LockRight(), c->LockTop(), false, false);
  Resize(width, height);
}

// The wait texts must show while the work runs in the handler: the window is drawn, and
// the events waiting so far are handled once. Meanwhile the editor is busy: its controls'
// events and the playback ticks are dropped and a close is held off (Event_CancelClose),
// so nothing changes the frames under the work.
void PropEditorAdvanced::RepaintWindowNow() {
  if (IsClosed()) return;
  Hold hold(*this);
  Refresh();
  ++mBusy;
  fw::DoEvents(0);
  --mBusy;
  RunEnded();
}

void PropEditorAdvanced::RunEnded() {
  if (mBusy > 0 || trackingRun || !mQuitWhenIdle) return;
  // Out of the loop's pass, the quit reaches the windows once the run has returned.
  mQuitWhenIdle = false;
  fw::CallLater(0, [] {
    if (auto* app = fw::Application::Current()) app->Quit();
  });
}

void PropEditorAdvanced::RepaintWindowRect(int64_t left, int64_t top, int64_t width, int64_t height) {
  RefreshRect(left, top, width, height);
}

void PropEditorAdvanced::CloseWindow() { Close(); }

void PropEditorAdvanced::ShowMessage(const std::string& text) { fw::MessageBox(text); }

void PropEditorAdvanced::SystemBeep() { fw::Beep(); }

void PropEditorAdvanced::SetAnimTimer(int64_t periodMs, bool running) {
  if (periodMs != kKeep) mAnimTimer.SetPeriod(std::max<int64_t>(1, periodMs));
  const auto mode = running ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off;
  if (mAnimTimer.RunMode() != mode) mAnimTimer.SetRunMode(mode);
}

bool PropEditorAdvanced::IsContextualClick() { return fw::Mouse::IsContextualClick(); }

void PropEditorAdvanced::PumpEvents(int64_t ms) {
  Hold hold(*this);
  fw::DoEvents(ms);
}

std::optional<fw::Color> PropEditorAdvanced::ChooseColor(const std::string& prompt, fw::Color initial) {
  fw::Color c = initial;
  if (!fw::SelectColor(c, prompt)) return std::nullopt;
  return c;
}

// ---- the panes: each one's opener, empty until the pane windows install theirs
ColorAdjustChoice PropEditorAdvanced::RunColorAdjustPane(const std::shared_ptr<MyPicture>& preview) {
  Hold hold(*this);
  return PaneOpeners().ColorAdjust ? PaneOpeners().ColorAdjust(*this, preview) : ColorAdjustChoice {};
}

BgRemoveChoice PropEditorAdvanced::RunBgRemovePane(const std::shared_ptr<MyPicture>& preview) {
  Hold hold(*this);
  return PaneOpeners().BgRemove ? PaneOpeners().BgRemove(*this, preview) : BgRemoveChoice {};
}

ShapeCropChoice PropEditorAdvanced::RunShapeCropPane(const std::shared_ptr<MyPicture>& preview) {
  Hold hold(*this);
  return PaneOpeners().ShapeCrop ? PaneOpeners().ShapeCrop(*this, preview) : ShapeCropChoice {};
}

std::shared_ptr<MyPicture> PropEditorAdvanced::BakeChromaKey(const std::shared_ptr<MyPicture>& picture, int64_t r,
                                                             int64_t g, int64_t b, int64_t tolerance, int64_t feather) {
  return PaneOpeners().ChromaKey ? PaneOpeners().ChromaKey(picture, r, g, b, tolerance, feather) : picture;
}

std::shared_ptr<MyPicture> PropEditorAdvanced::ApplyShapeMask(const std::shared_ptr<MyPicture>& picture,
                                                              int64_t shapeType, int64_t x1, int64_t y1, int64_t x2,
                                                              int64_t y2, float rotation) {
  return PaneOpeners().ShapeMask ? PaneOpeners().ShapeMask(picture, shapeType, x1, y1, x2, y2, rotation) : picture;
}

// The paint pane's modal show may return into an editor closed meanwhile (quitting closes
// every window): the editor is held for the call, and paint mode leaves nothing to redraw
// once windowClosed is set.
void PropEditorAdvanced::ShowPaintPaneModal() {
  Hold hold(*this);
  if (PaneOpeners().ShowPaint && !IsClosed()) PaneOpeners().ShowPaint(*this);
}

void PropEditorAdvanced::HidePaintPane() {
  if (PaneOpeners().HidePaint) PaneOpeners().HidePaint(*this);
}

bool PropEditorAdvanced::PaintPaneOpen() { return PaneOpeners().PaintOpen && PaneOpeners().PaintOpen(); }

bool PropEditorAdvanced::PaintPaneAllFrames() { return PaneOpeners().PaintAllFrames && PaneOpeners().PaintAllFrames(); }

void PropEditorAdvanced::RefreshPaintPane() {
  if (PaneOpeners().RefreshPaint) PaneOpeners().RefreshPaint(*this);
}

bool PropEditorAdvanced::EditPanelOpen() { return PaneOpeners().EditPanelOpen && PaneOpeners().EditPanelOpen(); }

void PropEditorAdvanced::RefreshEditPanelCanvas() {
  if (PaneOpeners().RefreshEditPanel) PaneOpeners().RefreshEditPanel(*this);
}
