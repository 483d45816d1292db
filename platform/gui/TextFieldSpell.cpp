// Spell checking of a one-line field, on the desktop's checker for entries.
#include "platform/gui/TextFieldSpell.h"

#include <gspell/gspell.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gui/TextField.h"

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
}  // namespace

void TextField::SetSpellCheck(bool on) {
  const bool was = spellCheck_;
  spellCheck_ = on;
  if (on == was) return;
  auto* entry = GTK_ENTRY(widget());
  if (!on) {
    gspell_entry_set_inline_spell_checking(gspell_entry_get_from_gtk_entry(entry), FALSE);
    return;
  }
  // Without a dictionary the checker would take every word for right: leave the field plain.
  const GspellLanguage* language = chosenLanguage();
  if (!language) return;
  GspellEntryBuffer* buffer = gspell_entry_buffer_get_from_gtk_entry_buffer(gtk_entry_get_buffer(entry));
  if (!gspell_entry_buffer_get_spell_checker(buffer)) {
    GspellChecker* checker = gspell_checker_new(language);
    gspell_entry_buffer_set_spell_checker(buffer, checker);
    g_object_unref(checker);
  }
  gspell_entry_set_inline_spell_checking(gspell_entry_get_from_gtk_entry(entry), TRUE);
}

}  // namespace fw
