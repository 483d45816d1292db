/*
 * Shows a floating palette that sets the own user's face and face colour and picks the picture set
 * the faces are drawn from. Clicks and drags look up the current room and its own user afresh,
 * send the choice to the room, then change the user's record. The set popup works through
 * Pref::smilefile instead: a change there is stored, the pictures are reloaded, and the buttons
 * and room are redrawn. Event_Open fills the icons and popup before it starts listening for
 * preference changes, and Event_Close stops listening first.
 */
#include "windows/small/smileys.h"

#include <cmath>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutTable.h"
#include "props/PropBagStore.h"
#include "props/PropSmileys.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedPopupMenu.h"

namespace {
// A static inside a function, made at first use. It owns the window, so a closed one stays in
// memory until Instance puts a new one in its place.
std::shared_ptr<smileys>& slot() {
  static std::shared_ptr<smileys> instance;
  return instance;
}
constexpr int64_t kFaces = 13;

// The controls in creation order, the faces last (face 8 after 12); the popup lies over
// the group box in window coordinates.
std::vector<fw::ControlSpec> controlRows() {
  const std::vector<std::pair<std::string, std::string>> noFocus {{"TabStop", "false"}};
  std::vector<fw::ControlSpec> rows {
      {.name = "Canvas1", .kind = "Canvas", .left = 58, .top = 154, .width = 138, .height = 48, .settings = noFocus},
      {.name = "GroupBox1", .kind = "GroupBox", .left = 10, .top = 214, .width = 184, .height = 55},
      {.name = "PopupMenu1", .kind = "ThemedPopupMenu", .left = 21, .top = 236, .width = 160, .height = 20},
      {.name = "lblSmileySetCaption", .kind = "Label", .left = 19, .top = 213, .width = 110, .height = 16,
       .settings = {{"Text", Strings::smileyset()}}},
      {.name = "lblKeysHint", .kind = "Label", .left = 10, .top = 274, .width = 184, .height = 34,
       .settings = {{"TextSize", "11"}, {"Multiline", "true"}, {"Text", Strings::smileys_keys_hint()}}},
  };
  // Four faces to a row in steps of 50: face 5 lands at left 52, top 52. Face 12 stands alone in
  // the fourth row, and the colour grid takes the space to its right. The buttons share one name
  // and are told apart by index.
  for (int64_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 8})
    rows.push_back({.name = "BevelButton1", .kind = "ThemedBevelButton", .left = 2 + 50 * (i % 4),
                    .top = 2 + 50 * (i / 4), .width = 50, .height = 50, .index = i, .settings = noFocus});
  return rows;
}
}  // namespace

// A closed window is not shown again; a fresh one replaces it, so its popup and icons are built
// anew.
std::shared_ptr<smileys> smileys::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<smileys>();
    s->Show();
  }
  return s;
}

std::shared_ptr<smileys> smileys::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

smileys::smileys() : fw::Window(Kind::Floating, Placement::ParentScreen, 204, 314) {
  SetTitle(Strings::smileyfaces());
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(false);
  SetTitleBarBoxes(true, true, false);
  // Must come before Apply, since the rows name themed kinds that have to be known by the time the
  // controls are made. The ControlAs lookups below in turn need Apply to have run.
  InstallThemedControlKinds();
  fw::LayoutTable::Apply(*this, controlRows());

  Canvas1 = ControlAs<fw::Canvas>("Canvas1");
  Canvas1->OnOpen = [this](fw::Control&) { Canvas1_Open(); };
  // A press takes the drag that follows; every drag report picks the cell under it.
  Canvas1->OnMouseDown = [](fw::Canvas&, int64_t, int64_t) { return true; };
  Canvas1->OnMouseDrag = [this](fw::Canvas&, int64_t x, int64_t y) { selectfacecolor(x, y); };
  GroupBox1 = ControlAs<fw::GroupBox>("GroupBox1");
  PopupMenu1 = ControlAs<ThemedPopupMenu>("PopupMenu1");
  PopupMenu1->OnChange = [this](ThemedPopupMenu&) { PopupMenu1_Change(); };
  lblSmileySetCaption = ControlAs<fw::Label>("lblSmileySetCaption");
  lblKeysHint = ControlAs<fw::Label>("lblKeysHint");
  for (int64_t i = 0; i < kFaces; ++i) BevelButton1(i)->OnAction = [this, i](ThemedBevelButton&) { selectsmiley(i); };
}

std::shared_ptr<ThemedBevelButton> smileys::BevelButton1(int64_t index) const {
  return ControlAs<ThemedBevelButton>("BevelButton1", index);
}

