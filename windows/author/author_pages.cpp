// Page switching: each page's size limits, menu bar and saved place; the buttons that
// lead to the pictures and script pages; the lock canvas of the room page.
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/menus/WindowMenuBars.h"
#include "platform/draw/Graphics.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/PagePanel.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperTextArea.h"
#include "windows/author/author.h"

namespace {
std::shared_ptr<Pref::FrameworkWindow> placed(fw::Window& w) {
  return std::make_shared<Pref::FrameworkWindow>(w.shared_from_this());
}
}  // namespace

void author::ResizeTo(int64_t w, int64_t h) {
  Resize(w, h);
  sizeAskedW = w;
  sizeAskedH = h;
}

void author::SetPageGeometry(int64_t minW, int64_t minH, int64_t maxW, int64_t maxH, int64_t w, int64_t h) {
  SetMinimumSize(minW, minH);
  SetMaximumSize(maxW, maxH);
  if (w > 0 && h > 0) ResizeTo(w, h);
}

void author::PagePanel1_Change() {
  const int64_t page = PagePanel1() ? PagePanel1()->Value() : 0;
  if (page == 0 || page == 1) {
    SetMenuBar(nullptr);
    const int64_t w = page == 0 ? 300 : 335;
    const int64_t h = page == 0 ? 413 : RoomPageHeight();
    // A fixed width; the height may only grow.
    SetPageGeometry(w, h, w, h, w, h);
    SetMaximumSize(w, 32000);
    ResizeTo(w, h);
  } else if (page == 2) {
    SetMenuBar(nullptr);
    SetPageGeometry(460, 300, 32000, 32000, 520, 420);
  } else if (page == 3) {
    // The form's place is kept only from a form the user has seen: a window opened straight
    // onto the script page has no form size of its own yet.
    if (!fw::Window::IsClosed() && Visible()) Pref::savewindowposition(*placed(*this), Pref::authorWindow);
    SetMenuBar(WindowMenuBars::AuthorMenu());
    SetPageGeometry(350, 64, 32000, 32000, 0, 0);
    // Place and size in one step: a width set after the height would take the old height.
    scriptPageSizeRestored = false;
    if (auto p = Pref::PlacementFor(Pref::authorScriptEditor, Pref::CurrentScreens(), MaximumWidth(), MaximumHeight())) {
      Move(p->left, p->top);
      if (p->width && p->height) ResizeTo(*p->width, *p->height);
      scriptPageSizeRestored = p->width && p->height;
    }
    return;
  }
  Pref::loadwindowposition(*placed(*this), Pref::authorWindow);
  // The restored size is read back at once: no size of an earlier page is still due.
  sizeAskedW = sizeAskedH = 0;
  LinuxEnsureMinHeight();
  if (page == 2) {
    if (W() < MinimumWidth() || H() < MinimumHeight())
      ResizeTo(std::max(W(), MinimumWidth()), std::max(H(), MinimumHeight()));
    LayoutPicPage();
  }
}

// OK stands in the middle and Cancel at the right on both pages.
void author::PagePanel1_Open() {
  if (auto a = PushButton1(), b = PushButton3(); a && b) Globals::flipcancelbuttonwithokbutton(*a, *b);
  if (auto a = PushButton4(), b = PushButton6(); a && b) Globals::flipcancelbuttonwithokbutton(*a, *b);
}

void author::BevelButton1_Action() {
  PagePanel1()->SetValue(2);
  Refresh();
}

void author::BevelButton2_Action() {
  PagePanel1()->SetValue(3);
  EditField1()->SetFocus();
  Refresh();
}

// Read at every paint, so a picture replaced on disk shows at once.
void author::Canvas1_Paint(fw::Graphics& g) {
  const fw::FolderItem file = Globals::App.ResourceFiles.Child(lock ? "locked.png" : "lockable.png");
  try {
    if (auto pic = fw::Picture::Open(file.NativePath())) g.DrawPicture(*pic, 0, 0);
  } catch (const fw::RuntimeException&) {
    // A missing or damaged icon leaves the canvas empty.
  }
}

bool author::Canvas1_MouseDown() {
  RoomKeyHooks::Current().Show(*this, lock, true);
  return false;
}
