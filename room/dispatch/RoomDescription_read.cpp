// Reading a room description. Counts are followed exactly as given; every read goes
// through the block's bounds checks, so a count or offset that points outside the
// message ends the read with OutOfBoundsException before anything reaches a room.
#include <algorithm>

#include "platform/base/Exceptions.h"
#include "wire/KeldarCrypt.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"

namespace {

// A well-formed description lays every list out once, so the bytes its lists take add
// up to less than the message. Lists that overlap far beyond that are a broken or
// hostile message; stopping there keeps a small message from making a huge room.
class ReadBudget {
public:
  explicit ReadBudget(int64_t messageSize) : mLeft(4 * messageSize + 4096) {}
  void take(int64_t bytes) {
    mLeft -= bytes;
    if (mLeft < 0) throw fw::OutOfBoundsException("room description lists overlap beyond the message");
  }

private:
  int64_t mLeft;
};

}  // namespace

uint8_t RoomDescription::LayerFromFlags(int64_t flags) {
  if ((flags & 0x04) != 0) return 1;
  if ((flags & 0x40) != 0) return 2;
  if ((flags & 0x01) != 0) return 3;
  return 0;
}

RoomDescription RoomDescription::Read(const fw::MemoryBlock& m) {
  RoomDescription d;
  d.littleEndian = m.LittleEndian();
  ReadBudget budget(m.Size());
  // The fifteen offset and count fields of the fixed record, 1-based as they are named.
  int64_t f[16] = {};
  for (int i = 1; i <= 15; ++i) f[i] = m.Int16Value(20 + 2 * i);
  auto at = [](int64_t offset) { return kVariableStart + offset; };

  d.flags = m.Int32Value(12);
  d.id = m.Int16Value(20);
  d.name = m.PString(at(f[1]));
  d.background = m.PString(at(f[2]));
  d.artist = m.PString(at(f[3]));
  {
    const int64_t where = at(f[4]);
    const int64_t len = m.UInt8Value(where);
    d.password = KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(m.StringValue(where + 1, len)));
  }

  const int64_t loose = m.Int16Value(44);
  for (int64_t i = 0, pos = at(m.Int16Value(46)); i < loose; ++i) {
    budget.take(kLoosePropRecord);
    LooseProp p;
    p.y = m.Int16Value(pos + 20);
    p.x = m.Int16Value(pos + 22);
    p.id = m.Int32Value(pos + 4);
    p.crc = static_cast<uint32_t>(m.Int32Value(pos + 8));
    d.looseProps.push_back(p);
    pos = at(m.Int16Value(pos));
  }

  int64_t corners = 0;  // of the spots read so far
  for (int64_t i = 0; i < f[5]; ++i) {
    const int64_t r = at(f[6]) + kSpotRecord * i;
    budget.take(kSpotRecord);
    Spot s;
    s.flags = m.Int32Value(r + 4);
    s.drawlayer = LayerFromFlags(s.flags);
    s.refCon = m.Int32Value(r + 12);
    s.y = m.Int16Value(r + 16);
    s.x = m.Int16Value(r + 18);
    s.id = m.Int16Value(r + 20);
    s.dest = m.Int16Value(r + 22);
    const int64_t points = m.Int16Value(r + 24);
    const int64_t pointList = at(m.Int16Value(r + 26));
    s.type = m.Int16Value(r + 28);
    s.state = m.Int16Value(r + 36);
    const int64_t states = m.Int16Value(r + 38);
    const int64_t stateList = at(m.Int16Value(r + 40));
    s.name = m.PString(at(m.Int16Value(r + 42)));
    s.script = m.CString(at(m.Int16Value(r + 44)));
    budget.take(static_cast<int64_t>(s.script.size()));
    if (points > 0 && corners + points > DoorInfo::kMaxRoomCorners) {
      s.cornersLeftOut = points;
    } else {
      for (int64_t k = 0; k < points; ++k) {
        budget.take(4);
        const int64_t p = pointList + 4 * k;
        s.Points.push_back(m.Int16Value(p + 2));
        s.Points.push_back(m.Int16Value(p));
      }
      corners += std::max<int64_t>(points, 0);
    }
    for (int64_t k = 0; k < states; ++k) {
      budget.take(8);
      const int64_t p = stateList + 8 * k;
      s.stateInfos.push_back({ m.Int16Value(p), m.Int16Value(p + 6), m.Int16Value(p + 4) });
    }
    d.spots.push_back(std::move(s));
  }

  for (int64_t i = 0; i < f[7]; ++i) {
    const int64_t r = at(f[8]) + kPictureRecord * i;
    budget.take(kPictureRecord);
    Picture p;
    p.fullname = m.PString(at(m.Int16Value(r + 6)));
    p.id = m.Int16Value(r + 4);
    p.transparency = m.Int16Value(r + 8);
    d.pictures.push_back(std::move(p));
  }

  for (int64_t i = 0, pos = at(f[10]); i < f[9]; ++i) {
    const int64_t len = m.UInt16Value(pos + 6);
    budget.take(kStrokeRecord + len);
    Stroke s;
    s.type = m.Int16Value(pos + 4);
    s.rawData = m.StringValue(at(m.Int16Value(pos + 8)), len);
    d.strokes.push_back(std::move(s));
    pos = at(m.Int16Value(pos));
  }
  return d;
}
