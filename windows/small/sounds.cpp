/*
 * Lists the sound files on disk, plays a chosen one through the room and keeps a volume slider in
 * step with the sound menu. Playing means sending a talk line made of ")" and the file name, so
 * the name must be one the room can read back. The volume step lives in SoundMenu, not here: the
 * slider writes it there, and a preference listener brings outside changes back, with following_
 * keeping the two directions apart. Event_Open fills the list and sets the slider before
 * connecting either direction.
 */
#include "windows/small/sounds.h"

#include <algorithm>
#include <cctype>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/menus/SoundMenu.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListMeasure.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Slider.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"

namespace {
// Owns the window from its creation until Instance replaces it, so a closed one may still be held
// here; both callers therefore test IsClosed as well as null.
std::shared_ptr<sounds>& slot() {
  static std::shared_ptr<sounds> instance;
  return instance;
}
// Returns a shared pointer, so the caller keeps the main window alive while using it.
std::shared_ptr<Main> mainWindow() { return Globals::MainClosed ? nullptr : MainIfOpen(); }

}  // namespace

std::shared_ptr<sounds> sounds::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<sounds>();
    s->Show();
  }
  return s;
}

std::shared_ptr<sounds> sounds::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

sounds::sounds() : fw::Window(Kind::Floating, Placement::ParentScreen, 272, 343) {
  SetTitle(Strings::sounds());
  SetMinimumSize(272, 64);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);

  BevelButton1 = std::make_shared<ThemedBevelButton>();
  BevelButton1->SetCaption(Strings::play());
  BevelButton1->SetBounds(10, 305, 60, 22);
  BevelButton1->SetLocks(true, false, false, true);
  BevelButton1->SetTabStop(false);
  BevelButton1->OnAction = [this](ThemedBevelButton&) { BevelButton1_Action(); };
  AddControl(BevelButton1, "BevelButton1");

  ListBox1 = std::make_shared<SuperListBox>();
  // The list starts 2 left of and 1 above the window's corner, which puts its outer edge out of
  // sight. Its right side, at 272, meets the window's own width.
  ListBox1->SetBounds(-2, -1, 274, 294);
  ListBox1->SetLocks(true, true, true, true);
  ListBox1->SetColumnCount(1);
  ListBox1->SetHasHeading(false);
  ListBox1->SetScrollBarWhenNeeded(true);
  ListBox1->OnDoubleClick = [this](fw::ListBox&) { ListBox1_DoubleClick(); };
  ListBox1->OnCellBackgroundPaint = [](fw::ListBox& list, fw::Graphics& g, int64_t row, int64_t) {
    // The row count is checked too, so that blank space below the last row is not painted as
    // chosen.
    const bool lit = row == list.ListIndex() && row < list.RowCount();
    g.SetForeColor(Theme::GetColor(lit ? "accent" : "bg_panel"));
    g.FillRect(0, 0, g.Width(), g.Height());
    // True tells the list that the background is done; the text handler below sets just the colour
    // and returns false, leaving the drawing to the list.
    return true;
  };
  ListBox1->OnCellTextPaint = [](fw::ListBox& list, fw::Graphics& g, int64_t row, int64_t, int64_t, int64_t) {
    const bool lit = row == list.ListIndex() && row < list.RowCount();
    g.SetForeColor(Theme::GetColor(lit ? "bg_window" : "text_primary"));
    return false;
  };
  AddControl(ListBox1, "ListBox1");

  BevelButton2 = std::make_shared<ThemedBevelButton>();
  BevelButton2->SetCaption(Strings::stop());
  BevelButton2->SetBounds(82, 305, 60, 22);
  BevelButton2->SetLocks(true, false, false, true);
  BevelButton2->SetTabStop(false);
  BevelButton2->OnAction = [this](ThemedBevelButton&) { BevelButton2_Action(); };
  AddControl(BevelButton2, "BevelButton2");

  Slider1 = std::make_shared<fw::Slider>();
  Slider1->SetBounds(160, 319, 105, 18);
  Slider1->SetLocks(false, false, true, true);
  Slider1->SetMinimum(0);
  // Eleven positions, 0 to 10, each worth ten percent in VolumeText.
  Slider1->SetMaximum(10);
  Slider1->SetLineStep(1);
  Slider1->SetPageStep(2);
  Slider1->SetLiveScroll(true);
  AddControl(Slider1, "Slider1");

  volumelabel = std::make_shared<fw::Label>();
  volumelabel->SetBounds(160, 302, 105, 12);
  volumelabel->SetLocks(false, false, true, true);
  volumelabel->SetTextSize(11);
  volumelabel->SetText(Strings::volume());
  AddControl(volumelabel, "volumelabel");
}

// The server's own folder comes before the shared one, and the list keeps that order. For
// serverMedia "abc" the result is Media/abc/Sounds, then Media/Sounds. The folders need not exist,
// as ListSoundFiles passes over those that do not.
std::vector<fw::FolderItem> sounds::SoundFolders(const fw::FolderItem& data, const std::string& serverMedia) {
  std::vector<fw::FolderItem> out;
  if (!data) return out;
  if (!serverMedia.empty()) out.push_back(data.Child("Media").Child(serverMedia).Child("Sounds"));
  out.push_back(data.Child("Media").Child("Sounds"));
  return out;
}

