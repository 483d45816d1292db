// The tagged block that follows the fixed part: (tag, length, value) entries, so that a
// setting can come and go without moving any other. Also the untagged tail of older records.
#include <algorithm>
#include <cctype>

#include "core/Pref.h"
#include "core/PrefFieldsIO.h"
#include "core/StringUtils.h"

namespace PrefFields {

using Pref::Place;

namespace {

// The largest length the two-byte length field of an entry can state.
constexpr int64_t kMaxEntry = 65535;
constexpr size_t kMaxTabs = 50;

// Gives null when the target holds a pointer to another type. The callers below dereference the
// result at once, so a row's encoding and its target type must agree.
template <class T>
T* as(const Target& t) {
  auto p = std::get_if<T*>(&t);
  return p ? *p : nullptr;
}

std::string lowerTrimmed(std::string v) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  v.erase(v.begin(), std::find_if_not(v.begin(), v.end(), blank));
  v.erase(std::find_if_not(v.rbegin(), v.rend(), blank).base(), v.end());
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return v;
}

// Compares a trimmed, lower-case copy, so " GPT-4o " is emptied too, while a name that matches
// none keeps its spelling and spaces.
void clearStockModel(std::string& model) {
  static const char* const kStock[] = {"gpt-4o-mini", "gpt-4o", "gpt-4-turbo", "gpt-3.5-turbo", "gpt-5-nano"};
  std::string key = lowerTrimmed(model);
  for (const char* stock : kStock)
    if (key == stock) model.clear();
}

// Length-prefixed texts one after another, as far as they go.
std::vector<std::string> unpackTexts(std::string_view bytes) {
  std::vector<std::string> texts;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t n = uint8_t(bytes[i++]);
    // A length reaching past the end is cut to what is left: a length byte of 5 before "ab" gives
    // "ab". A zero length still adds an empty text, so later fields keep their positions.
    n = std::min(n, bytes.size() - i);
    texts.emplace_back(bytes.substr(i, n));
    i += n;
  }
  return texts;
}

// A saved tab is one line of TAB-separated fields: a TAB or a line end inside a field would
// split it, so each becomes a space.
std::string tabField(std::string field) {
  for (char& c : field)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return field;
}

void readSavedTabs(std::string_view payload) {
  Pref::savedTabs.clear();
  // A payload of one byte or none counts as version 0 and returns below with the list empty; that
  // also keeps substr(1) from throwing on an empty payload.
  int version = payload.size() > 1 ? uint8_t(payload[0]) : 0;
  if (version != 1 && version != 2) return;
  size_t perTab = version == 1 ? 3 : 6;
  std::vector<std::string> texts = unpackTexts(payload.substr(1));
  // Stepping by whole tabs keeps the fields aligned when a tab is skipped. Skipped tabs do not
  // count towards kMaxTabs.
  for (size_t i = 0; i < texts.size() && Pref::savedTabs.size() < kMaxTabs; i += perTab) {
    std::string fields[6];
    for (size_t k = 0; k < perTab && i + k < texts.size(); ++k) fields[k] = tabField(Pref::DecodeStoredText(texts[i + k]));
    if (fields[0].empty() || fields[1].empty()) continue;
    std::string line = fields[0];
    // Tabs of version 1 have three fields; the other three are added empty, so a line holds six
    // fields either way.
    for (int k = 1; k < 6; ++k) line += "\t" + fields[k];
    Pref::savedTabs.push_back(std::move(line));
  }
}

