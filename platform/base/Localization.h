#pragma once
// The framework's localised-text lookup. Texts are known by a full name such as
// "Strings.cancel"; each language has its own table of translations, empty unless
// something adds to it (a language file, later). Every miss gives back the caller's
// default exactly as passed, so a program with no translations shows its own texts.
#include <string>
#include <string_view>

namespace fw::Localization {

// The translation of fullName in language, else english unchanged. The empty language
// means the interface language. A regional code ("de_AT", "de-AT") falls back to its
// base language ("de") before it falls back to english.
std::string Lookup(std::string_view fullName, std::string_view english, std::string_view language);

// The language the empty code stands for: the one set below, else the first of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG ("de" from "de_DE.UTF-8"), else "en".
std::string InterfaceLanguage();
void SetInterfaceLanguage(std::string_view language);  // empty: back to the environment

// Adds or replaces one translation; language codes are compared without regard to case.
void AddTranslation(std::string_view language, std::string_view fullName, std::string_view text);
void ClearTranslations();

}  // namespace fw::Localization
