// The preferences window as a whole: opening, the sidebar and the page panel kept on one
// index, the keys, theming and the close that saves.
#include <array>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/TextEncoding.h"
#include "platform/base/String.h"
#include "platform/draw/Fonts.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/ListMeasure.h"
#include "platform/gui/Controls.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/ThemedRadioButton.h"
#include "ui/controls/SuperTextArea.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/prefs.h"

#include <algorithm>

#include "platform/gui/ListMeasure.h"

namespace {
struct Pane {
  const char* icon;
  std::string (*name)(std::string_view);
};
// Pane n is sidebar row and page n - 1.
const std::array<Pane, 12>& panes() {
  static const std::array<Pane, 12> table = {{
      {"\u2699\uFE0F", Strings::general},
      {"\U0001F4AC", Strings::bubbles},
      {"\U0001F464", Strings::names},
      {"\U0001F4CB", Strings::log},
      {"\U0001F3AD", Strings::props},
      {"\u267F", Strings::accessibility},
      {"\U0001F310", Strings::translator},
      {"\U0001F451", Strings::operator_},
      {"\U0001F527", Strings::advanced},
      {"\u26A1", Strings::performance},
      {"\U0001F511", Strings::passwords},
      {"\U0001F3A8", Strings::themes},
  }};
  return table;
}
}  // namespace

namespace {
// The pane list gets the width its longest name needs in the list's font (beside the
// scroll bar drawn over its right edge); the pages and the window move over by as much.
void widenSidebar(prefs& w, fw::ListBox& list, int64_t windowWidth) {
  constexpr int64_t kScrollBar = 14;
  int64_t need = 0;
  for (int64_t r = 0; r < list.RowCount(); ++r) need = std::max(need, fw::ListTextNeededWidth(list, list.CellValueAt(r, 0)));
  const int64_t more = need + fw::ListChromeWidth(list) + kScrollBar - list.Width();
  if (more <= 0) return;
  list.SetWidth(list.Width() + more);
  w.SetWidth(windowWidth + more);
  if (auto p = w.PagePanel1()) p->SetLeft(p->Left() + more);
  if (auto b = w.PushButton1()) b->SetLeft(b->Left() + more);
}
}  // namespace

void prefs::Event_Open() {
  const int64_t width = Width() + 100;
  SetWidth(width);
  if (auto p = PagePanel1()) p->SetWidth(p->Width() + 100);
  if (auto b = PushButton1()) b->SetLeft(b->Left() + 100);
  // The advanced container paints no background of its own, so the page shows through.
  auto panel = PagePanel1();
  iViewedTab.assign(size_t(panel ? panel->PageCount() : 12) + 1, false);
  if (auto list = sidebarList()) {
    list->DeleteAllRows();
    for (const auto& pane : panes()) list->AddRow(std::string(pane.icon) + "   " + pane.name({}));
    list->SetListIndex(panel ? panel->Value() : 0);
    widenSidebar(*this, *list, width);
  }
  LoadTab(panel ? panel->Value() : 0);
  mWatch = PrefWatch::Listen([this] { followElsewhere(); });
  fillBackupPopups();
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens unthemed.
  }
  try {
    if (auto c = PerformanceControls()) c->ApplyTheme();
    if (auto c = AdvancedControls()) c->ApplyTheme();
  } catch (...) {
  }
  try {
    AcceptFileDrops();
  } catch (...) {
  }
  Theme::AttachScrollSkin(sidebarList().get(), true, false);
  Theme::AttachScrollSkin(profile().get(), true, false);
  Theme::AttachFrame(profile().get());
  fw::Window::Event_Open();
}

bool prefs::sidebarList_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t) {
  try {
    auto list = sidebarList();
    g.SetForeColor(Theme::GetColor(list && row == list->ListIndex() ? "accent" : "bg_panel"));
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
  } catch (...) {
    return false;
  }
}

