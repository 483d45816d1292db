// New props: the checksum, the id, and the records written into the bag.
#include <string>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Compression.h"
#include "props/PropBag.h"
#include "props/PropM.h"

namespace PropM {

// Builds the records of new and edited props and files them in the bag. makepropdata and
// editpropdata settle on one format, classic or advanced encodes the picture and its checksum, and
// file picks an unused id, puts name and header in front and writes the record. The checksum feeds
// the id and is stored with it, so changing how it is formed changes how props are identified. It
// rotates 32 bits left by one and XORs in each byte, unsigned so that high bytes leave the upper
// bits alone: no data gives 0xD9216290, the single byte 0x01 gives 0xB242C520.
uint32_t GenerateCRC(std::string_view data) {
  uint32_t c = 0xD9216290u;
  for (unsigned char b : data) c = ((c << 1) | (c >> 31)) ^ b;
  return c;
}

// Mixes checksum and clock into a signed 32-bit id and tries again until one is neither reserved
// nor in the bag. Adding k moves the candidate on even while the clock stands still.
int64_t createpropid(uint32_t crc) {
  for (int64_t k = 0;; ++k) {
    uint64_t t = uint64_t(TickSource());
    int64_t candidate = int64_t(int32_t(uint32_t((uint64_t(crc) ^ t) + uint64_t(k))));
    // A mix of 0x80000000 gives -2147483648, which is skipped; -2147483439 is the lowest id that
    // passes.
    if (candidate <= -2147483440) continue;  // the reserved ids
    if (Bag().FindBagProp(candidate, 0) >= 0) continue;
    return candidate;
  }
}

namespace {
// The compressed bytes serve the checksum alone; the record keeps the data uncompressed. The
// compression level is therefore part of the result. Empty data and a failed compression both give
// the checksum of an empty string.
uint32_t compressedCRC(const std::string& data) {
  std::string packed;
  try {
    packed = data.empty() ? std::string() : fw::Compression::Compress(data, fw::Compression::Format::Zlib, -1);
  } catch (const fw::RuntimeException&) {
    packed.clear();
  }
  return GenerateCRC(packed);
}

std::string be16(int64_t v) { return StringUtils::Short2Ascii(v, false); }
std::string be32(int64_t v) { return StringUtils::Long2Ascii(v, false); }

// Twelve bytes: width and height, both 44, the two offsets, a zero and the flags.
std::string header(int64_t offX, int64_t offY, int64_t flags) {
  return be16(44) + be16(44) + be16(offX) + be16(offY) + be16(0) + be16(flags);
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The data of one prop in the format chosen, its checksum and the flags it is stored
// under: only the format bit of the data actually written.
struct Encoded {
  std::string data;
  uint32_t crc = 0;
  int64_t flags = 0;
};

Encoded classic(MyPicture& pic, int64_t flags, int64_t formatBit) {
  Encoded e;
  // The old format bits are cleared first, so a record cannot claim two formats at once.
  e.flags = (flags & ~kFormatBits) | formatBit;
  switch (formatBit) {
    case PropFormat20Bit: e.data = propencode20BIT(pic); break;
    case PropFormat32Bit: e.data = propencode32BIT(pic); break;
    case PropFormatS20Bit: e.data = propencodeS20BIT(pic); break;
    default: e.data = propencode8BIT(pic); break;
  }
  // The 8-bit format is summed over its raw data, the other classic formats over the compressed
  // data.
  e.crc = formatBit == 0 ? GenerateCRC(e.data) : compressedCRC(e.data);
  return e;
}

// The advanced block: fallback, payload length, inner header, payload. The checksum
// covers the compressed fallback only.
Encoded advanced(MyPicture& icon, int64_t flags, int64_t formatBit, const MyPicture& large, int64_t offX,
                 int64_t offY, int64_t speed, std::string_view payload) {
  Encoded e;
  e.flags = (flags & ~kFormatBits) | formatBit;
  e.data = propencodeS20BIT(icon);
  e.crc = compressedCRC(e.data);
  // The 20-bit fallback of a 44 × 44 icon takes 4840 bytes, so the length stands at 4840 and,
  // after the 12 bytes of inner header, the payload starts at 4856. LargeStillPayload reads these
  // same offsets, so both have to change together.
  e.data += be32(int64_t(payload.size()));
  e.data += be16(large.Width) + be16(large.Height) + be16(offX) + be16(offY) + be16(speed) + be16(e.flags);
  e.data.append(payload);
  return e;
}

MadeProp file(const Encoded& e, const std::string& name, int64_t offX, int64_t offY, int64_t flushDelay) {
  MadeProp made;
  made.crc = e.crc;
  // The checksum must be known before the id is drawn, and the flags in the header are those of
  // the data actually encoded, not those asked for.
  made.id = createpropid(e.crc);
  made.storedFlags = e.flags;
  std::string record = StringUtils::PstringPADDING(name, 32) + header(offX, offY, e.flags) + e.data;
  made.filed = Bag().PropBagWrite(record, made.id, made.crc, flushDelay);
  // A refused record has no prop for a category entry to name.
  if (made.filed) Bag().PropBagSaveAfterEdit(made.id, made.crc);
  return made;
}
}  // namespace

// WebP wins over PNG if both bits are set, and both need the large picture beside the 44 pixel
// icon. A WebP payload arrives already encoded, while a PNG is encoded here with a speed of 0. The
// bag's display is not refreshed here, so that a caller making many props can do it once at the
// end.
MadeProp makepropdata(const std::shared_ptr<MyPicture>& picture, int64_t flags, int64_t offX, int64_t offY, bool,
                      const std::shared_ptr<MyPicture>& large, int64_t largeOffX, int64_t largeOffY,
                      std::string_view webp, int64_t speed, const std::string& name) {
  if (!picture) throw fw::NilObjectException("No picture for the new prop");
  bool web = GetFlag(flags, PropFormatWebP), png = !web && GetFlag(flags, PropFormatPNG);
  if ((web || png) && !large) throw fw::NilObjectException("No large picture for the advanced prop");
  Encoded e;
  if (web) {
    e = advanced(*picture, flags, PropFormatWebP, *large, largeOffX, largeOffY, speed, webp);
  } else if (png) {
    e = advanced(*picture, flags, PropFormatPNG, *large, largeOffX, largeOffY, 0, large->toPngData());
  } else {
    // The first matching bit wins; with none set the prop becomes 8-bit.
    int64_t bit = GetFlag(flags, PropFormat20Bit)    ? PropFormat20Bit
                  : GetFlag(flags, PropFormat32Bit)  ? PropFormat32Bit
                  : GetFlag(flags, PropFormatS20Bit) ? PropFormatS20Bit
                                                     : 0;
    e = classic(*picture, flags, bit);
  }
  // A name of blanks alone gives way to the default name. Any other name is stored as given, with
  // its outer blanks.
  std::string stored = trimmed(name).empty() ? Pref::propname : name;
  MadeProp made = file(e, stored, offX, offY, 0);
  if (web) {
    Globals::DebugLogCat(Globals::WEB,
                         "[webp] encoded advanced prop id=" + std::to_string(made.id) + " webp=" +
                             std::to_string(webp.size()) + "B dims=" + std::to_string(large->Width) + "x" +
                             std::to_string(large->Height) + " speed=" + std::to_string(speed) + "%",
                         fw::Color::RGB(0, 0x88, 0));
  }
  return made;
}

MadeProp editpropdata(const std::string& name, const std::shared_ptr<MyPicture>& picture, int64_t flags, int64_t offX,
                      int64_t offY, int64_t) {
  if (!picture) throw fw::NilObjectException("No picture for the edited prop");
  Encoded e;
  bool png = GetFlag(flags, PropFormatPNG);
  // PNG comes first and WebP last, so a classic bit set beside WebP decides. The 16-bit flag is
  // saved as 20-bit, since there is no 16-bit encoder among the classic ones.
  int64_t bit = png                                                                  ? PropFormatPNG
                : GetFlag(flags, PropFormat20Bit) || GetFlag(flags, PropFormat16Bit) ? PropFormat20Bit
                : GetFlag(flags, PropFormat32Bit)                                   ? PropFormat32Bit
                : GetFlag(flags, PropFormatS20Bit)                                  ? PropFormatS20Bit
                : GetFlag(flags, PropFormatWebP)                                    ? PropFormatPNG
                                                                                    : 0;
  if (bit == PropFormatPNG) {
    // The editor's picture is still: a WebP-flagged prop is saved as a PNG advanced prop.
    auto icon = picture->MakeIcon(44);
    e = advanced(*icon, flags, PropFormatPNG, *picture, offX, offY, 0, picture->toPngData());
  } else {
    e = classic(*picture, flags, bit);
  }
  MadeProp made = file(e, name, offX, offY, 1);
  Bag().RefreshBag(false);
  return made;
}

}  // namespace PropM
