// The prop cache: caching props from server messages and bag records, lookups, holds on
// the rooms' props and pruning.
#include <algorithm>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Compression.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropFader.h"
#include "props/PropM.h"
#include "props/PropRooms.h"
#include "props/PropWebPAnim.h"

namespace PropM {

// Newest first, because both fromServer and fromBag insert at the front. PROPfind walks from the
// front, so when an id is cached twice the latest record wins.
std::vector<std::shared_ptr<PropInfo>> prop;
std::shared_ptr<PropWebPAnim> webpPropAnimator;

namespace {
int64_t lastForcePrune = 0;

// Built on first use and not null afterwards: SetPropRooms swaps a null argument for an empty
// PropRooms, so Rooms() can dereference it unchecked.
std::shared_ptr<PropRooms>& roomsRef() {
  static std::shared_ptr<PropRooms> rooms = std::make_shared<PropRooms>();
  return rooms;
}

std::shared_ptr<fw::Picture> native(const std::shared_ptr<MyPicture>& pic) {
  return pic ? pic->RBPicture(true) : nullptr;
}

const fw::Color kGreen = fw::Color::RGB(0, 136, 0);

// The size inflated server data must have; 0 when it comes uncompressed. Advanced props
// carry their whole block uncompressed.
int64_t inflatedSize(int64_t flags) {
  // Tested before the classic bits, so a prop that carries both kinds of flag still counts as
  // uncompressed.
  if (GetFlag(flags, PropFormatPNG) || GetFlag(flags, PropFormatWebP)) return 0;
  // All three sizes are 44 × 44 = 1936 pixels: at 20 bits that is 4840 bytes, at 32 bits 7744 and
  // at 16 bits 3872.
  if (GetFlag(flags, PropFormatS20Bit) || GetFlag(flags, PropFormat20Bit)) return 4840;
  if (GetFlag(flags, PropFormat32Bit)) return 7744;
  if (GetFlag(flags, PropFormat16Bit)) return 3872;
  return 0;
}

// Inflated to at most the expected size; anything larger, or damaged, is a failure.
std::string inflateCapped(std::string_view data, int64_t expected) {
  try {
    return fw::Compression::Inflate(data, fw::Compression::Format::Zlib, expected);
  } catch (const fw::RuntimeException&) {
    return {};
  }
}

uint16_t be16(std::string_view s, size_t at) { return uint16_t((uint8_t(s[at]) << 8) | uint8_t(s[at + 1])); }
uint32_t be32(std::string_view s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
         uint32_t(uint8_t(s[at + 3]));
}

// An advanced block from a server message: the payload when its length word is sane, else
// the fallback block as S20-bit data.
std::shared_ptr<MyPicture> decodeAdvanced(std::string_view data, int64_t flags) {
  // The 4840 bytes of the fallback picture and a 16-byte inner header, whose first four bytes are
  // the payload's length.
  constexpr size_t kPayload = 4856;
  if (data.size() >= kPayload) {
    const uint32_t n = be32(data, 4840);
    // The outer test keeps the subtraction from wrapping. A block of 5000 bytes has room for a
    // payload of 144, so a length word of 145 sends it to the fallback.
    if (n > 0 && n <= data.size() - kPayload) return DecodePropData(n, flags, data.substr(kPayload, n), false);
  }
  // Too short to hold a fallback picture, the block goes to the decoder whole and under its own
  // flags.
  if (data.size() < 4840) return DecodePropData(int64_t(data.size()), flags, data, false);
  // Both advanced bits must go, since the decoder tests them before the classic formats and would
  // read the fallback pixels as a PNG or WebP file.
  const int64_t fallbackFlags = (flags & ~(PropFormatPNG | PropFormatWebP)) | PropFormatS20Bit;
  return DecodePropData(4840, fallbackFlags, data.substr(0, 4840), false);
}

// The tail takes the frames of this record's own decode only: another reader of props (the
// bag's thumbnails, the editor, the macro preview) leaves its animated prop's frames in the
// lists, and a record decoded off the loop or read unusable from the bag runs no decode.
void forgetOtherAnimation() {
  tmpAnimFrames.clear();
  tmpAnimDelays.clear();
}

void takeAnimation(PropInfo& p) {
  if (tmpAnimFrames.empty()) return;
  Globals::DebugLogCat(Globals::WEB,
                       "[webp] CacheProp: before assign tmpFrames=" + std::to_string(tmpAnimFrames.size()), kGreen);
  p.webpFrames.insert(p.webpFrames.end(), tmpAnimFrames.begin(), tmpAnimFrames.end());
  p.webpDelays.insert(p.webpDelays.end(), tmpAnimDelays.begin(), tmpAnimDelays.end());
  p.webpFrameIndex = 0;
  Globals::DebugLogCat(Globals::WEB,
                       "[webp] CacheProp: after assign propFrames=" + std::to_string(p.webpFrames.size()), kGreen);
  // The first animated prop starts the one animator that later ones share. It runs until
  // ResetPropCache stops it.
  if (!webpPropAnimator) {
    webpPropAnimator = std::make_shared<PropWebPAnim>();
    webpPropAnimator->Start();
  }
  Globals::DebugLogCat(Globals::WEB,
                       "[webp] CacheProp: animated prop id=" + std::to_string(p.ID) +
                           " frames=" + std::to_string(p.webpFrames.size()),
                       kGreen);
  tmpAnimFrames.clear();
  tmpAnimDelays.clear();
}

std::shared_ptr<PropInfo> fromServer(const fw::MemoryBlock& m) {
  const int64_t id = m.Int32Value(16);
  // Checksum 0 matches any CRC, so an id already cached ends here. A null from CacheProp can
  // therefore mean "already known" as well as "failed".
  if (PROPfind(id, 0)) return nullptr;
  const int64_t propLength = m.Int32Value(40);
  // The length word counts 12 bytes more than the data, which starts at 88: a word of 5012 means
  // 5000 bytes. The lower bound keeps that count from going negative.
  if (propLength < 12 || propLength - 12 > m.Size() - 88)
    throw fw::OutOfBoundsException("prop length " + std::to_string(propLength) + " outside the message");
  const std::string raw = m.StringValue(88, propLength - 12);
  const int64_t flags = m.Int16Value(86);
  const int64_t expected = inflatedSize(flags);
  const std::string data = expected > 0 ? inflateCapped(raw, expected) : raw;
  if (data.empty()) {
    Globals::DebugLogCat(Globals::WEB,
                         "[PROP] protocol prop id=" + std::to_string(id) + " decode FAILED (empty after decompress)",
                         fw::Color::RGB(204, 0, 0));
    return nullptr;
  }
  forgetOtherAnimation();
  // DecodePropData sets this flag but does not clear it. Without the reset, an earlier prop's
  // dropped decode would put the error picture on this one.
  decodeDropped = false;
  const bool advanced = GetFlag(flags, PropFormatPNG) || GetFlag(flags, PropFormatWebP);
  // A large canvas would hold the loop for a long while: it is decoded on another thread.
  const std::string_view later = advanced && DecodeOffLoop ? LargeStillPayload(data, flags) : std::string_view();
  std::shared_ptr<MyPicture> pic;
  // When the decode is put off, pic stays null and the frame lists stay empty, so takeAnimation
  // finds nothing to take for this record.
  if (later.empty()) pic = advanced ? decodeAdvanced(data, flags) : DecodePropData(int64_t(data.size()), flags, data, false);
  auto p = std::make_shared<PropInfo>(id, m.UInt32Value(20), m.Int16Value(80), m.Int16Value(82), flags, native(pic));
  if (decodeDropped && p->isPlaceholder) p->PROP = native(PropInfo::DecodeErrorProp());
  // Byte 4940 is 88 + 4840 + 12, twelve bytes into the inner header. A speed of zero or below
  // becomes 100 percent.
  if (GetFlag(flags, PropFormatWebP) && m.Size() >= 4942) {
    // The inner header is big-endian whatever the connection's order.
    const int16_t speed = int16_t((uint16_t(m.Byte(4940)) << 8) | m.Byte(4941));
    p->speedPercent = speed < 1 ? int16_t(100) : speed;
  }
  prop.insert(prop.begin(), p);
  if (later.empty()) {
    p->initPropFader();
  } else {
    // Until its picture is decoded the prop shows nothing: the failed-prop square would stand
    // where it lies, or on its wearer once a fade runs, for as long as the decode takes.
    p->PROP = fw::Picture::New(132, 132, 32);
    DecodeLater(p, std::string(later), flags);
  }
  // The bag is written only when it lacks this id and CRC. The record is the message's 44 bytes
  // before the data, then the data as inflated, so reading it back needs no inflation.
  if (Bag().FindBagProp(int32_t(p->ID), p->CRC) < 0) {
    std::string record = m.StringValue(44, 44);
    // The last six 16-bit words of the header are turned high byte first, the order in which
    // fromBag reads its words. The flags at message offset 86, for one, sit at 42 in the record.
    if (m.LittleEndian())
      for (size_t at = 32; at < 44; at += 2) std::swap(record[at], record[at + 1]);
    record += data;
    Bag().PropBagWrite(record, p->ID, p->CRC, 1000);
  }
  return p;
}

// Gives a record even for an unusable block, then without picture, size or flags. It doesn't look
// for the id in the cache first, so a second call adds a second record.
std::shared_ptr<PropInfo> fromBag(int64_t bagIndex, const fw::MemoryBlock* block) {
  auto& bag = Bag();
  const int64_t id = bag.RecordID(bagIndex);
  const uint32_t crc = bag.RecordCRC(bagIndex);
  forgetOtherAnimation();
  std::shared_ptr<PropInfo> p;
  if (!block || block->IsNil() || block->Size() < 8 || block->Size() > kMaxPropData) {
    p = std::make_shared<PropInfo>(id, crc, 0, 0, 0, nullptr);
  } else {
    const std::string b = block->ToString();
    const int64_t flags = int16_t(be16(b, 6));
    decodeDropped = false;
    // The block opens with eight header bytes: width, height, speed and flags, two bytes each. The
    // pixel data is what follows, and its length is counted without them.
    auto pic = DecodePropData(int64_t(b.size()) - 8, flags, std::string_view(b).substr(8), false);
    p = std::make_shared<PropInfo>(id, crc, int16_t(be16(b, 0)), int16_t(be16(b, 2)), flags, native(pic));
    if (decodeDropped && p->isPlaceholder) p->PROP = native(PropInfo::DecodeErrorProp());
    if (GetFlag(flags, PropFormatWebP)) {
      const int16_t speed = int16_t(be16(b, 4));
      p->speedPercent = speed < 1 ? int16_t(100) : speed;
    }
    if (p->PROP && p->PROP->Width() == 132 && p->PROP->Height() == 132) p->isPlaceholder = true;
  }
  p->fadein = 10;
  prop.insert(prop.begin(), p);
  return p;
}

bool inUse(const std::vector<PropRoom*>& rooms, int64_t id) {
  for (PropRoom* room : rooms) {
    if (!room) continue;
    const auto& own = room->PropOwnIDs();
    if (std::find(own.begin(), own.end(), id) != own.end()) return true;
    const int64_t users = room->UserCount();
    for (int64_t u = 0; u < users; ++u) {
      if (const PropInfo* face = room->FaceProp(u); face && face->ID == id) return true;
      for (const auto& p : room->WornProps(u))
        if (p && p->ID == id) return true;
    }
    const auto& loose = room->LoosePropIDs();
    // Entry 0 is left out. With three entries n takes the values 2 and 1, and with none or one the
    // body doesn't run.
    for (size_t n = loose.size(); n-- > 1;)
      if (loose[n] == id) return true;
  }
  return false;
}
}  // namespace

int64_t ClassicInflatedSize(int64_t flags) { return inflatedSize(flags); }

// The reference holds only until SetPropRooms puts another object in place, so it shouldn't be
// kept across that call.
PropRooms& Rooms() { return *roomsRef(); }

void SetPropRooms(std::shared_ptr<PropRooms> rooms) {
  roomsRef() = rooms ? std::move(rooms) : std::make_shared<PropRooms>();
}

std::shared_ptr<PropInfo> CacheProp(bool server, int64_t bagIndex, const fw::MemoryBlock* data, bool pruneAfter) {
  std::shared_ptr<PropInfo> p;
  if (server) {
    if (!data || data->IsNil()) return nullptr;
    p = fromServer(*data);
  } else {
    p = fromBag(bagIndex, data);
  }
  if (!p) return nullptr;
  // Must follow the decode directly: the frames wait in lists shared by all decodes, and the next
  // one clears them.
  takeAnimation(*p);
  // The new record gets no exemption. If no room uses its id yet, this prune can take it out of
  // the cache again, though the returned pointer keeps it alive.
  if (pruneAfter) CacheRemoveProp(false, false);
  return p;
}

std::shared_ptr<PropInfo> PROPfind(int64_t id, int64_t checksum) {
  for (const auto& p : prop)
    if (p->ID == id && (checksum == 0 || int64_t(p->CRC) == checksum)) return p;
  return nullptr;
}

bool propinuse(int64_t id) { return inUse(Rooms().Rooms(), id); }

void CacheRemoveProp(bool clearAll, bool force) {
  if (clearAll) {
    prop.clear();
    return;
  }
  const auto rooms = Rooms().Rooms();
  // Each user counts as the props worn plus one for the face, each room as its loose props without
  // entry 0. Two users wearing 3 and 0 props beside 5 loose entries give 4 + 1 + 4 = 9, so pruning
  // starts at 30 records.
  int64_t estimate = 0;
  for (PropRoom* room : rooms) {
    if (!room) continue;
    const int64_t users = room->UserCount();
    for (int64_t u = 0; u < users; ++u) estimate += int64_t(room->WornProps(u).size()) + 1;
    estimate += std::max<int64_t>(0, int64_t(room->LoosePropIDs().size()) - 1);
  }
  // CacheBytes walks every picture, so it comes last and runs only when the count alone gives no
  // reason to prune.
  if (!force && int64_t(prop.size()) <= estimate + 20 && CacheBytes() <= kCacheBytes) return;
  // One pass over the rooms for every id in use, then one over the cache: the same answer
  // as asking propinuse of each record, without its rooms × records cost.
  std::vector<int64_t> used;
  // Must gather from the same places as inUse, or props that propinuse reports as used would be
  // dropped.
  for (PropRoom* room : rooms) {
    if (!room) continue;
    used.insert(used.end(), room->PropOwnIDs().begin(), room->PropOwnIDs().end());
    const int64_t users = room->UserCount();
    for (int64_t u = 0; u < users; ++u) {
      if (const PropInfo* face = room->FaceProp(u)) used.push_back(face->ID);
      for (const auto& p : room->WornProps(u))
        if (p) used.push_back(p->ID);
    }
    const auto& loose = room->LoosePropIDs();
    if (loose.size() > 1) used.insert(used.end(), loose.begin() + 1, loose.end());
  }
  // The binary search below needs sorted ids; duplicates do no harm.
  std::sort(used.begin(), used.end());
  std::erase_if(prop, [&](const std::shared_ptr<PropInfo>& p) {
    return !std::binary_search(used.begin(), used.end(), p->ID);
  });
}

// Reckoned at four bytes a pixel, animation frames included: a 132 × 132 picture counts as 69,696
// bytes.
int64_t CacheBytes() {
  int64_t bytes = 0;
  for (const auto& p : prop) {
    if (p->PROP) bytes += p->PROP->Width() * p->PROP->Height() * 4;
    for (const auto& frame : p->webpFrames)
      if (frame) bytes += frame->Width * frame->Height * 4;
  }
  return bytes;
}

// Forces a prune at most once in 1800 ticks; calls in between prune only past the usual limits and
// don't move the mark.
void CacheRemovePropThrottled() {
  const int64_t now = TickSource();
  if (now - lastForcePrune >= 1800) {
    lastForcePrune = now;
    CacheRemoveProp(false, true);
  } else {
    CacheRemoveProp(false, false);
  }
}

int64_t FindBagProp(int64_t id, uint32_t crc) { return Bag().FindBagProp(id, crc); }

// A block that can't be read is passed on as null, which still yields a record, one without a
// picture.
std::shared_ptr<PropInfo> RetrieveBagProp(int64_t index, bool pruneAfter) {
  std::optional<fw::MemoryBlock> block;
  if (auto b = Bag().ReadPropBlock(index)) {
    block = fw::MemoryBlock::FromString(*b);
    block->SetLittleEndian(false);
  }
  return CacheProp(false, index, block ? &*block : nullptr, pruneAfter);
}

// Equal id and CRC are not enough: the stored record must match byte for byte, and one that can't
// be read counts as different.
bool BagHasIdenticalProp(int32_t id, uint32_t crc, const std::string& record) {
  auto& bag = Bag();
  const int64_t index = bag.FindBagProp(id, crc);
  if (index < 0) return false;
  auto stored = bag.ReadRecord(index);
  return stored && *stored == record;
}

// Waiting decodes go too, so that none is left over for a record just cleared. Frame holds are
// kept apart and stay until ResetAnimHolds.
void ResetPropCache() {
  prop.clear();
  DropWaitingDecodes();
  lastForcePrune = 0;
  if (PropInfo::FadeTimer) PropInfo::FadeTimer->SetRunMode(fw::Timer::Mode::Off);
  PropInfo::FadeTimer.reset();
  if (webpPropAnimator) webpPropAnimator->Stop();
  webpPropAnimator.reset();
  tmpAnimFrames.clear();
  tmpAnimDelays.clear();
}

}  // namespace PropM
