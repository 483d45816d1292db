// The translator pane: the reader's language and switches, the cache button, and the own
// engine with its key and, for OpenAI, its model. The key field stays masked.
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/prefs/PrefsServices.h"
#include "windows/prefs/prefs.h"

namespace {
// Used when the translator's configuration names no models.
const std::vector<std::string> kBuiltInModels = {"gpt-6-luna", "gpt-6.1-sol", "gpt-6-astra"};
}  // namespace

// Fills the pane's controls from the stored preferences. Each control is looked up and skipped
// when absent. Popup rows carry the stored value as their tag, so matching goes by tag and the
// captions can be translated freely.
void prefs::loadTranslator() {
  if (auto p = translateLangPopup()) {
    p->DeleteAllRows();
    // Captions are held as functions and called as each row is added, so they are fetched anew on
    // every load.
    const std::pair<std::string (*)(std::string_view), const char*> languages[] = {
        {Strings::lang_name_en, "en"}, {Strings::lang_name_es, "es"}, {Strings::lang_name_fr, "fr"},
        {Strings::lang_name_de, "de"}, {Strings::lang_name_it, "it"}, {Strings::lang_name_ru, "ru"},
        {Strings::lang_name_tr, "tr"}, {Strings::lang_name_pt, "pt"}, {Strings::lang_name_zh, "zh"},
        {Strings::lang_name_ja, "ja"}, {Strings::lang_name_sv, "sv"}};
    // Stays -1, which selects no row, when the stored language matches no tag.
    int64_t chosen = -1;
    for (const auto& [name, tag] : languages) {
      p->AddRow(name({}));
      p->SetRowTagAt(p->RowCount() - 1, fw::Variant(std::string(tag)));
      if (chosen < 0 && Pref::translateTargetLang == tag) chosen = p->RowCount() - 1;
    }
    p->SetListIndex(chosen);
  }
  if (auto c = translateEnabledCheck()) c->SetValue(Pref::translateEnabled);
  if (auto p = translateByoProviderPopup()) {
    p->DeleteAllRows();
    const std::pair<std::string, const char*> engines[] = {
        {Strings::translate_byo_none(), ""}, {"DeepL", "deepl"}, {"OpenAI", "openai"}, {"Google Translate", "google"}};
    // Row 0 is the entry for no engine of one's own, with an empty tag, and also serves as "not
    // found yet". A stored "openai" matches at i = 2; an unknown name leaves 0.
    int64_t chosen = 0;
    for (size_t i = 0; i < std::size(engines); ++i) {
      p->AddRow(engines[i].first);
      p->SetRowTagAt(int64_t(i), fw::Variant(std::string(engines[i].second)));
      if (chosen == 0 && i > 0 && Pref::translateCustomProvider == engines[i].second) chosen = int64_t(i);
    }
    p->SetListIndex(chosen);
  }
  if (auto f = translateByoApiKeyField()) f->SetText(Pref::translateCustomApiKey);
  if (auto p = translateByoOpenAIModelPopup()) {
    p->DeleteAllRows();
    // The model hook may be unset. That and an empty answer both end in the built-in list, so row
    // 0 exists below.
    auto models = PrefsServices::Current().OpenAIModelList ? PrefsServices::Current().OpenAIModelList()
                                                           : std::vector<std::string> {};
    if (models.empty()) models = kBuiltInModels;
    int64_t chosen = -1;
    for (const auto& m : models) {
      p->AddRow(m);
      p->SetRowTagAt(p->RowCount() - 1, fw::Variant(m));
      if (chosen < 0 && m == Pref::translateOpenAIModel) chosen = p->RowCount() - 1;
    }
    // A stored model the list lacks shows as the custom name.
    p->SetListIndex(chosen < 0 ? 0 : chosen);
    // Filled after the row is selected, because the popup's change handler empties this field.
    // With the built-in list, a stored "gpt-6-astra" selects row 2 and leaves the field empty; a
    // stored "my-model" shows row 0 and puts "my-model" here.
    if (auto f = translateByoCustomModelField()) f->SetText(chosen < 0 ? Pref::translateOpenAIModel : std::string());
  }
}

void prefs::UpdateByoOpenAIVisibility() {
  auto p = translateByoProviderPopup();
  // The index is checked before the tag is read, since a popup with no selection has no row to
  // ask.
  const bool openai = p && p->ListIndex() >= 0 && p->RowTagAt(p->ListIndex()).StringValue() == "openai";
  if (auto c = translateByoOpenAIModelLabel()) c->SetVisible(openai);
  if (auto c = translateByoOpenAIModelPopup()) c->SetVisible(openai);
  if (auto c = translateByoCustomModelField()) c->SetVisible(openai);
}

void prefs::translateByoProviderPopup_Change() { UpdateByoOpenAIVisibility(); }

// Picking a listed model drops the custom name, so the field does not go on showing another model
// than the chosen row.
void prefs::translateByoOpenAIModelPopup_Change() {
  if (auto f = translateByoCustomModelField()) f->SetText("");
}

void prefs::translateClearCacheBtn_Action() {
  auto& s = PrefsServices::Current();
  // Counted before the clear, because the message reports how many entries there were. Without a
  // count hook it reports 0.
  const int64_t n = s.TranslatorCacheEntryCount ? s.TranslatorCacheEntryCount() : 0;
  if (s.TranslatorCacheClear) s.TranslatorCacheClear();
  fw::MessageBox(Strings::Fill(Strings::translate_cache_cleared(), {std::to_string(n)}));
}