// Whole tabs only: a session too long for one entry keeps the tabs that fit.
std::string savedTabsPayload() {
  std::string payload(1, char(2));
  for (const std::string& line : Pref::savedTabs) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() < 6) {
      size_t tab = line.find('\t', start);
      // A start one past the line's size marks a line used up, and the fields still lacking become
      // empty. A start equal to the size is the empty field after a closing TAB. Without the test,
      // substr would throw.
      fields.push_back(start <= line.size() ? line.substr(start, tab == std::string::npos ? tab : tab - start) : "");
      start = tab == std::string::npos ? line.size() + 1 : tab + 1;
    }
    std::string piece;
    for (const std::string& field : fields) piece += StringUtils::makePstring(Pref::CutUTF8(tabField(field), 255));
    // Stops at the first tab that does not fit, even if a shorter one follows, so what is saved is
    // an unbroken run from the front.
    if (int64_t(payload.size() + piece.size()) > kMaxEntry) break;
    payload += piece;
  }
  return payload;
}

// An entry's value as its row says, read from the entry's start; n is its stated length.
void readEntry(fw::BinaryStream& s, const Entry& e, int64_t n, ReadOutcome& out) {
  const Field& f = e.field;
  // A length outside the row's limits leaves the setting at the value it already has.
  if (n < e.needs) return;
  if (e.maxLength && n > e.maxLength) return;
  switch (f.enc) {
    case Enc::None: return;
    case Enc::Bytes: case Enc::PStr: {
      std::string v = f.enc == Enc::PStr ? s.ReadPString() : s.Read(n);
      switch (f.special) {
        case Special::SavedTabs: readSavedTabs(v); return;
        case Special::ApiKey:
          // An empty key does not count as found, so LoadSettings still turns to the secret store.
          if (!v.empty()) {
            Pref::translateCustomApiKey = std::move(v);
            out.apiKeyInRecord = true;
          }
          return;
        default: break;
      }
      std::string& target = *as<std::string>(f.target);
      target = std::move(v);
      if (e.textCheck) e.textCheck(target);
      if (f.special == Special::ModelName) clearStockModel(target);
      return;
    }
    case Enc::Double: {
      double v = s.ReadDouble();
      // Equal bounds mean no range. A value outside the range becomes the reset value, not the
      // nearest bound.
      if (e.doubleMin != e.doubleMax && (v < e.doubleMin || v > e.doubleMax)) v = e.doubleReset;
      *as<double>(f.target) = v;
      return;
    }
    case Enc::XY: {
      Place& place = *as<Place>(f.target);
      for (int i = 0; i < f.count; ++i) {
        int64_t v = s.ReadInt16();
        if (place.size() <= size_t(i)) place.resize(i + 1, 0);
        place[i] = v;
      }
      return;
    }
    default: break;
  }
  int64_t v = ReadNumber(s, f.enc);
  if (f.special == Special::NamesCheck) {
    Pref::SetMenuChecked("ViewShowNames", v != 0);
    // Tells readRecord that the record settled this check mark; otherwise it switches the names
    // on.
    out.namesSeen = true;
    return;
  }
  if (e.check) v = e.check(v);
  SetNumber(f.target, v);
}

// The value bytes of an entry; false when the entry is left out.
bool writeValue(fw::BinaryStream& s, const Entry& e) {
  const Field& f = e.field;
  switch (f.enc) {
    case Enc::None: return true;
    case Enc::Bytes: {
      std::string v;
      switch (f.special) {
        case Special::SavedTabs: v = savedTabsPayload(); break;
        case Special::ApiKey:  // the key lives in the secret store when there is one
          if (gWriteApiKey) v = Pref::translateCustomApiKey;
          break;
        case Special::DirectorySort: v = *as<std::string>(f.target) == "name" ? "name" : "pop"; break;
        case Special::PaintFont: {
          const std::string& font = *as<std::string>(f.target);
          v = font.size() > 63 ? "Arial" : font;
          break;
        }
        default: v = *as<std::string>(f.target); break;
      }
      // The row's writeMax counts only together with SkipEmpty; other rows are held to kMaxEntry
      // alone.
      if ((f.flags & SkipEmpty) && (v.empty() || v.size() > e.writeMax)) return false;
      if (int64_t(v.size()) > kMaxEntry) return false;  // would not fit its length
      s.Write(v);
      return true;
    }
    case Enc::Double: s.WriteDouble(*as<double>(f.target)); return true;
    case Enc::XY: {
      const Place& place = *as<Place>(f.target);
      // Coordinates the place lacks are written as 0, so the entry has f.count numbers whatever
      // the place's size.
      for (int i = 0; i < f.count; ++i) s.WriteInt16(int16_t(size_t(i) < place.size() ? place[i] : 0));
      return true;
    }
    default: break;
  }
  int64_t v = f.special == Special::NamesCheck ? Pref::MenuChecked("ViewShowNames") : Number(f.target);
  WriteNumber(s, f.enc, v);
  return true;
}