// Gives a borrowed pointer, or null when the main window is closed or has no current room. Use it
// at once and do not store it: the main window owns the room and may drop it.
TheRoom* smileys::room() {
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  return m ? m->currentroom.get() : nullptr;
}

UserInfo* smileys::ownUser() {
  TheRoom* r = room();
  return r ? r->currentUser.get() : nullptr;
}

int64_t smileys::CellAt(int64_t width, int64_t height, int64_t x, int64_t y) {
  // Both divisions round up. For the 138 by 48 canvas this gives cells 23 high and 17 wide, so the
  // point (20, 30) lies in column 1 of row 1, which is cell 9. The one-pixel border belongs to no
  // cell.
  const int64_t e = (height - 2 + 1) / 2, f = (width - 2 + 7) / 8;
  // A step of 0 would keep the loops below from ending.
  if (e <= 0 || f <= 0) return -1;
  int64_t i = 0;
  for (int64_t y0 = 1; y0 <= height - 2; y0 += e)
    for (int64_t x0 = 1; x0 <= width - 2; x0 += f, ++i)
      if (x0 <= x && x < x0 + f && y0 <= y && y < y0 + e) return i;
  return -1;
}

uint32_t smileys::CellColour(int64_t n) {
  // Hue steps of 1/16 of the circle at full saturation and value.
  const double h = std::fmod(0.0625 * double(n), 1.0) * 6.0;
  const int sector = int(h);
  const double t = h - sector;
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = 1, g = t; break;
    case 1: r = 1 - t, g = 1; break;
    case 2: g = 1, b = t; break;
    case 3: g = 1 - t, b = 1; break;
    case 4: r = t, b = 1; break;
    default: r = 1, b = 1 - t; break;
  }
  auto c = [](double v) { return uint32_t(std::lround(v * 255)); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

std::vector<std::string> smileys::ListSets() {
  std::vector<std::string> out;
  const fw::FolderItem& res = Globals::App.ResourceFiles;
  // Without a resource folder the first three places are empty items, which the loop passes over,
  // leaving the user's support folder.
  const fw::FolderItem places[] = {
      res ? res.Parent() : fw::FolderItem(), res, res ? res.Child("Resources") : fw::FolderItem(),
      Globals::App.UserSupport};
  // The first "Smiley Sets" that exists holds the sets; the others are not looked at.
  fw::FolderItem folder;
  for (const fw::FolderItem& place : places)
    if (auto sets = place ? place.Child("Smiley Sets") : fw::FolderItem(); sets && sets.Exists() && sets.IsFolder()) {
      folder = sets;
      break;
    }
  if (!folder) return out;
  for (const fw::FolderItem& item : folder.Children()) {
    const std::string name = item.Name();
    // The length test comes first because a shorter name would make the start of substr wrap round
    // to a huge number, and substr would throw.
    if (item.Visible() && name.size() >= 4 && fw::String::Equals(name.substr(name.size() - 4), ".png"))
      out.push_back(name);
  }
  return out;
}

std::shared_ptr<fw::Picture> smileys::GreyCopy(const fw::Picture& picture) {
  auto copy = picture.Copy();
  if (!copy) return nullptr;
  uint32_t* px = copy->PixelsForWriting();
  const int64_t n = copy->Width() * copy->Height();
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t p = px[i];
    // The weights add up to 256, so the shift by 8 brings the sum back to 0 to 255: white stays
    // 255 and pure red becomes 76. Alpha is carried over below, so transparent parts stay
    // transparent.
    const uint32_t y = (((p >> 16) & 255) * 77 + ((p >> 8) & 255) * 150 + (p & 255) * 29) >> 8;
    px[i] = (p & 0xFF000000u) | y << 16 | y << 8 | y;
  }
  return copy;
}

void smileys::Canvas1_Open() {
  const int64_t w = Canvas1->Width(), h = Canvas1->Height();
  auto pic = fw::Picture::New(w, h, 32);
  auto g = pic->Graphics();
  // The same cell sizes and loops as in CellAt. Change them together, or a click will pick another
  // colour than the one painted under it.
  const int64_t e = (h - 2 + 1) / 2, f = (w - 2 + 7) / 8;
  int64_t n = 0;
  for (int64_t y = 1; y <= h - 2; y += e)
    for (int64_t x = 1; x <= w - 2; x += f, ++n) {
      g->SetForeColor(fw::Color::FromInteger(CellColour(n) & 0xFFFFFF));
      g->FillRect(double(x), double(y), double(f), double(e));
    }
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  g->SetPenSize(1);
  // Drawn after the cells, so that a last cell rounded up beyond the edge cannot cover the frame.
  g->DrawRect(0, 0, double(w - 1), double(h - 1));
  Canvas1->SetBackdrop(pic);
}

