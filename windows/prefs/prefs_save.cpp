// Loading a pane the first time it is shown and saving the shown panes when the window
// closes: the binding table moves the plain values, the code here what it cannot say (the
// user name, the language notice, the engine and its key, the sign-on list) and the effects
// on the running program.
#include <algorithm>

#include "core/Declares.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/PrefSave.h"
#include "core/PrefWatch.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/String.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "room/TheRoom.h"
#include "room/model/RoomModelHooks.h"
#include "room/model/UserInfo.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "ui/htmllog/ChatLogPrototype.h"
#include "windows/prefs/PrefsBindings.h"
#include "windows/prefs/PrefsGuard.h"
#include "windows/prefs/prefs.h"
#include "windows/users/UsersPanel.h"

namespace {
using PrefsBindings::Phase;

std::shared_ptr<TheRoom> currentRoom() {
  auto main = Globals::MainClosed ? nullptr : MainIfOpen();
  return main ? main->currentroom : nullptr;
}
std::string trimmed(const std::string& s) { return fw::String::Trim(s); }

// What every control of the window and of its pane containers shows.
using ShownMap = std::map<const fw::Control*, PrefsState::Shown>;
void takeShown(const std::vector<std::shared_ptr<fw::Control>>& controls, ShownMap& out) {
  for (const auto& c : controls) {
    if (!c) continue;
    if (auto b = std::dynamic_pointer_cast<ThemedCheckBox>(c)) out[c.get()] = {b->Value(), {}};
    else if (auto r = std::dynamic_pointer_cast<ThemedRadioButton>(c)) out[c.get()] = {r->Value(), {}};
    else if (auto p = std::dynamic_pointer_cast<ThemedPopupMenu>(c)) out[c.get()] = {p->ListIndex(), p->Text()};
    else if (auto s = std::dynamic_pointer_cast<fw::Slider>(c)) out[c.get()] = {s->Value(), {}};
    else if (auto f = std::dynamic_pointer_cast<fw::TextField>(c)) out[c.get()] = {0, f->Text()};
    else if (auto q = std::dynamic_pointer_cast<fw::RectangleControl>(c)) out[c.get()] = {q->FillColor().ToInteger(), {}};
    else if (auto box = std::dynamic_pointer_cast<fw::ContainerControl>(c)) takeShown(box->Controls(), out);
  }
}
ShownMap shownNow(const prefs& w) {
  ShownMap out;
  takeShown(w.Controls(), out);
  return out;
}
// The control shows it again: a popup the row of the same text when its rows were made anew.
void putShown(const fw::Control& c, const PrefsState::Shown& s) {
  auto& control = const_cast<fw::Control&>(c);
  if (auto b = dynamic_cast<ThemedCheckBox*>(&control)) b->SetValue(s.number != 0);
  else if (auto r = dynamic_cast<ThemedRadioButton*>(&control)) r->SetValue(s.number != 0);
  else if (auto p = dynamic_cast<ThemedPopupMenu*>(&control)) {
    int64_t row = s.number;
    for (int64_t i = 0; i < p->RowCount(); ++i)
      if (p->RowValueAt(i) == s.text) {
        row = i;
        break;
      }
    p->SetListIndex(row);
  } else if (auto sl = dynamic_cast<fw::Slider*>(&control)) sl->SetValue(s.number);
  else if (auto f = dynamic_cast<fw::TextField*>(&control)) f->SetText(s.text);
  else if (auto q = dynamic_cast<fw::RectangleControl*>(&control)) q->SetFillColor(fw::Color::FromInteger(uint32_t(s.number)));
}
}  // namespace

void prefs::LoadTab(int64_t index) {
  // A page panel may report a page the flags do not cover; such an index has nothing to load.
  if (index < 0 || index >= int64_t(iViewedTab.size()) || index >= int64_t(mLoads.size())) return;
  if (iViewedTab[size_t(index)]) return;
  iViewedTab[size_t(index)] = true;
  ++mLoads[size_t(index)];
  if (index == 5) prepareAccessibilityRows();
  if (index == 8) prepareAdvanced();
  if (index == 9) preparePerformance();
  fillPane(index, true);
  mFilled[size_t(index)] = {storeRecord(), shownNow(*this)};
}

std::string prefs::storeRecord() {
  auto room = currentRoom();
  return Pref::RecordBytes() + '\0' + (room ? room->sessionNick : std::string());
}