const Entry* findEntry(uint16_t tag) {
  for (const Entry& e : TaggedBlock())
    if (e.tag == tag) return &e;
  return nullptr;
}

}  // namespace

void ReadTagged(fw::BinaryStream& s, ReadOutcome& out) {
  s.ReadUInt8();  // the block's version: every version reads alike
  while (!s.EndOfFile()) {
    if (Remaining(s) < 4) {
      out.damaged = true;
      break;
    }
    uint16_t tag = s.ReadUInt16();
    int64_t n = s.ReadUInt16();
    // A stated length beyond the end stops the reading and marks the record damaged; entries read
    // before it stand.
    if (Remaining(s) < n) {
      out.damaged = true;
      break;
    }
    int64_t start = s.Position();
    if (const Entry* e = findEntry(tag)) readEntry(s, *e, n, out);
    // Goes to the stated end however much readEntry consumed, which is how unknown tags and
    // refused values are passed over.
    s.SetPosition(start + n);
  }
}

void ReadUntaggedTail(fw::BinaryStream& s) {
  ReadOutcome ignored;
  for (const Entry& e : UntaggedTail()) {
    if (s.EndOfFile()) return;
    // This tail states no lengths, so the largest one is passed. Each value starts where the one
    // before it ended, which makes the order of the rows part of the format.
    readEntry(s, e, kMaxEntry, ignored);
  }
  int64_t left = Remaining(s);
  // The count of bytes left tells which values follow: 6 is the flag, two 2-byte coordinates and
  // the visible flag, 5 lacks the first flag, and 1 is that flag alone. Any other count changes
  // nothing.
  if (left == 6 || left == 1) Pref::useWebPForProps = s.ReadBoolean();
  if (left == 6 || left == 5) {
    int64_t top = s.ReadInt16(), leftEdge = s.ReadInt16();
    if (Pref::EmojiPickerXY.size() < 2) Pref::EmojiPickerXY.resize(2, 0);
    Pref::EmojiPickerXY[0] = top;
    Pref::EmojiPickerXY[1] = leftEdge;
    Pref::EmojiPickerVisible = s.ReadBoolean();
  }
}

void WriteTagged(fw::BinaryStream& s) {
  s.Write("PTLV");
  s.WriteUInt8(1);
  for (const Entry& e : TaggedBlock()) {
    if (e.field.flags & ReadOnly) continue;
    int64_t start = s.Position();
    s.WriteUInt16(e.tag);
    // Holds the place of the length, which is known only once the value is written.
    s.WriteUInt16(0);
    bool kept = writeValue(s, e);
    int64_t end = s.Position();
    if (!kept || end - start - 4 > kMaxEntry) {
      // Cuts the header and any value bytes off again, so a dropped entry leaves no trace and the
      // next one starts here.
      s.SetPosition(start);
      s.SetLength(start);
      continue;
    }
    // The length sits after the two-byte tag. An entry from 100 to 106 gets 106 - 100 - 4 = 2
    // written at 102, and writing goes on at 106.
    s.SetPosition(start + 2);
    s.WriteUInt16(uint16_t(end - start - 4));
    s.SetPosition(end);
  }
}

}  // namespace PrefFields