void smileys::selectfacecolor(int64_t x, int64_t y) {
  UserInfo* me = ownUser();
  if (!me) return;
  const int64_t i = CellAt(Canvas1->Width(), Canvas1->Height(), x, y);
  // Drag reports keep coming while the mouse stays within one cell; comparing with the present
  // colour stops them from being sent again.
  if (i < 0 || i == me->facecolor) return;
  room()->sendFaceColor(i);
  me->changeColor(i);
  // Comes after changeColor because the icons are drawn in the colour held by the user's record.
  loadicons();
}

// The buttons show the faces in the user's colour, which a new face does not alter, so no icons
// are reloaded here.
void smileys::selectsmiley(int64_t face) {
  UserInfo* me = ownUser();
  if (!me || face == me->face) return;
  room()->sendFace(face);
  me->changeFace(face);
}

void smileys::loadicons() {
  UserInfo* me = ownUser();
  const uint8_t colour = me ? me->facecolor : 0;
  for (int64_t i = 0; i < kFaces; ++i) {
    auto face = PropM::GetSmiley(uint8_t(i), colour);
    auto pic = face ? face->RBPicture(true) : nullptr;
    // Only the copy is turned grey. Changing the cached picture would also grey that face wherever
    // else it is drawn.
    if (pic && !me) pic = GreyCopy(*pic);
    if (auto b = BevelButton1(i)) b->SetIcon(pic);
  }
}

int64_t smileys::rowOfChosenSet() const {
  for (int64_t r = 0; r < PopupMenu1->RowCount(); ++r)
    if (fw::String::Equals(PopupMenu1->RowValueAt(r), Pref::smilefile)) return r;
  return -1;
}

void smileys::PopupMenu1_Open() {
  PopupMenu1->DeleteAllRows();
  for (const auto& name : ListSets()) PopupMenu1->AddRow(name);
  const int64_t chosen = rowOfChosenSet();
  // If the stored set is not in the list, the first row is shown but the preference keeps its
  // value; with no rows nothing is chosen.
  PopupMenu1->SetListIndex(chosen >= 0 ? chosen : PopupMenu1->RowCount() > 0 ? 0 : -1);
  // Set last: a change reported while the rows are being filled is ignored by PopupMenu1_Change
  // and cannot overwrite the stored set.
  open = true;
}

void smileys::ShowChosenSet() {
  if (!open || fw::String::Equals(PopupMenu1->Text(), Pref::smilefile)) return;
  // A change report caused by this line ends in PopupMenu1_Change, which finds the text equal to
  // the stored set and returns, so the two do not call each other in circles.
  if (const int64_t chosen = rowOfChosenSet(); chosen >= 0) PopupMenu1->SetListIndex(chosen);
}

void smileys::PopupMenu1_Change() {
  if (!open || PopupMenu1->ListIndex() < 0 || fw::String::Equals(PopupMenu1->Text(), Pref::smilefile)) return;
  // Stored before TakeChosenSet, which gets no argument and goes by the preference.
  Pref::smilefile = PopupMenu1->Text();
  TakeChosenSet();
}

// Static, so the set can be taken with no window open. The pictures are reloaded first and the
// buttons and room drawn after, or they would show the old set.
void smileys::TakeChosenSet() {
  Pref::Cachesmileys(true);
  PropM::reloadallprops();
  if (auto w = IfOpen()) w->loadicons();
  if (TheRoom* r = room()) r->PAINTROOM();
}

void smileys::Event_Open() {
  loadicons();
  PopupMenu1_Open();
  // A reset or another window may choose another set while this one is open.
  watch_ = PrefWatch::Listen([this] { ShowChosenSet(); });
  MenuState::SetChecked("WindowSmiley", true);
  // shared_from_this needs a window held by a shared pointer, as Instance makes it.
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::smileywinXY);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  fw::Window::Event_Open();
}

void smileys::Event_Close() {
  // The listener holds a bare pointer to this window, so it is dropped before the rest of the
  // closing.
  watch_.reset();
  MenuState::SetChecked("WindowSmiley", false);
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::smileywinXY);
  fw::Window::Event_Close();
}

bool smileys::Event_KeyDown(const std::string& key) {
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  // Keys go on to the main window; without one the key is reported as not handled.
  return m && m->KeyDown(key, true);
}