void prefs::fillPane(int64_t index, bool first) {
  PrefsBindings::Load(*this, index);
  switch (index) {
    case 0: loadGeneral(); break;
    case 4: applyPropsRules(); break;
    case 5: loadAccessibility(); break;
    case 6: loadTranslator(); break;
    // The sign-on list and the themes are edited in place, never filled again.
    case 7:
      if (first) LoadSignOnKeldars();
      break;
    case 8: loadAdvanced(); break;
    case 9: loadPerformance(); break;
    case 10: loadPasswords(); break;
    case 11:
      if (first) RefreshThemesPage();
      break;
    default: break;
  }
  applyPaneRules(index);
}

// What the pane's controls show decides what the others they rule over allow and look like:
// the same rules the handlers apply when the user acts.
void prefs::applyPaneRules(int64_t index) {
  switch (index) {
    case 0: applyGeneralEnabling(); break;
    case 2: nametagcustomcolor_Action(); break;
    case 4:
      lockpropcreation_Action();
      propformat_Change();
      break;
    case 6: UpdateByoOpenAIVisibility(); break;
    case 7: UpdateSignOnEnabled(); break;
    case 8: applyAdvancedRules(); break;
    default: break;
  }
}

void prefs::OwnChange(const std::function<void()>& handler) {
  const std::string before = storeRecord();
  handler();
  const std::string after = storeRecord();
  if (after == before) return;
  for (auto& filled : mFilled)
    if (filled.record == before) filled.record = after;
}

// A setting changed elsewhere while the pane was open (a menu, a command, a reset, another
// window, a rename of the shown connection) is not undone by the close: the pane is filled again from the store, each
// control the user changed since it was filled gets back what the user gave it, and the
// pane stands as its rules say for what it then shows.
void prefs::followStore(int64_t index) {
  if (index < 0 || index >= int64_t(mFilled.size())) return;
  auto& filled = mFilled[size_t(index)];
  if (storeRecord() == filled.record) return;
  const ShownMap before = shownNow(*this);
  std::vector<const fw::Control*> changed;
  for (const auto& [control, shown] : before)
    if (auto it = filled.shown.find(control); it == filled.shown.end() || !(it->second == shown)) changed.push_back(control);
  fillPane(index, false);
  // The user's changes go back without their handlers, so the pane's rules run again on
  // them; a second pass puts back a slider value that the stored choices' range had held
  // down, now that the shown choices set the range.
  for (int pass = 0; pass < 2; ++pass) {
    for (const fw::Control* control : changed) putShown(*control, before.at(control));
    applyPaneRules(index);
  }
  ShownMap after = shownNow(*this);
  for (const fw::Control* control : changed)
    if (auto it = filled.shown.find(control); it != filled.shown.end()) after[control] = it->second;
  filled = {storeRecord(), std::move(after)};
}

// Every pane shown follows a change made elsewhere while it is open (the connection's name
// by "~name" or a script, the log's text size by View > Text Size, ...): a field the user
// has not touched shows the new value, one the user changed keeps what the user gave it.
void prefs::followElsewhere() {
  for (size_t i = 0; i < iViewedTab.size(); ++i)
    if (iViewedTab[i]) followStore(int64_t(i));
}

void prefs::SaveChanges() {
  ++mSaves;
  for (int64_t i = int64_t(iViewedTab.size()) - 1; i >= 0; --i)
    if (iViewedTab[size_t(i)]) PrefsGuard::Step("a pane", [&] { savePane(i); });
  if (iViewedTab.size() > 5 && iViewedTab[5]) PrefsGuard::Step("the text sizes", [&] {
      followStore(5);
      saveAccessibilitySizes();
    });
  // Written and shown last, whatever failed before.
  PrefsGuard::Step("writing the settings", [] { Pref::SavePrefsInBackground(); });
  PrefsGuard::Step("the main window", [] {
    if (auto main = Globals::MainClosed ? nullptr : MainIfOpen()) main->UpdateGlobalTexts();
  });
  // The other open windows show what was saved.
  PrefsGuard::Step("the open windows", [] { PrefWatch::Changed(); });
}

