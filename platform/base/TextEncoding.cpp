#include "platform/base/TextEncoding.h"

#include <glib.h>

#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/base/Exceptions.h"
#include "platform/files/StreamEncoding.h"
#include "platform/base/String.h"
#include "platform/base/StringSearch.h"

namespace fw {

// A single-byte encoding keeps its 256 characters, decoded once through iconv, and the way
// back; every other encoding hands the work to iconv on each call.
struct TextEncoding::Codec {
  std::string name;
  std::string iconvName;
  bool utf8 = false;
  bool singleByte = false;
  struct Char {
    char bytes[4] = {};
    uint8_t length = 0;
  };
  std::array<Char, 256> decode;  // UTF-8 of each byte, U+FFFD for a byte with no character
  std::unordered_map<gunichar, char> encode;
};

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";
constexpr size_t kMaxNamedCodecs = 256;

struct Known {
  const char* internetName;
  const char* iconvName;
  bool singleByte;
};

// Offered in this order; names the local iconv lacks are left out of All().
constexpr Known kKnown[] = {
    {"UTF-8", "UTF-8", false},          {"windows-1252", "WINDOWS-1252", true},
    {"macintosh", "MACINTOSH", true},   {"ISO-8859-1", "ISO-8859-1", true},
    {"US-ASCII", "ASCII", true},        {"UTF-16", "UTF-16", false},
    {"UTF-16BE", "UTF-16BE", false},    {"UTF-16LE", "UTF-16LE", false},
    {"UTF-32", "UTF-32", false},        {"ISO-8859-2", "ISO-8859-2", true},
    {"ISO-8859-5", "ISO-8859-5", true}, {"ISO-8859-7", "ISO-8859-7", true},
    {"ISO-8859-9", "ISO-8859-9", true}, {"ISO-8859-15", "ISO-8859-15", true},
    {"windows-1250", "WINDOWS-1250", true}, {"windows-1251", "WINDOWS-1251", true},
    {"windows-1253", "WINDOWS-1253", true}, {"windows-1254", "WINDOWS-1254", true},
    {"windows-1255", "WINDOWS-1255", true}, {"windows-1256", "WINDOWS-1256", true},
    {"KOI8-R", "KOI8-R", true},         {"Shift_JIS", "SHIFT_JIS", false},
    {"EUC-JP", "EUC-JP", false},        {"ISO-2022-JP", "ISO-2022-JP", false},
    {"GB2312", "GB2312", false},        {"GBK", "GBK", false},
    {"GB18030", "GB18030", false},      {"Big5", "BIG5", false},
    {"EUC-KR", "EUC-KR", false},
};

gunichar decodeOne(std::string_view s, size_t& i) {
  size_t next = String::detail::NextChar(s, i);
  gunichar c = g_utf8_get_char_validated(s.data() + i, static_cast<gssize>(next - i));
  i = next;
  return c;
}

std::shared_ptr<const TextEncoding::Codec> makeCodec(const std::string& name, const std::string& iconvName, bool singleByte) {
  auto codec = std::make_shared<TextEncoding::Codec>();
  codec->name = name;
  codec->iconvName = iconvName;
  codec->utf8 = iconvName == "UTF-8";
  if (!codec->utf8) StreamEncoding::Check(iconvName);
  codec->singleByte = singleByte;
  if (singleByte) {
    for (int b = 0; b < 256; ++b) {
      std::string one(1, static_cast<char>(b));
      std::string text = b < 0x80 ? one : StreamEncoding::ToUTF8(one, iconvName);
      // Windows-1252 leaves five bytes undefined; they keep their C1 control characters
      // so that such bytes survive a round trip, as browsers treat them.
      if (text == kReplacement && String::Equals(name, "windows-1252")) text = String::Chr(b);
      auto& slot = codec->decode[b];
      slot.length = static_cast<uint8_t>(text.copy(slot.bytes, sizeof slot.bytes));
      if (text != kReplacement && !text.empty()) {
        size_t at = 0;
        codec->encode.emplace(decodeOne(text, at), static_cast<char>(b));
      }
    }
  }
  return codec;
}

}  // namespace

TextEncoding::TextEncoding() : TextEncoding(UTF8()) {}

TextEncoding TextEncoding::UTF8() { return FromInternetName("UTF-8"); }
TextEncoding TextEncoding::WindowsLatin1() { return FromInternetName("windows-1252"); }
TextEncoding TextEncoding::MacRoman() { return FromInternetName("macintosh"); }
TextEncoding TextEncoding::ISOLatin1() { return FromInternetName("ISO-8859-1"); }
TextEncoding TextEncoding::ASCII() { return FromInternetName("US-ASCII"); }

namespace {
std::mutex& namesLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_map<std::string, std::shared_ptr<const TextEncoding::Codec>>& namedCodecs() {
  static std::unordered_map<std::string, std::shared_ptr<const TextEncoding::Codec>> byName;
  return byName;
}
}  // namespace

size_t TextEncoding::NamesKept() {
  std::lock_guard<std::mutex> guard(namesLock());
  return namedCodecs().size();
}

