// Handlers of the panes' simpler controls: the set-to-current buttons, the fixed rows of
// the style and backup popups, the prop creation choice, the name-tag colour choice, the
// restore button and the theme swatches.
#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "platform/files/FolderItem.h"
#include "ui/ThemedBevelButton.h"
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

void prefs::nametextArrow_BuildMenu() {
  auto b = nametextArrow();
  if (!b) return;
  b->RemoveAllRows();
  for (const auto& name : Pref::nametextAry) b->AddRow(name);
}

void prefs::nametextArrow_Action() {
  auto b = nametextArrow();
  auto f = nametext();
  if (!b || !f) return;
  f->SetText(b->List(b->MenuValue()));
  f->SetFocus();
}

// The tab and Discord boxes that depend on another are usable only while it is ticked;
// their own values stay.
void prefs::applyGeneralEnabling() {
  auto ticked = [](const std::shared_ptr<ThemedCheckBox>& c) { return c && c->Value(); };
  if (auto c = chkAutoConnectTabs()) c->SetEnabled(ticked(chkRememberTabs()));
  const bool activity = ticked(chkDiscordActivity()), keldar = ticked(chkDiscordKeldar());
  if (auto c = chkDiscordKeldar()) c->SetEnabled(activity);
  if (auto c = chkDiscordRoomUsers()) c->SetEnabled(activity && keldar);
  if (auto c = chkDiscordServerUsers()) c->SetEnabled(activity && keldar);
}
void prefs::chkRememberTabs_Action() { applyGeneralEnabling(); }
void prefs::chkDiscordActivity_Action() { applyGeneralEnabling(); }
void prefs::chkDiscordKeldar_Action() { applyGeneralEnabling(); }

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

void prefs::propformat_Open() {
  if (auto p = propformat())
    p->AddRows({Strings::custom() + " (32 bit)", Strings::legacy() + "  (32 bit)", Strings::legacy() + "  (20 bit)",
                Strings::legacy() + "  (s20 bit)", Strings::legacy() + "  (8 bit)"});
}

// Legacy formats hold props of at most 132 x 132: the slider's top comes down with them.
void prefs::propformat_Change() {
  auto p = propformat();
  auto s = importavatarsize();
  if (!p || !s) return;
  s->SetMaximum(p->ListIndex() == 0 ? 176 : 88);
  if (s->Value() > s->Maximum()) s->SetValue(s->Maximum());
  importavatarsize_ValueChanged();
}

void prefs::popEditPropSaveMode_Change() {
  auto p = popEditPropSaveMode();
  if (p && p->ListIndex() >= 0 && p->ListIndex() <= 2) Pref::editPropSaveMode = int8_t(p->ListIndex());
}

void prefs::chkAutoBackupBag_Action() {
  if (auto c = chkAutoBackupBag()) Pref::autoBackupBag = c->Value();
}

void prefs::popBagBackupFrequency_Change() {
  auto p = popBagBackupFrequency();
  const int64_t i = p ? p->ListIndex() : -1;
  Pref::bagBackupIntervalDays = i == 0 ? 0 : i == 2 ? 30 : 7;
}

void prefs::popBagBackupKeep_Change() {
  if (auto p = popBagBackupKeep(); p && p->ListIndex() >= 0) Pref::bagBackupKeepCount = p->ListIndex() + 1;
}

// When the last backup was made and what the backups take on disk: files in the folder and
// the plain files one level down.
void prefs::RefreshBagBackupStatusLabel() {
  int64_t bytes = 0;
  const fw::FolderItem folder = Globals::App.UserSupport ? Globals::App.UserSupport.Child("PropBagBackups") : fw::FolderItem();
  if (folder && folder.Exists() && folder.IsFolder()) {
    for (const auto& item : folder.Children()) {
      if (!item.Exists()) continue;
      if (!item.IsFolder()) {
        bytes += item.Length();
        continue;
      }
      for (const auto& inner : item.Children())
        if (inner.Exists() && !inner.IsFolder()) bytes += inner.Length();
    }
  }
  std::string text = Strings::bag_last_backup_never();
  if (Pref::lastBagBackup > 0) {
    const auto when = fw::DateTime::FromSecondsFrom1970(double(Pref::lastBagBackup));
    const std::string date = when.ShortDate() + " " + when.ShortTime();
    text = bytes > 0 ? Strings::Fill(Strings::bag_last_backup_fmt(), {date, fw::String::Format(double(bytes) / 1048576.0, "-#.#")})
                     : Strings::Fill(Strings::bag_last_backup_date_only(), {date});
  }
  if (auto l = lblBagBackupStatus()) l->SetText(text);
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
  RefreshBagBackupStatusLabel();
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