void prefs::savePane(int64_t index) {
  // What some effects compare with: the stored values before this pane's save.
  followStore(index);
  const bool scrollbarsHidden = Pref::hideRoomScrollbars, embedsOff = Pref::webEmbedDisabled,
             roomAnimOff = Pref::roomAnimDisabled, loggedToFile = Pref::logtofile;
  PrefsBindings::Save(*this, index, Phase::Pane);
  switch (index) {
    case 0: saveGeneral(); break;
    case 3: saveLog(loggedToFile); break;
    case 4: saveProps(); break;
    case 5: saveAccessibility(); break;
    case 6: saveTranslator(); break;
    case 7: SaveSignOnKeldars(); break;
    case 8: saveAdvanced(scrollbarsHidden); break;
    case 9: savePerformance(embedsOff, roomAnimOff); break;
    default: break;
  }
}

// ---- general

void prefs::loadGeneral() {
  std::string name = Pref::nametext();
  if (auto room = currentRoom(); room && !room->sessionNick.empty()) name = room->sessionNick;
  if (auto f = nametext()) f->SetText(name);
  if (auto p = languagePopup()) {
    p->DeleteAllRows();
    const std::pair<const char*, const char*> rows[] = {{"System Default", ""}, {"English", "en"},  {"Español", "es"},
                                                        {"Deutsch", "de"},         {"Français", "fr"}, {"Italiano", "it"},
                                                        {"Русский", "ru"},         {"Türkçe", "tr"}};
    int64_t chosen = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
      p->AddRow(rows[i].first);
      p->SetRowTagAt(int64_t(i), fw::Variant(std::string(rows[i].second)));
      if (chosen == 0 && i > 0 && fw::String::Compare(rows[i].second, Pref::languageOverride) == 0) chosen = int64_t(i);
    }
    p->SetListIndex(chosen);
  }
  if (auto c = chkAutoConnectTabs()) c->SetValue(Pref::autoConnectTabs && Pref::rememberTabs);
}

void prefs::saveGeneral() {
  if (auto f = nametext()) Pref::nametext(f->Text());
  const std::string name = Pref::nametext();
  if (auto log = LogWindow::IfOpen()) log->SetTitle(name);
  // The shown tab's connection hears the name on every save, changed or not, and keeps it;
  // one that is not connected keeps it for its next log-on, as its reconnect dials with it.
  if (auto room = currentRoom()) {
    if (room->IsConnected()) room->sendUserName(name, true);
    else if (const std::string kept = StringUtils::CleanUserName(name); !kept.empty()) room->sessionNick = kept;
  }
  if (auto c = chkAutoConnectTabs()) Pref::autoConnectTabs = c->Value();
  if (!Pref::rememberTabs) Pref::savedTabs.clear();
  if (auto room = currentRoom()) room->UpdateDiscordPresence();
  if (auto p = languagePopup(); p && p->ListIndex() >= 0) {
    const std::string code = p->RowTagAt(p->ListIndex()).StringValue();
    if (fw::String::Compare(code, Pref::languageOverride) != 0) {
      Pref::languageOverride = code;
      fw::MessageBox("Please restart KeldarChat to apply the language change.\nReinicia KeldarChat para aplicar el cambio de idioma.");
    }
  }
}

// ---- log: files, the tabs' views and an open HTML chat log follow at once

void prefs::saveLog(bool loggedToFile) {
  const std::string font = Pref::logfontmenu;
  const int64_t size = Pref::logfontsizemenu;
  auto main = Globals::MainClosed ? nullptr : MainIfOpen();
  auto log = LogWindow::IfOpen();
  if (main)
    for (const auto& room : main->roomarray) {
      if (!room) continue;
      // Logging switched on, or a tab without its file, opens the day's file with the next
      // line; an open file is kept, so a close that changed nothing of it says nothing.
      if (!Pref::logtofile) room->LogtoFileClose();
      else if (!loggedToFile || !room->logstream) room->logstreamDayLogStarted = -1;
      if (auto view = log ? log->ViewOf(*room, false) : nullptr) view->SetLogFont(font, size);
    }
  // Asking for the HTML chat log would make one; one that is not open reads the store when it opens.
  if (ChatLogPrototypeExists()) {
    auto html = ChatLogPrototypeInstance();
    html->ApplyFontSize(size);
    html->ApplyFontName(font);
  }
}

// ---- props

// The range settled by the stored format before the stored size is applied; the enabled
// state follows with the pane's rules.
void prefs::applyPropsRules() {
  propformat_Change();
  if (auto s = importavatarsize()) s->SetValue(std::min<int64_t>(Pref::importavatarsize, s->Maximum()));
  importavatarsize_ValueChanged();
}

