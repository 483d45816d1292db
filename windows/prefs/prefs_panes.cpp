// Handlers of the panes' simpler controls: the set-to-current buttons, the fixed rows of
// the style and backup popups, the prop creation choice, the name-tag colour choice, the
// restore button and the theme swatches.
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Controls.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "windows/prefs/prefs.h"
#include "windows/small/RestoreBackupDialog.h"

namespace {
// "address:port" of the shown tab's connection, empty without one.
std::string currentServer(std::shared_ptr<TheRoom>& room) {
  auto main = MainIfOpen();
  room = main ? main->currentroom : nullptr;
  return room ? room->Kaddy + ":" + std::to_string(room->Kport) : std::string();
}
}  // namespace

void prefs::PushButton2_Action() {
  std::shared_ptr<TheRoom> room;
  const std::string server = currentServer(room);
  if (auto f = homekeldar(); f && room) f->SetText(server);
}

void prefs::PushButton3_Action() {
  std::shared_ptr<TheRoom> room;
  const std::string server = currentServer(room);
  if (auto f = homekeldar(); f && room) f->SetText(server + "/" + std::to_string(room->ROOMINFOid));
}

void prefs::logstyle_Open() {
  if (auto p = logstyle()) p->AddRows({Strings::modern(), Strings::mixed(), Strings::classic()});
}

// The slider, the format popup and the size label are on exactly while "Use these settings"
// is chosen.
void prefs::RadioButton12_Action() {
  auto r = RadioButton12();
  const bool on = !(r && r->Value());
  if (auto s = importavatarsize()) s->SetEnabled(on);
  if (auto p = propformat()) p->SetEnabled(on);
  Theme::SetLabelEnabledLook(StaticText24().get(), on);
}

void prefs::lockpropcreation_Action() {
  auto r = lockpropcreation();
  const bool on = r && r->Value();
  if (auto s = importavatarsize()) s->SetEnabled(on);
  if (auto p = propformat()) p->SetEnabled(on);
  Theme::SetLabelEnabledLook(StaticText24().get(), on);
}

void prefs::importavatarsize_ValueChanged() {
  auto s = importavatarsize();
  auto l = StaticText24();
  if (!s || !l) return;
  const std::string n = std::to_string(s->Value() + 44);
  l->SetText(n + "x" + n);
}

void prefs::nametagcustomcolor_Action() {
  auto r = nametagcustomcolor();
  Theme::SetLabelEnabledLook(StaticText11().get(), r && r->Value());
  Theme::SetLabelEnabledLook(StaticText12().get(), r && r->Value());
}

void prefs::nametagdefaultcolor_Action() {
  auto r = nametagdefaultcolor();
  Theme::SetLabelEnabledLook(StaticText11().get(), !(r && r->Value()));
  Theme::SetLabelEnabledLook(StaticText12().get(), !(r && r->Value()));
}

void prefs::popEditPropSaveMode_Open() {
  if (auto p = popEditPropSaveMode())
    for (const char* t : {"Overwrite in place", "New prop at start of bag", "New prop at end of bag"}) p->AddRow(t);
}

void prefs::popBagBackupFrequency_Open() {
  if (auto p = popBagBackupFrequency())
    for (const char* t : {"Every startup", "Weekly", "Monthly"}) p->AddRow(t);
}

void prefs::popBagBackupKeep_Open() {
  if (auto p = popBagBackupKeep())
    for (const char* t : {"1 copy", "2 copies", "3 copies", "4 copies", "5 copies"}) p->AddRow(t);
}

// The window's open step puts the localised rows in and shows the stored choices; setting
// them from code raises no handler, so opening stores nothing.
void prefs::fillBackupPopups() {
  if (auto p = popBagBackupFrequency()) {
    p->DeleteAllRows();
    p->AddRows({Strings::bag_freq_every_startup(), Strings::bag_freq_weekly(), Strings::bag_freq_monthly()});
    p->SetListIndex(Pref::bagBackupIntervalDays == 0 ? 0 : Pref::bagBackupIntervalDays == 30 ? 2 : 1);
  }
  if (auto p = popBagBackupKeep()) {
    p->DeleteAllRows();
    p->AddRow(Strings::bag_keep_1_copy());
    for (int n = 2; n <= 5; ++n) p->AddRow(Strings::Fill(Strings::bag_keep_n_copies_fmt(), {std::to_string(n)}));
    const int64_t keep = Pref::bagBackupKeepCount;
    p->SetListIndex(keep >= 1 && keep <= 5 ? keep - 1 : 0);
  }
  if (auto c = chkAutoBackupBag()) c->SetValue(Pref::autoBackupBag);
  if (auto p = popEditPropSaveMode()) {
    p->DeleteAllRows();
    p->AddRows({Strings::prop_edit_save_overwrite(), Strings::prop_edit_save_start(), Strings::prop_edit_save_end()});
    const int64_t mode = Pref::editPropSaveMode;
    p->SetListIndex(mode >= 0 && mode <= 2 ? mode : 0);
  }
}

void prefs::btnRestoreBackup_Action() { RestoreBackupDialog::Instance()->ShowModal(); }

// Swatch k shows colour slot k of the current theme.
void prefs::themeSwatch_Paint(int64_t index, fw::Graphics& g) {
  const auto slots = Theme::GetSlotNames();
  if (index < 0 || index >= int64_t(slots.size())) return;
  g.SetForeColor(Theme::GetColor(slots[size_t(index)]));
  g.FillRect(0, 0, g.Width(), g.Height());
  g.SetForeColor(Theme::GetColor("border"));
  g.DrawRect(0, 0, g.Width(), g.Height());
}
