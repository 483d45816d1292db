#pragma once
// The prop data formats: decoding the five classic formats and the advanced PNG and WebP
// props into pictures, the colour table of 8-bit props, the pixel encoders, making new
// props with their checksum and id.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/MyColor.h"

class MyPicture;
struct PropInfo;

namespace PropM {

// --- flag bits
constexpr int64_t PropFlagHead = 0x0002;
constexpr int64_t PropFlagGhost = 0x0004;
constexpr int64_t PropFlagRare = 0x0008;
constexpr int64_t PropFlagAnimated = 0x0010;
constexpr int64_t PropFlagBounce = 0x0020;
constexpr int64_t PropFormat20Bit = 0x0040;
constexpr int64_t PropFormat16Bit = 0x0080;
constexpr int64_t PropFormat32Bit = 0x0100;
constexpr int64_t PropFormatS20Bit = 0x0200;
constexpr int64_t PropFormatPNG = 0x0400;
constexpr int64_t PropFormatWebP = 0x0800;
constexpr int64_t kFormatBits = 0x0FC0;
inline bool GetFlag(int64_t flags, int64_t mask) { return (flags & mask) > 0; }

// Data lengths the decoder accepts: 1 .. kMaxPropData − 1.
constexpr int64_t kMaxPropData = 3145728;
// One decoded canvas of an advanced prop may not need more than this.
constexpr int64_t kMaxCanvasBytes = 50331648;
constexpr int64_t kMaxCanvasPixels = kMaxCanvasBytes / 4;

// --- decoding
// The picture, the failure placeholder, or nil (a payload that is no picture, a dropped
// decode). After an animated WebP prop tmpAnimFrames/tmpAnimDelays hold its frames.
std::shared_ptr<MyPicture> DecodePropData(int64_t length, int64_t flags, std::string_view data, bool flag);
std::shared_ptr<MyPicture> _DecodePropDataInner(int64_t length, int64_t flags, std::string_view data, bool flag);
// 7744 bytes of blue, green, red, opacity; type 1 S20-bit, 2 20-bit, 3 32-bit; mode 2 ghost.
std::string StringtoKeldarProp(std::string_view data, int type, int mode);
std::string Decode8bitProp(std::string_view data, int mode);
std::shared_ptr<MyPicture> propdecode16BIT(std::string_view block, int mode);

extern std::vector<std::shared_ptr<MyPicture>> tmpAnimFrames;
extern std::vector<int64_t> tmpAnimDelays;
extern bool decodeDropped;
// Set when the last DecodePropData gave the failure placeholder in place of the prop.
extern bool lastDecodeFailed;
extern bool simulatePropDecodeNOEOnNext;
// Sixtieths of a second; tests put a fake clock here.
extern std::function<int64_t()> TickSource;
// Called as each decode begins (after the guard let it in); tests nest decodes here.
extern std::function<void()> DuringDecode;
// Puts the guard's statics back to their start (between tests).
void ResetDecodeGuard();

// Large still PNG and WebP props from the server decode on other threads, two at a time in
// arrival order; their cache records show nothing until the picture is in (then they fade
// in). Off, every prop decodes where it arrives (fuzzers and tests that need that).
extern bool DecodeOffLoop;
constexpr int64_t kOffLoopPixels = 1024 * 1024;
// The payload of an advanced prop's block when it is a still picture of more than
// kOffLoopPixels within the canvas limit, else empty.
std::string_view LargeStillPayload(std::string_view block, int64_t flags);
// Decodes the payload off the loop and gives the record its picture when it is back (a
// record pruned meanwhile is left alone); a payload that does not decode shows the failure
// placeholder.
void DecodeLater(const std::shared_ptr<PropInfo>& record, std::string payload, int64_t flags);
// Decodes waiting or under way (tests).
int64_t DecodesPending();
// Drops the decodes still waiting; those under way finish on their own.
void DropWaitingDecodes();

// --- the colour table of 8-bit props
extern std::vector<std::shared_ptr<MyColor>> palcolor;
// Set while a prop editor window is open: closing the table then keeps it.
extern bool propEditorOpen;
void KeldarClutOpen();
void KeldarClutClose();
// The table colour of an index (0 ↔ FF FF FF ... 229 ↔ black, 230..255 black).
uint32_t PaletteColour(int64_t index);
int64_t nearest8bitindex(const MyColor& colour);  // −1 for Alpha 0
std::shared_ptr<MyColor> nearest8bitcolor(const MyColor& colour);
void KeldarPalette(MyPicture& picture);

// --- encoders (44 × 44 from the top left; 32-bit: the whole picture)
std::string propencode8BIT(MyPicture& picture);
std::string propencode20BIT(MyPicture& picture);
std::string propencodeS20BIT(MyPicture& picture);
std::string propencode32BIT(MyPicture& picture);

// --- new props
uint32_t GenerateCRC(std::string_view data);
int64_t createpropid(uint32_t crc);
// What a new prop became (for the callers that show it at once).
struct MadeProp {
  int64_t id = 0;
  uint32_t crc = 0;
  int64_t storedFlags = 0;
  bool filed = false;  // the bag took the record
};
MadeProp makepropdata(const std::shared_ptr<MyPicture>& picture, int64_t flags, int64_t offX, int64_t offY, bool flag,
                      const std::shared_ptr<MyPicture>& large, int64_t largeOffX, int64_t largeOffY,
                      std::string_view webp, int64_t speed, const std::string& name);
MadeProp editpropdata(const std::string& name, const std::shared_ptr<MyPicture>& picture, int64_t flags, int64_t offX,
                      int64_t offY, int64_t place);

}  // namespace PropM