void prefs::saveProps() {
  auto main = Globals::MainClosed ? nullptr : MainIfOpen();
  if (!main) return;
  for (const auto& room : main->roomarray)
    if (room)
      for (size_t i = room->user.size(); i-- > 0;)
        if (room->user[i]) room->user[i]->InitAnimate();
}

// ---- accessibility

void prefs::saveAccessibility() {
  // Turned on here as from the menu: the user hears at once whether speech works.
  if (auto c = speechEnabledCheck(); c && c->Value() != MenuState::Checked("OptionsSpeechOn")) {
    MenuState::SetChecked("OptionsSpeechOn", c->Value());
    if (c->Value()) Declares::SpeakText("Can you hear me now?", false);
  }
  int64_t size = 14;
  if (auto p = chatInputSizePopup(); p && p->ListIndex() >= 0)
    size = fw::String::ToInteger(p->RowTagAt(p->ListIndex()).StringValue());
  Pref::chatInputFontSize = std::clamp<int64_t>(size, 9, 36);
  // Applied also when unchanged: Reset picks its row from code, which applies nothing.
  if (auto main = Globals::MainClosed ? nullptr : MainIfOpen()) main->ApplyChatInputSize();
}

void prefs::saveAccessibilitySizes() {
  PrefsBindings::Save(*this, 5, Phase::AccessibilitySecond);
  if (auto p = usersSizePopup(); p && p->ListIndex() >= 0) {
    const int64_t size = fw::String::ToInteger(p->Text());
    // An automatic size stays automatic while the size chosen is the one the lists use.
    if (Pref::usersListFontSize > 0 || size != UsersPanel::ListFontSize()) Pref::usersListFontSize = size;
    UsersPanel::ApplyListFontSize();
  }
  if (auto room = currentRoom()) room->PAINTROOM();
  // The log size reaches every tab's log view and an open HTML chat log, as the log pane's does.
  if (auto p = logSizePopup(); p && p->ListIndex() >= 0) {
    const int64_t logSize = Pref::logfontsizemenu;
    auto main = Globals::MainClosed ? nullptr : MainIfOpen();
    if (auto log = LogWindow::IfOpen(); main && log)
      for (const auto& room : main->roomarray)
        if (auto view = room ? log->ViewOf(*room, false) : nullptr; view && view->LogTextSize() != logSize)
          view->SetLogFont(LogViewFont(), logSize);
    if (ChatLogPrototypeExists()) ChatLogPrototypeInstance()->ApplyFontSize(logSize);
  }
}

std::string prefs::LogViewFont() {
  return fw::String::Len(Pref::logfontmenu) > 32 ? std::string("Arial") : Pref::logfontmenu;
}

// ---- translator: the key is cleaned and kept only with an engine

void prefs::saveTranslator() {
  auto lang = translateLangPopup();
  const bool language = lang && lang->ListIndex() >= 0;
  if (language) Pref::translateTargetLang = lang->RowTagAt(lang->ListIndex()).StringValue();
  if (auto c = translateEnabledCheck(); c && c->Value() && !language) c->SetValue(false);
  if (auto c = translateEnabledCheck()) Pref::translateEnabled = c->Value();
  MenuState::SetChecked("OptionsTranslate", Pref::translateEnabled);
  const std::string oldEngine = Pref::translateCustomProvider, oldKey = Pref::translateCustomApiKey;
  auto engine = translateByoProviderPopup();
  Pref::translateCustomProvider = engine && engine->ListIndex() >= 0 ? engine->RowTagAt(engine->ListIndex()).StringValue() : "";
  if (auto f = translateByoApiKeyField()) {
    std::string key = f->Text();
    key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == '\0' || c == '\r' || c == '\n' || c == '\t'; }),
              key.end());
    Pref::translateCustomApiKey = trimmed(key);
  }
  const std::string custom = translateByoCustomModelField() ? trimmed(translateByoCustomModelField()->Text()) : "";
  if (!custom.empty()) Pref::translateOpenAIModel = custom;
  else if (auto m = translateByoOpenAIModelPopup(); m && m->ListIndex() >= 0)
    Pref::translateOpenAIModel = m->RowTagAt(m->ListIndex()).StringValue();
  if (Pref::translateCustomProvider.empty()) Pref::translateCustomApiKey.clear();
  if (Pref::translateCustomProvider != oldEngine || Pref::translateCustomApiKey != oldKey)
    if (auto& reset = RoomModelHooks::Current().TranslatorResetFailureCounter) reset();
}