bool prefs::sidebarList_CellTextPaint(fw::Graphics& g, int64_t row, int64_t, int64_t, int64_t) {
  try {
    auto list = sidebarList();
    g.SetForeColor(Theme::GetColor(list && row == list->ListIndex() ? "bg_window" : "text_primary"));
  } catch (...) {
  }
  return false;
}

void prefs::sidebarList_Change() {
  auto list = sidebarList();
  const int64_t r = list ? list->ListIndex() : -1;
  // Rows added while the window is built come before the flags exist.
  if (r < 0 || iViewedTab.empty() || int64_t(iViewedTab.size()) - 1 < r) return;
  if (auto panel = PagePanel1(); panel && panel->Value() != r) panel->SetValue(r);
  LoadTab(r);
  focusContainer(r);
}

void prefs::PagePanel1_PanelChanged() {
  auto panel = PagePanel1();
  if (!panel) return;
  const int64_t p = panel->Value();
  LoadTab(p);
  focusContainer(p);
  if (auto list = sidebarList(); list && list->ListIndex() != p) list->SetListIndex(p);
}

void prefs::focusContainer(int64_t index) {
  if (index == 8) {
    if (auto c = AdvancedControls()) c->SetFocus();
  } else if (index == 9) {
    if (auto c = PerformanceControls()) c->SetFocus();
  }
}

void prefs::ShowPage(int64_t index) {
  if (auto panel = PagePanel1()) panel->SetValue(index);
}

void prefs::ShowThemesPage() {
  auto list = sidebarList();
  if (list && list->RowCount() > 0) list->SetListIndex(list->RowCount() - 1);
}

void prefs::selectnametext() {
  auto w = Instance();
  auto field = w->nametext();
  if (!field) return;
  field->SetFocus();
  const std::string text = field->Text();
  int64_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  field->SetSelection(0, characters);
}

void prefs::PushButton1_Action() { Close(); }

bool prefs::DialogKeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

bool prefs::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }

bool prefs::Event_CancelClose(bool appQuitting) {
  // The save's own changes need no following.
  mWatch.reset();
  if (!appQuitting && !dontSave) SaveChanges();
  return false;
}

// The hidden profile keeps its 400-byte limit, cut where a character ends.
void prefs::profile_TextChange() {
  auto area = profile();
  if (!area) return;
  const std::string text = area->Text();
  if (text.size() > 400) area->SetText(fw::CutUTF8(text, 400));
}

