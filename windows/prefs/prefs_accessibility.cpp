// The accessibility pane: the chat input size (applied at once), the five text sizes that
// can be linked, the reset to the default fonts and sizes, and speech (voice, rate and
// volume reach the speech bridge at once; the test phrase interrupts what is being said).
#include <array>
#include <cstdlib>

#include "core/Declares.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "core/TTSBridge.h"
#include "mainwindow/Main.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/base/String.h"
#include "platform/gui/Controls.h"
#include "room/TheRoom.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/chatlog/ChatLog.h"
#include "ui/chatlog/LogWindow.h"
#include "windows/prefs/prefs.h"
#include "windows/users/UsersPanel.h"

namespace {
// Ascending, so a tie in loadAccessibility goes to the smaller size. Each value lies within the 9
// to 36 that chatInputSizePopup_Change accepts, and 14 has to stay in the list because
// chatInputSizeReset_Action looks for that tag.
constexpr std::array<int64_t, 9> kChatInputSizes = {11, 13, 14, 15, 18, 20, 21, 23, 25};
constexpr int64_t kAutomaticListSize = 12;  // what the users and rooms lists show for 0
}  // namespace

// The order is a contract: the arrays in loadAccessibility and applyAccessibilityDefaults are
// matched to it by index, so a popup added or moved here must be added or moved there too. Entries
// can be null, and callers check each one.
std::vector<std::shared_ptr<ThemedPopupMenu>> prefs::linkedSizePopups() const {
  return {bubbleSizePopup(), nameSizePopup(), logSizePopup(), statusSizePopup(), usersSizePopup()};
}

// The popups' rows, before the bound values choose among them.
void prefs::prepareAccessibilityRows() {
  // populateFontSizeMenu only appends, so the empty check keeps a second run from doubling the
  // rows. Rows run from 9 to 30, which makes a row's index its size minus 9.
  for (auto& p : linkedSizePopups())
    if (p && p->RowCount() == 0) populateFontSizeMenu(*p);
}

// Needs the rows from prepareAccessibilityRows first, since the linked sizes are clamped to each
// popup's last row.
void prefs::loadAccessibility() {
  if (auto c = speechEnabledCheck()) c->SetValue(MenuState::Checked("OptionsSpeechOn"));
  if (auto p = chatInputSizePopup()) {
    p->DeleteAllRows();
    const int64_t stored = Pref::chatInputFontSize;
    size_t nearest = 0;
    bool listed = false;
    for (size_t i = 0; i < kChatInputSizes.size(); ++i) {
      p->AddRow(std::to_string(kChatInputSizes[i]));
      p->SetRowTagAt(int64_t(i), fw::Variant(std::to_string(kChatInputSizes[i])));
      listed |= kChatInputSizes[i] == stored;
      // Gives the exact row when the size is listed. Otherwise the result is used only for a
      // stored size outside 9 to 36: 40 selects 25, and 5 selects 11.
      if (std::llabs(kChatInputSizes[i] - stored) < std::llabs(kChatInputSizes[nearest] - stored)) nearest = i;
    }
    // A size set elsewhere that the list lacks stays as a row of its own, so that closing
    // the pane untouched keeps it.
    if (!listed && stored >= 9 && stored <= 36) {
      // A stored 16, for example, becomes a tenth row, after 25 and out of numeric order; handlers
      // therefore read the size from the tag, not from the position.
      p->AddRow(std::to_string(stored));
      p->SetRowTagAt(p->RowCount() - 1, fw::Variant(std::to_string(stored)));
      p->SetListIndex(p->RowCount() - 1);
    } else {
      p->SetListIndex(int64_t(nearest));
    }
  }
  const std::array<int64_t, 5> sizes = {Pref::speechfontsize, Pref::nametagfontsize, Pref::logfontsizemenu,
                                        Pref::statusBandFontSize,
                                        UsersPanel::ListFontSize()};
  // Held within the rows; the users' automatic size shows as 12.
  const auto popups = linkedSizePopups();
  // A size of 13 selects row 4; a size of 40 would be row 31 and is held at row 21, which shows
  // 30.
  for (size_t i = 0; i < popups.size(); ++i)
    if (popups[i]) popups[i]->SetListIndex(std::clamp<int64_t>(sizes[i] - 9, 0, popups[i]->RowCount() - 1));
  loadSpeech();
}

