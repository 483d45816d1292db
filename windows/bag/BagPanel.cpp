// Choosing and driving the bag window: show, toggle, switch, close, the editor lock, the
// refresh and colour the store and preferences pass on, and the upload progress.
#include "windows/bag/BagPanel.h"

#include "core/Pref.h"
#include "core/ProgressGuard.h"
#include "mainwindow/MainAccessor.h"
#include "platform/gui/Application.h"
#include "platform/gui/Control.h"
#include "platform/gui/Window.h"
#include "props/BagImport.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"

namespace BagPanel {

namespace {

constexpr const char* kBagItem = "OptionsPropWindow";
constexpr const char* kClassicItem = "OptionsClassicPropBag";

// Only these stay shown on the classic window while an editor holds the bag.
bool keptWhileLocked(const std::string& name) {
  return name == "BevelButton1" || name == "ScrollBar1" || name == "Canvas1" || name == "Listbox1";
}

fw::Window* findOpen(bool classic) {
  auto& app = fw::App();
  for (int64_t i = app.WindowCount() - 1; i >= 0; --i) {
    auto w = app.WindowAt(i);
    if (auto* view = dynamic_cast<BagView*>(w.get()); view && view->IsClassicBag() == classic) return w.get();
  }
  return nullptr;
}

// The mark is on while a bag is open; a bag that is not on the screen (kept hidden, taken off
// it, or none at all for a mark left on) is shown by the toggle rather than closed, or the
// user's choice would seem to do nothing.
bool bagOnScreen() {
  for (fw::Window* w : {findOpen(false), findOpen(true)})
    if (w && w->OnScreen()) return true;
  return false;
}

void forBoth(const std::function<void(BagView&)>& fn) {
  if (auto* v = ViewOf(NewWindow())) fn(*v);
  if (auto* v = ViewOf(ClassicWindow())) fn(*v);
}

}  // namespace

Makers& WindowMakers() {
  static Makers makers;
  return makers;
}

EditorOpeners& Editors() {
  static EditorOpeners editors;
  return editors;
}

bool IsNew() { return !Pref::classicPropBag; }
fw::Window* NewWindow() { return findOpen(false); }
fw::Window* ClassicWindow() { return findOpen(true); }
BagView* ViewOf(fw::Window* window) { return dynamic_cast<BagView*>(window); }

void ShowBag() {
  if (IsNew()) {
    if (auto* w = NewWindow()) {
      w->Show();
      return;
    }
    if (auto& make = WindowMakers().NewDefault)
      if (auto w = make()) w->Show();  // it locks itself when it opens under an editor
    return;
  }
  if (auto& instance = WindowMakers().ClassicInstance)
    if (auto w = instance()) w->Show();
  if (PropM::propEditorOpen) ClassicLock(ClassicWindow(), true);
}

void Toggle() {
  if (Pref::MenuChecked(kBagItem) && bagOnScreen()) {
    CloseBag();
    return;
  }
  if (auto m = Main()) m->Show();
  ShowBag();
}

void ToolbarToggle() {
  if (PropM::PropEditorInUse()) return;
  if (Pref::MenuChecked(kBagItem) && bagOnScreen()) {
    CloseBag();
    return;
  }
  // The toolbar never opens the bag on the Trash. A window still open (minimized, or off
  // the screen) is moved off it too: showing it again chooses no row of its own.
  if (PropM::CurrentCatagoryIndex == 0) {
    PropM::CurrentCatagoryIndex = 1;
    if (auto* v = ViewOf(IsNew() ? NewWindow() : ClassicWindow())) v->SelectCategory(1);
  }
  ShowBag();
}

void SwitchClassic() {
  const bool shown = Pref::MenuChecked(kBagItem);
  CloseBag();
  Pref::classicPropBag = !Pref::classicPropBag;
  Pref::SetMenuChecked(kClassicItem, Pref::classicPropBag);
  if (shown) ShowBag();
}

void CloseBag() {
  // An import reads and writes the category the window shows; the window stays meanwhile.
  if (PropM::ImportRunning()) return;
  bool closed = false;
  if (auto* w = NewWindow()) closed = w->Close() || closed;
  if (auto* w = ClassicWindow()) closed = w->Close() || closed;
  if (!closed) Pref::SetMenuChecked(kBagItem, false);
}

void ClassicLock(fw::Window* window, bool lock) {
  if (!window) return;
  const auto& controls = window->Controls();
  for (size_t i = controls.size(); i-- > 0;) {
    const auto& c = controls[i];
    if (!c) continue;
    if (lock && !keptWhileLocked(c->Name())) c->SetVisible(false);
    if (!lock && c->Name() != "ProgressBar1") c->SetVisible(true);
  }
  for (const auto& c : controls)
    if (c && c->Name() == "Listbox1") c->SetEnabled(!lock);
}

void EditorOpened() {
  PropM::propEditorOpen = true;
  if (auto* v = ViewOf(NewWindow())) v->SetEditorLock(true);
  if (auto* v = ViewOf(ClassicWindow())) v->SetEditorLock(true);
}

void EditorClosed() {
  if (auto* v = ViewOf(ClassicWindow()); v && Pref::MenuChecked(kBagItem)) v->SetEditorLock(false);
  PropM::propEditorOpen = false;
  if (auto* v = ViewOf(NewWindow())) v->SetEditorLock(false);
}

void RefreshBag(bool dropSelection) {
  forBoth([&](BagView& v) { v.RefreshBag(dropSelection); });
}

void SetBackColor(fw::Color colour) {
  forBoth([&](BagView& v) { v.SetBackColor(colour); });
}

void ThumbsRebuilt() {
  if (auto* v = ViewOf(NewWindow())) v->ForgetThumbs();
}

// The upload calls reach the default window first, then the classic one while it shows.
namespace {
void upload(const std::function<void(BagView&)>& fn) {
  if (auto* v = ViewOf(NewWindow())) fn(*v);
  if (auto* w = ClassicWindow(); w && w->Visible())
    if (auto* v = ViewOf(w)) fn(*v);
}
}  // namespace

void UploadStart() {
  upload([](BagView& v) { v.UploadStart(); });
}
void UploadValue(int64_t value, bool show) {
  upload([&](BagView& v) { v.UploadValue(value, show); });
}
void UploadDoneSoon() {
  upload([](BagView& v) { v.UploadDoneSoon(); });
}
void UploadHide() {
  upload([](BagView& v) { v.UploadHide(); });
}

void KeepAboveBag(fw::Window*) {}
void ReleaseFromBag(fw::Window*) {}

}  // namespace BagPanel
