#pragma once
// Text encodings by their internet names. Text inside the program is UTF-8; bytes in another
// encoding come in through ToUTF8 (the framework's DefineEncoding) and go out through FromUTF8
// (its ConvertEncoding). The single-byte encodings the chat servers and old files use
// (Windows-1252, Mac Roman, ISO-8859-1, US-ASCII) convert through tables; others through iconv.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TextEncoding {
public:
  TextEncoding();  // UTF-8

  static TextEncoding UTF8();
  static TextEncoding WindowsLatin1();  // windows-1252
  static TextEncoding MacRoman();       // macintosh
  static TextEncoding ISOLatin1();      // ISO-8859-1
  static TextEncoding ASCII();          // US-ASCII
  // Raises UnsupportedFormatException for a name no converter knows (case is not significant).
  // The converters are kept by name up to a bound: a server names its own, and the
  // spellings iconv takes are endless ("UTF-8//" and anything).
  static TextEncoding FromInternetName(std::string_view name);
  static size_t NamesKept();
  // Every encoding the program offers, in a fixed order, UTF-8 first.
  static const std::vector<TextEncoding>& All();

  const std::string& InternetName() const;
  bool IsUTF8() const;
  bool operator==(const TextEncoding& other) const;

  // Bytes in this encoding -> UTF-8. Bytes that do not decode become U+FFFD; for UTF-8
  // itself invalid sequences are replaced the same way.
  std::string ToUTF8(std::string_view bytes) const;
  // UTF-8 -> bytes in this encoding; characters it lacks become "?".
  std::string FromUTF8(std::string_view text) const;

  struct Codec;  // conversion state, shared by all copies of one encoding

private:
  explicit TextEncoding(std::shared_ptr<const Codec> codec) : codec_(std::move(codec)) {}
  std::shared_ptr<const Codec> codec_;
};

// The framework's names for the two directions.
inline std::string DefineEncoding(std::string_view bytes, const TextEncoding& enc) { return enc.ToUTF8(bytes); }
inline std::string ConvertEncoding(std::string_view text, const TextEncoding& enc) { return enc.FromUTF8(text); }
// Bytes in one encoding re-coded into another.
std::string ConvertEncoding(std::string_view bytes, const TextEncoding& from, const TextEncoding& to);

// UTF-8 checks and repairs.
bool IsValidUTF8(std::string_view text);
std::string MakeValidUTF8(std::string_view text);  // damaged bytes become U+FFFD
// At most maxBytes bytes of the text, never ending inside a UTF-8 character.
std::string CutUTF8(std::string_view text, size_t maxBytes);

}  // namespace fw