// Adds the names folder by folder without comparing them, so a name present in two folders is
// listed twice.
std::vector<std::string> sounds::ListSoundFiles(const std::vector<fw::FolderItem>& folders) {
  std::vector<std::string> out;
  for (const fw::FolderItem& folder : folders) {
    if (!folder || !folder.Exists()) continue;
    for (const fw::FolderItem& item : folder.Children()) {
      const std::string name = item.Name();
      // The test for an empty name must stand before the look at its first character. Names
      // starting with a dot are left out as hidden files.
      if (!item.Visible() || name.empty() || name[0] == '.') continue;
      if (name.size() >= 4 && fw::String::Equals(name.substr(name.size() - 4), ".tmp")) continue;
      out.push_back(name);
    }
  }
  return out;
}

bool sounds::PlayableByName(const std::string& name) {
  if (name.empty()) return false;
  // Read as unsigned char because std::isalnum is undefined for negative values, which bytes above
  // 127 can be in a plain char. "door-bell_2.wav" passes; "my song.mp3" fails at the space.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// Step 7 gives "Volume 70%".
std::string sounds::VolumeText(int64_t step) { return "Volume " + std::to_string(step * 10) + "%"; }

void sounds::listsounds() {
  ListBox1->RemoveAllRows();
  auto m = mainWindow();
  // With no current room the media name is empty, and SoundFolders then returns the shared folder
  // alone.
  const std::string media = m && m->currentroom ? m->currentroom->serverMedia : std::string();
  for (const auto& name : ListSoundFiles(SoundFolders(Globals::App.UserSupport, media))) ListBox1->AddRow(name);
}

void sounds::play(const std::string& name) {
  auto m = mainWindow();
  // The room is checked here before CurrentController is asked for a reference, which has no way
  // to say that there is none.
  if (!m || !m->currentroom || name.empty()) return;
  TheRoom& room = m->CurrentController();
  // The room plays the run of name characters after the ")": any other name would play
  // another sound, or none, everywhere.
  if (!PlayableByName(name)) {
    room.logmsg(Strings::Fill(Strings::sound_not_by_name_fmt(), {name}), fw::Color::RGB(0, 0, 0xCC));
    return;
  }
  // Goes out as ordinary talk from the own user: choosing "bell.wav" sends ")bell.wav". The sound
  // is not started directly here.
  room.sendTalk(room.currentUserId, ")" + name);
}

// Plays the first selected row that has a name and stops there, so one press sends at most one
// sound.
void sounds::BevelButton1_Action() {
  for (int64_t r = 0; r < ListBox1->RowCount(); ++r)
    if (ListBox1->Selected(r) && !ListBox1->CellValueAt(r, 0).empty()) {
      play(ListBox1->CellValueAt(r, 0));
      return;
    }
}

void sounds::ListBox1_DoubleClick() {
  const int64_t r = ListBox1->ListIndex();
  // The index is -1 when no row is chosen, as after a double click on an empty list.
  if (r >= 0) play(ListBox1->CellValueAt(r, 0));
}

void sounds::BevelButton2_Action() {
  auto& s = ChatBarServices::Current();
  // Both services are optional callbacks, and calling an empty std::function would throw. Sound
  // and MIDI are stopped separately, so either may be absent.
  if (s.StopSound) s.StopSound();
  if (s.StopMidi) s.StopMidi();
}

void sounds::Slider1_ValueChanged() {
  // Set while ShowVolumeStep moves the slider. That step came from the menu and must not be
  // written back to it.
  if (following_) return;
  const int64_t step = Slider1->Value();
  SoundMenu::SetStep(step);
  volumelabel->SetText(VolumeText(step));
}

void sounds::Event_Open() {
  listsounds();
  // The step as the menu has it; the label follows a change from the slider's 0, so at a
  // stored 0 it keeps its "Volume %" until the slider moves.
  Slider1->SetValue(SoundMenu::Step());
  if (Slider1->Value() != 0) volumelabel->SetText(VolumeText(Slider1->Value()));
  // Connected after SetValue above, so that showing the stored step does not count as the user
  // changing it.
  Slider1->OnValueChanged = [this](fw::RangeControl&) { Slider1_ValueChanged(); };
  // The volume menu, mute or a reset may change the step while the window is open.
  watch_ = PrefWatch::Listen([this] { ShowVolumeStep(); });
  MenuState::SetChecked("OptionsSoundsWindow", true);
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::soundsXY);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens with the colours it has.
  }
  volumelabel->SetTextColor(Theme::GetColor("text_primary"));
  Theme::AttachScrollSkin(ListBox1.get(), true, false);
  // At its shortest the list, which follows the bottom edge, still shows a whole row below
  // the window's top edge (it starts above it) and has the room its scroll bar needs.
  const int64_t listMargin = Height() - (ListBox1->Top() + ListBox1->Height());
  SetMinimumSize(272, std::max<int64_t>(0, ListBox1->Top()) + fw::ListOneRowHeight(*ListBox1) + listMargin);
  fw::Window::Event_Open();
}

// Brings the slider to the step the menu holds. When the slider itself made the change, the values
// already agree and the call ends at once, so the notice does not go round in a loop.
void sounds::ShowVolumeStep() {
  const int64_t step = SoundMenu::Step();
  if (Slider1->Value() == step) return;
  following_ = true;
  Slider1->SetValue(step);
  following_ = false;
  // Set here because Slider1_ValueChanged, which would otherwise write the label, returns early
  // while following_ is true.
  volumelabel->SetText(VolumeText(step));
}

void sounds::Event_Close() {
  // Dropped first, since the listener holds a bare pointer to this window and would otherwise
  // still call into it.
  watch_.reset();
  MenuState::SetChecked("OptionsSoundsWindow", false);
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::soundsXY);
  fw::Window::Event_Close();
}

bool sounds::Event_KeyDown(const std::string& key) {
  auto m = mainWindow();
  // Lets the main window's keys work while this window has the focus; with no main window the key
  // counts as not handled.
  return m && m->KeyDown(key, true);
}
