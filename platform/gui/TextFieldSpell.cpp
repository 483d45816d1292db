// Spell checking of a one-line field, on the desktop's checker for entries.
#include "platform/gui/TextFieldSpell.h"

#include <gspell/gspell.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"

namespace fw::spell {

std::string PickLanguage(const std::vector<std::string>& localeNames, const std::vector<std::string>& installed) {
  auto has = [&](const std::string& code) { return std::find(installed.begin(), installed.end(), code) != installed.end(); };
  for (const std::string& name : localeNames)
    if (has(name)) return name;
  // A user of Austrian German is better served by a German dictionary than by English.
  for (const std::string& name : localeNames) {
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") continue;
    for (const std::string& code : installed)
      if (code.substr(0, code.find('_')) == language) return code;
  }
  if (has("en_US")) return "en_US";
  return installed.empty() ? std::string() : installed.front();
}

}  // namespace fw::spell

namespace fw {

namespace {
const GspellLanguage* chosenLanguage() {
  std::vector<std::string> names, installed;
  for (const gchar* const* n = g_get_language_names(); n && *n; ++n) names.emplace_back(*n);
  for (const GList* l = gspell_language_get_available(); l; l = l->next)
    installed.emplace_back(gspell_language_get_code(static_cast<const GspellLanguage*>(l->data)));
  const std::string code = spell::PickLanguage(names, installed);
  return code.empty() ? nullptr : gspell_language_lookup(code.c_str());
}

GspellEntryBuffer* spellBuffer(void* entry) {
  return gspell_entry_buffer_get_from_gtk_entry_buffer(gtk_entry_get_buffer(GTK_ENTRY(entry)));
}
}  // namespace

// Listing the dictionaries loads every provider the desktop has, and the chosen one is read
// from disk: neither belongs before the window is first on the screen. A field turned on
// keeps its mark at once and gets its checker when the loop is next free after it is first
// shown; what was typed or set before is checked then.
void TextField::SetSpellCheck(bool on) {
  const bool was = spellCheck_;
  spellCheck_ = on;
  if (on == was) return;
  if (!on) {
    if (spellLater_) g_source_remove(std::exchange(spellLater_, 0u));
    if (gspell_entry_buffer_get_spell_checker(spellBuffer(widget())))
      gspell_entry_set_inline_spell_checking(gspell_entry_get_from_gtk_entry(GTK_ENTRY(widget())), FALSE);
    return;
  }
  if (gspell_entry_buffer_get_spell_checker(spellBuffer(widget()))) {
    startSpellCheck();
    return;
  }
  if (!spellHooked_) {
    spellHooked_ = true;
    g_signal_connect_after(widget(), "map", G_CALLBACK(+[](GtkWidget*, gpointer self) {
      static_cast<TextField*>(self)->spellWhenShown();
    }), this);
  }
  if (gtk_widget_get_mapped(GTK_WIDGET(widget()))) spellWhenShown();
}

void TextField::spellWhenShown() {
  if (!spellCheck_ || spellLater_ || gspell_entry_buffer_get_spell_checker(spellBuffer(widget()))) return;
  spellLater_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, +[](gpointer self) -> gboolean {
    auto* field = static_cast<TextField*>(self);
    field->spellLater_ = 0;
    Guarded([&] { if (field->spellCheck_) field->startSpellCheck(); });
    return G_SOURCE_REMOVE;
  }, this, nullptr);
}

void TextField::startSpellCheck() {
  GspellEntryBuffer* buffer = spellBuffer(widget());
  if (!gspell_entry_buffer_get_spell_checker(buffer)) {
    // Without a dictionary the checker would take every word for right: leave the field plain.
    const GspellLanguage* language = chosenLanguage();
    if (!language) return;
    GspellChecker* checker = gspell_checker_new(language);
    gspell_entry_buffer_set_spell_checker(buffer, checker);
    g_object_unref(checker);
  }
  gspell_entry_set_inline_spell_checking(gspell_entry_get_from_gtk_entry(GTK_ENTRY(widget())), TRUE);
}

TextField::~TextField() {
  if (spellLater_) g_source_remove(spellLater_);
}

}  // namespace fw