// After the generic theming: the containers theme themselves, hint labels take the quieter
// colour, three labels look enabled exactly while their radio button is on, and the
// translator's notice keeps its own colour.
void prefs::ApplyTheme() {
  try {
    if (auto c = PerformanceControls()) c->ApplyTheme();
    if (auto c = AdvancedControls()) c->ApplyTheme();
  } catch (...) {
  }
  enum Role { Primary, Secondary, CustomColour, LockedSize };
  static const std::pair<const char*, Role> labels[] = {
      {"StaticText1", Primary}, {"StaticText8", Primary}, {"StaticText9", Primary}, {"StaticText10", Primary},
      {"LabelLanguage", Primary}, {"StaticText25", Primary}, {"StaticText26", Primary}, {"StaticText27", Primary},
      {"StaticText28", Primary}, {"StaticText29", Primary}, {"StaticText11", CustomColour},
      {"StaticText12", CustomColour}, {"StaticText30", Primary}, {"StaticText31", Primary}, {"StaticText32", Primary},
      {"StaticText33", Primary}, {"StaticText34", Primary}, {"StaticText37", Primary}, {"StaticText24", LockedSize},
      {"StaticText38", Primary}, {"StaticText40", Primary}, {"StaticText13", Primary}, {"StaticText14", Primary},
      {"chatInputSizeLabel", Primary}, {"textSizeHeader", Primary}, {"bubbleSizeLabel", Primary},
      {"nameSizeLabel", Primary}, {"logSizeLabel", Primary}, {"speechVoiceLabel", Primary},
      {"speechRateLabel", Primary}, {"speechRateVal", Primary}, {"speechVolumeLabel", Primary},
      {"speechVolumeVal", Primary}, {"speechFilterSectionLabel", Primary}, {"speechMaxLengthLabel", Primary},
      {"speechMaxLengthSuffix", Primary}, {"translateLangLabel", Primary}, {"translateByoProviderLabel", Primary},
      {"translateByoApiKeyLabel", Primary}, {"translateByoOpenAIModelLabel", Primary},
      {"passwordsOperatorHeader", Primary}, {"passwordsAuthHeader", Primary}, {"passwordsAppLockHeader", Primary},
      {"appLockHelp", Primary}, {"appLockWaitLabel", Primary}, {"lblEditPropSaveMode", Primary},
      {"bagBackupSectionLabel", Primary}, {"lblBagBackupFrequency", Primary}, {"lblBagBackupKeep", Primary},
      {"bigPropsHintLabel", Secondary}, {"chatInputSizeHint", Secondary}, {"translateExplanation", Secondary},
      {"translateCacheExplanation", Secondary}, {"translateAllLinesNote", Secondary},
      {"lblBagBackupStatus", Secondary}, {"TabsLabel", Primary}, {"DiscordLabel", Primary}};
  const fw::Color primary = Theme::GetColor("text_primary"), secondary = Theme::GetColor("text_secondary");
  const auto custom = nametagcustomcolor();
  const auto locked = lockpropcreation();
  for (const auto& [name, role] : labels) {
    auto l = ControlAs<fw::Label>(name);
    if (!l) continue;
    if (role == Primary) l->SetTextColor(primary);
    else if (role == Secondary) l->SetTextColor(secondary);
    else if (role == CustomColour) Theme::SetLabelEnabledLook(l.get(), custom && custom->Value());
    else Theme::SetLabelEnabledLook(l.get(), locked && locked->Value());
  }
  // The theme's walk gave every label the text colour; the translator's notice takes back the
  // crimson of its row, in every theme.
  if (auto notice = translateByoNoticeLabel())
    if (const auto& row = fw::ControlSpecOf(*notice))
      for (const auto& [key, value] : row->settings)
        if (key == "TextColor") notice->ApplySetting(key, value);
  if (auto list = sidebarList()) list->Refresh();
  for (int64_t k = 0; k < 14; ++k)
    if (auto s = themeSwatch(k)) s->Invalidate(true);
}

// Installed families of at most 32 characters in the platform's order; a stored family that
// is not installed stays chosen as a last row; else the fallback, else the first row.
void prefs::populatefontmenu(ThemedPopupMenu& popup, const std::string& stored, const std::string& fallback) {
  popup.DeleteAllRows();
  int64_t storedRow = -1, fallbackRow = -1;
  for (const auto& family : fw::Fonts::FontFamilies()) {
    if (fw::String::Len(family) > 32) continue;
    popup.AddRow(family);
    if (fw::String::Compare(family, stored) == 0) storedRow = popup.RowCount() - 1;
    if (!fallback.empty() && fw::String::Compare(family, fallback) == 0) fallbackRow = popup.RowCount() - 1;
  }
  if (storedRow >= 0) {
    popup.SetListIndex(storedRow);
  } else if (!stored.empty() && fw::String::Len(stored) <= 32) {
    popup.AddRow(stored);
    popup.SetListIndex(popup.RowCount() - 1);
  } else if (fallbackRow >= 0) {
    popup.SetListIndex(fallbackRow);
  } else if (popup.RowCount() > 0) {
    popup.SetListIndex(0);
  }
}

void prefs::populateFontSizeMenu(ThemedPopupMenu& popup) {
  for (int size = 9; size <= 30; ++size) popup.AddRow(std::to_string(size));
}

void prefs::fillcolor(fw::RectangleControl& swatch) {
  fw::Color c = swatch.FillColor();
  if (fw::SelectColor(c, Strings::selectacolor())) swatch.SetFillColor(c);
}
