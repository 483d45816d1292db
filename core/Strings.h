#pragma once
// The interface texts. Every text the program shows has an accessor here, named after its
// key (Strings::cancel()); a key that is a C++ keyword gets a trailing underscore
// (Strings::delete_() reads the key "delete"). An accessor hands "Strings." and the key,
// the English text and the caller's language to the framework's lookup and returns what
// comes back, untouched: placeholders "%1" to "%5" stay for the caller to fill (Fill).
// Nothing is cached, so a text asked for twice is looked up twice, and a caption built
// earlier still compares equal with a fresh lookup.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Strings {

#define KC_STRING(key, text) std::string key(std::string_view language = {});
#define KC_STRING_AS(name, key, text) std::string name(std::string_view language = {});
#include "core/Strings.def"
#undef KC_STRING
#undef KC_STRING_AS

struct Entry {
  const char* key;      // as written, case kept
  const char* english;  // UTF-8
};
// Every text of the module, in the module's order.
std::span<const Entry> All();

// The text of a key that the caller builds ("serverdownerr" and a code), through the same
// lookup as its accessor. Case matters. A key the module lacks raises KeyNotFoundException.
std::string Lookup(std::string_view key, std::string_view language = {});
bool HasKey(std::string_view key);

// Replaces "%1" with the first value, "%2" with the second and so on, every occurrence, in
// one pass over the text: a value that itself holds "%2" stays as it is. A placeholder
// with no value given stays in place.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace Strings