void prefs::loadSpeech() {
  TTSBridge::EnsureInitialized();
  const bool available = TTSBridge::IsAvailable();
  const std::vector<std::shared_ptr<fw::Control>> speechRows = {
      speechEnabledCheck(), speechVoiceLabel(), speechVoicePopup(),   speechTestButton(), speechRateLabel(),
      speechRateSlider(),   speechRateVal(),    speechVolumeLabel(), speechVolumeSlider(), speechVolumeVal()};
  for (auto& c : speechRows)
    if (c) c->SetVisible(available);
  if (auto b = speechMoreVoicesButton()) b->SetVisible(false);
  // Without speech the voice list stays unfilled and the sliders are not set from the store.
  if (!available) return;
  if (auto p = speechVoicePopup()) {
    p->DeleteAllRows();
    int64_t chosen = -1;
    for (int64_t i = 0; i < TTSBridge::VoiceCount(); ++i) {
      std::string name, language, more;
      if (TTSBridge::VoiceInfo(i, name, language, more)) {
        p->AddRow(name + " (" + language + ")");
        p->SetRowTagAt(i, fw::Variant(name));
        if (chosen < 0 && !Pref::speechVoiceName.empty() && name == Pref::speechVoiceName) chosen = i;
      } else {
        // A voice that gives no details still takes a row, because the row index is passed to
        // SetVoice as the voice index.
        p->AddRow("Voice " + std::to_string(i));
      }
    }
    // The stored name wins, its first match if several voices share it; then the voice the bridge
    // has selected; then row 0 if that index is outside the list.
    if (chosen < 0) chosen = TTSBridge::SelectedVoice();
    if (chosen < 0 || chosen >= p->RowCount()) chosen = 0;
    p->SetListIndex(chosen);
    // Selecting a row from code raises no change, so the bridge has to be told here.
    if (p->RowCount() > 0) TTSBridge::SetVoice(chosen);
  }
  if (auto s = speechRateSlider()) s->SetValue(Pref::speechRate);
  if (auto s = speechVolumeSlider()) s->SetValue(Pref::speechVolume);
  // A slider set to the value it already had reports nothing, so the readouts and the bridge are
  // brought up to date explicitly.
  showSpeechLevels();
}

void prefs::showSpeechLevels() {
  if (auto l = speechRateVal()) l->SetText(std::to_string(Pref::speechRate) + "%");
  if (auto l = speechVolumeVal()) l->SetText(std::to_string(Pref::speechVolume) + "%");
  TTSBridge::SetRate(Pref::speechRate);
  TTSBridge::SetVolume(Pref::speechVolume);
}

void prefs::chatInputSizePopup_Change() {
  auto p = chatInputSizePopup();
  if (!p || p->ListIndex() < 0) return;
  const int64_t size = fw::String::ToInteger(p->RowTagAt(p->ListIndex()).StringValue());
  if (size < 9 || size > 36) return;
  Pref::chatInputFontSize = size;
  if (auto main = MainIfOpen()) main->ApplyChatInputSize();
}

void prefs::chatInputSizeReset_Action() {
  auto p = chatInputSizePopup();
  if (!p) return;
  for (int64_t i = 0; i < p->RowCount(); ++i)
    if (p->RowTagAt(i).StringValue() == "14") {
      p->SetListIndex(i);
      return;
    }
}

// Ticking the box makes the bubble size win: with bubbles at 13, the other four popups move to 13
// as well. Unticking changes no size.
void prefs::linkSizesCheck_Action() {
  if (auto c = linkSizesCheck(); c && c->Value()) syncLinkedSizes(bubbleSizePopup().get());
}

void prefs::sizePopup_Change(ThemedPopupMenu& source) {
  if (source.ListIndex() < 0) return;
  if (auto c = linkSizesCheck(); c && c->Value()) syncLinkedSizes(&source);
}

// The five popups hold the same rows, so one row index is one size in all of them; rows set
// from code raise nothing, so linking never cascades.
void prefs::syncLinkedSizes(ThemedPopupMenu* source) {
  if (!source || source->ListIndex() < 0) return;
  const int64_t r = source->ListIndex();
  for (auto& p : linkedSizePopups())
    if (p && p.get() != source && p->ListIndex() != r) p->SetListIndex(r);
}