TextEncoding TextEncoding::FromInternetName(std::string_view name) {
  std::mutex& lock = namesLock();
  auto& byName = namedCodecs();
  std::string key = String::CaseFold(name);
  {
    std::lock_guard<std::mutex> guard(lock);
    auto it = byName.find(key);
    if (it != byName.end()) return TextEncoding(it->second);
  }
  std::shared_ptr<const Codec> codec;
  for (const Known& k : kKnown) {
    if (String::Equals(name, k.internetName) || String::Equals(name, k.iconvName)) {
      codec = makeCodec(k.internetName, k.iconvName, k.singleByte);
      break;
    }
  }
  if (!codec) {
    if (String::Equals(name, "utf8")) return UTF8();
    codec = makeCodec(std::string(name), std::string(name), false);  // raises for an unknown name
  }
  std::lock_guard<std::mutex> guard(lock);
  // A server names its encoding: the spellings iconv takes are many, the encodings few.
  if (byName.size() >= kMaxNamedCodecs) return TextEncoding(codec);
  return TextEncoding(byName.emplace(key, codec).first->second);
}

const std::vector<TextEncoding>& TextEncoding::All() {
  static const std::vector<TextEncoding> all = [] {
    std::vector<TextEncoding> list;
    for (const Known& k : kKnown) {
      try {
        list.push_back(FromInternetName(k.internetName));
      } catch (const UnsupportedFormatException&) {
      }
    }
    return list;
  }();
  return all;
}

const std::string& TextEncoding::InternetName() const { return codec_->name; }
bool TextEncoding::IsUTF8() const { return codec_->utf8; }
bool TextEncoding::operator==(const TextEncoding& other) const { return codec_->name == other.codec_->name; }

std::string TextEncoding::ToUTF8(std::string_view bytes) const {
  if (codec_->utf8) return MakeValidUTF8(bytes);
  if (!codec_->singleByte) return StreamEncoding::ToUTF8(bytes, codec_->iconvName);
  // Sized for the worst case, filled, then cut to what was written.
  std::string out(bytes.size() * 3, '\0');
  char* to = out.data();
  for (unsigned char b : bytes) {
    const Codec::Char& c = codec_->decode[b];
    for (uint8_t k = 0; k < c.length; ++k) *to++ = c.bytes[k];
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

std::string TextEncoding::FromUTF8(std::string_view text) const {
  if (codec_->utf8) return MakeValidUTF8(text);
  if (!codec_->singleByte) return StreamEncoding::FromUTF8(text, codec_->iconvName);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char b = text[i];
    if (b < 0x80 && codec_->decode[b].length == 1) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    auto it = codec_->encode.find(decodeOne(text, i));
    out += it == codec_->encode.end() ? '?' : it->second;
  }
  return out;
}

std::string ConvertEncoding(std::string_view bytes, const TextEncoding& from, const TextEncoding& to) {
  return to.FromUTF8(from.ToUTF8(bytes));
}

namespace {
// The length of the well-formed UTF-8 sequence at i, or 0 when the byte there starts none.
// The ranges of the first continuation byte keep out overlong forms, surrogates and values
// past U+10FFFF, so the accepted sequences are exactly the well-formed ones.
size_t wellFormedAt(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t more;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) more = 1;
  else if (b == 0xE0) more = 2, lo = 0xA0;
  else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) more = 2;
  else if (b == 0xED) more = 2, hi = 0x9F;
  else if (b == 0xF0) more = 3, lo = 0x90;
  else if (b >= 0xF1 && b <= 0xF3) more = 3;
  else if (b == 0xF4) more = 3, hi = 0x8F;
  else return 0;
  if (i + more >= s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k <= more; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return more + 1;
}
}  // namespace

// The end of the well-formed prefix of the text: ASCII is skipped eight bytes at a time.
size_t wellFormedPrefix(std::string_view text, size_t i) {
  const size_t n = text.size();
  while (i < n) {
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t len = wellFormedAt(text, i);
    if (len == 0) return i;
    i += len;
  }
  return n;
}

// Own walk rather than g_utf8_validate, which refuses NUL bytes that binary-safe text may hold.
bool IsValidUTF8(std::string_view text) { return wellFormedPrefix(text, 0) == text.size(); }

// One pass into a buffer sized for the worst case (every byte replaced); each byte that
// starts no well-formed sequence becomes one U+FFFD, so what follows a broken sequence is kept.
std::string MakeValidUTF8(std::string_view text) {
  size_t i = wellFormedPrefix(text, 0);
  if (i == text.size()) return std::string(text);
  std::string out(text.size() * 3, '\0');
  std::memcpy(out.data(), text.data(), i);
  char* to = out.data() + i;
  while (i < text.size()) {
    const size_t good = wellFormedPrefix(text, i);
    std::memcpy(to, text.data() + i, good - i);
    to += good - i;
    i = good;
    if (i < text.size()) {
      std::memcpy(to, kReplacement, 3);
      to += 3;
      ++i;
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

std::string CutUTF8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  // Step back over continuation bytes to the start of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace fw
