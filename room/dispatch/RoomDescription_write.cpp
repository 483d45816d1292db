// Laying out a room description. Offsets are 16-bit and count from the start of the
// variable area; the save builder's size limits keep every one of them in range.
#include "platform/base/TextEncoding.h"
#include "wire/KeldarCrypt.h"
#include "room/dispatch/RoomDescription.h"

namespace {

// The variable area as it grows, in the connection's byte order.
class Area {
public:
  explicit Area(bool little) : mLittle(little) {}

  // Only the low 16 bits are kept and negatives go out in two's complement: -2 becomes FF FE in
  // big-endian order.
  void int16(int64_t v) { put(static_cast<uint64_t>(v), 2); }
  void int32(int64_t v) { put(static_cast<uint64_t>(v), 4); }
  // One length byte, then at most 255 bytes. Empty text still takes one byte, a zero length, so
  // its offset stays readable.
  void pstring(const std::string& bytes) {
    // UTF-8 text is cut between characters, never inside one.
    size_t n = bytes.size() > 255 ? 255 : bytes.size();
    if (n < bytes.size() && fw::IsValidUTF8(bytes)) n = fw::CutUTF8(bytes, 255).size();
    bytes_.push_back(static_cast<char>(n));
    bytes_.append(bytes, 0, n);
  }
  void cstring(const std::string& bytes) {
    bytes_.append(bytes);
    bytes_.push_back('\0');
  }
  void raw(const std::string& bytes) { bytes_.append(bytes); }
  void zeros(int64_t n) { bytes_.append(static_cast<size_t>(n), '\0'); }
  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
  const std::string& bytes() const { return bytes_; }

private:
  // The shift picks which byte goes first: 0x1234 is written 34 12 in little-endian order and 12
  // 34 otherwise.
  void put(uint64_t v, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = mLittle ? 8 * i : 8 * (width - 1 - i);
      bytes_.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
  }
  bool mLittle;
  std::string bytes_;
};

}  // namespace

// Builds the variable area first and the fixed 52-byte head last, because the head needs offsets
// known only once the area is laid out. The field order must match what Read expects.
std::string RoomDescription::Write(bool little, bool withPaint, int64_t* paintBytes) const {
  Area area(little);
  area.pstring(name);
  const int64_t backgroundAt = area.size();
  area.pstring(background);
  const int64_t artistAt = area.size();
  area.pstring(artist);
  const int64_t passwordAt = area.size();
  area.pstring(password.empty() ? std::string()
                                : KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(password.substr(0, 255))));

  const int64_t spotTable = area.size();
  const int64_t spotCount = static_cast<int64_t>(spots.size());
  // Where the spots' own lists will start, just past the table. With the table at 40 and two spots
  // that is 40 + 96 = 136. The lists gather in spotData meanwhile, so the records stay contiguous.
  int64_t b = spotTable + kSpotRecord * spotCount;
  Area spotData(little);
  for (const Spot& s : spots) {
    // Element 0 is no coordinate: five elements give (5 - 1) / 2 = 2 corners, and an empty vector
    // gives 0.
    const int64_t pairs = (static_cast<int64_t>(s.Points.size()) - 1) / 2;
    area.int32(0);
    area.int32(s.flags);
    area.int32(0);
    area.int32(s.refCon);
    area.int16(s.y);
    area.int16(s.x);
    area.int16(s.id);
    area.int16(s.dest);
    area.int16(pairs > 0 ? pairs : 0);
    // Taken before the corners are appended, so it names the first of them. The state, name and
    // script offsets below depend on the same order.
    area.int16(b + spotData.size());
    for (int64_t k = 1; k <= pairs; ++k) {
      // On the wire y precedes x, the reverse of the order in Points.
      spotData.int16(s.Points[2 * k]);
      spotData.int16(s.Points[2 * k - 1]);
    }
    area.int16(s.type);
    area.zeros(6);
    area.int16(s.state);
    area.int16(static_cast<int64_t>(s.stateInfos.size()));
    area.int16(b + spotData.size());
    for (const State& st : s.stateInfos) {
      spotData.int16(st.picId);
      spotData.int16(0);
      spotData.int16(st.picY);
      spotData.int16(st.picX);
    }
    area.int16(b + spotData.size());
    spotData.pstring(s.name);
    area.int16(b + spotData.size());
    spotData.cstring(s.script);
    area.int16(0);
  }
  area.raw(spotData.bytes());
  // From here b equals area.size() again; the tables that follow take their offsets from it, so
  // each later append must advance b by the same length.
  b += spotData.size();

  const int64_t pictureTable = b;
  // b skips the whole picture table at once, because the names follow it as one block.
  b += kPictureRecord * static_cast<int64_t>(pictures.size());
  Area names(little);
  for (const Picture& p : pictures) {
    area.int32(0);
    area.int16(p.id);
    area.int16(b + names.size());
    names.pstring(p.fullname);
    area.int16(p.transparency);
    area.int16(0);
  }
  area.raw(names.bytes());
  b += names.size();

  const int64_t looseAt = b;
  for (const LooseProp& p : looseProps) {
    // Each record links to the next by offset. The last link points just past the list, which is
    // harmless to Read because it stops at the count.
    area.int16(b + kLoosePropRecord);
    area.int16(0);
    area.int32(p.id);
    area.int32(static_cast<int64_t>(p.crc));
    area.zeros(8);
    area.int16(p.y);
    area.int16(p.x);
    b += kLoosePropRecord;
  }

  int64_t strokeCount = 0;
  int64_t strokesAt = 0;
  const int64_t paintStart = area.size();
  if (withPaint) {
    for (const Stroke& s : strokes) {
      // Empty strokes get no record and are not counted, so the head's count must come from
      // strokeCount and not from strokes.size().
      if (s.rawData.empty()) continue;
      const int64_t record = b;
      const int64_t len = static_cast<int64_t>(s.rawData.size());
      // A record at 200 with 30 data bytes has its data at 210 and links to 240.
      area.int16(record + kStrokeRecord + len);
      area.int16(0);
      area.int16(s.type);
      area.int16(len);
      area.int16(record + kStrokeRecord);
      area.raw(s.rawData);
      if (strokeCount++ == 0) strokesAt = record;
      b += kStrokeRecord + len;
    }
  }
  if (paintBytes) *paintBytes = area.size() - paintStart;

  Area head(little);
  head.int32(0x73526F6D);  // 'sRom'
  // The length leaves out the first 12 header bytes: the remaining 40 of the head plus the area.
  // An area of 100 gives 140 in a message of 152 bytes.
  head.int32(area.size() + 40);
  head.int32(0);
  head.int32(flags);
  head.int32(0);
  head.int16(id);
  // The name's offset, 0 because the name is written first in the area.
  head.int16(0);
  head.int16(backgroundAt);
  head.int16(artistAt);
  head.int16(passwordAt);
  head.int16(spotCount);
  head.int16(spotTable);
  head.int16(static_cast<int64_t>(pictures.size()));
  head.int16(pictureTable);
  head.int16(strokeCount);
  head.int16(strokesAt);
  head.int16(userCount);
  head.int16(static_cast<int64_t>(looseProps.size()));
  head.int16(looseAt);
  head.int16(0);
  head.int16(area.size());
  return head.bytes() + area.bytes();
}