void prefs::resetAllButton_Action() { applyAccessibilityDefaults(); }

// Sets both the stored values and the popups that show them, because a row chosen from code runs
// no handler that would store it. Voice, rate and volume are left alone.
void prefs::applyAccessibilityDefaults() {
  Pref::speechfontmenu = "Tahoma";
  Pref::speechfontsize = 13;
  Pref::nametagfontmenu = "Arial";
  Pref::nametagfontsize = 14;
  Pref::logfontmenu = "Arial";
  Pref::logfontsizemenu = 13;
  Pref::chatInputFontSize = 14;
  Pref::statusBandFontSize = 11;
  Pref::usersListFontSize = 0;
  // The open users and rooms lists take the automatic size at once.
  UsersPanel::ApplyListFontSize();
  // The defaults differ from one another, so the sizes cannot stay linked.
  Pref::accessibilityLinkSizes = false;
  if (auto c = linkSizesCheck()) c->SetValue(false);
  // In the order of linkedSizePopups, giving rows 4, 5, 4, 2 and 3; the last shows 12 while the
  // store holds 0 for automatic.
  const std::array<int64_t, 5> rows = {13 - 9, 14 - 9, 13 - 9, 11 - 9, kAutomaticListSize - 9};
  const auto popups = linkedSizePopups();
  for (size_t i = 0; i < popups.size(); ++i)
    if (popups[i] && popups[i]->RowCount() > 0) popups[i]->SetListIndex(rows[i]);
  // These popups show the same three sizes outside the linked group; one that has no rows yet is
  // skipped.
  for (auto [p, row] : {std::pair {speechfontsize(), 13 - 9}, {nametagfontsize(), 14 - 9}, {logfontsizemenu(), 13 - 9}})
    if (p && p->RowCount() > 0) p->SetListIndex(row);
  // Rows are matched by their text, and a popup that does not list the font keeps its selection.
  for (auto [p, font] : {std::pair {speechfontmenu(), "Tahoma"}, {nametagfontmenu(), "Arial"}, {logfontmenu(), "Arial"}}) {
    if (!p) continue;
    for (int64_t i = 0; i < p->RowCount(); ++i)
      if (p->List(i) == font) {
        p->SetListIndex(i);
        break;
      }
  }
  chatInputSizeReset_Action();
  // Every open tab's chat log view takes the log font and size now.
  auto main = MainIfOpen();
  // Runs after the log font and size are stored above, since the views are given those stored
  // values.
  auto log = LogWindow::IfOpen();
  if (main && log)
    for (const auto& room : main->roomarray)
      if (auto view = room ? log->ViewOf(*room, false) : nullptr)
        view->SetLogFont(LogViewFont(), Pref::logfontsizemenu);
}

void prefs::speechVoicePopup_Change() {
  auto p = speechVoicePopup();
  if (!p || p->ListIndex() < 0) return;
  // The name is stored rather than the index, so loadSpeech can find the voice again if the order
  // of voices changes.
  Pref::speechVoiceName = p->RowTagAt(p->ListIndex()).StringValue();
  if (TTSBridge::IsAvailable()) TTSBridge::SetVoice(p->ListIndex());
}

void prefs::speechTestButton_Action() { Declares::SpeakText(Strings::speechTestPhrase(), true); }

void prefs::speechRateSlider_ValueChanged() {
  // The store is written first; the readout and the bridge then take the rate from it. The rate is
  // kept even when speech is unavailable.
  if (auto s = speechRateSlider()) Pref::speechRate = s->Value();
  if (auto l = speechRateVal()) l->SetText(std::to_string(Pref::speechRate) + "%");
  if (TTSBridge::IsAvailable()) TTSBridge::SetRate(Pref::speechRate);
}

// Works as the rate handler does, and checks availability itself, whereas showSpeechLevels relies
// on the check loadSpeech made before calling it.
void prefs::speechVolumeSlider_ValueChanged() {
  if (auto s = speechVolumeSlider()) Pref::speechVolume = s->Value();
  if (auto l = speechVolumeVal()) l->SetText(std::to_string(Pref::speechVolume) + "%");
  if (TTSBridge::IsAvailable()) TTSBridge::SetVolume(Pref::speechVolume);
}

void prefs::speechMoreVoicesButton_Action() {}
