/*
 * Turns a downloaded web prop into a bag record and a cache entry. DecodeProp is the guarded
 * entrance: its static counters are shared by all webPROP objects, so they measure nesting across
 * different props, and _DecodePropInner does the work. Animation frames come through the shared
 * lists in PropM and must be emptied after use, or they could end up with another prop.
 */
#include "props/webPROP.h"

#include "core/Globals.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "platform/loop/Loop.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropM.h"
#include "props/PropWebPAnim.h"

int64_t webPROP::wpDepth = 0, webPROP::wpDepthMax = 0, webPROP::wpLastTick = 0, webPROP::wpTestForce = 0;
std::function<int64_t()> webPROP::Ticks;

namespace {
constexpr int64_t kDepthCap = 6;
int64_t ticks() { return webPROP::Ticks ? webPROP::Ticks() : fw::Ticks(); }

void be16(std::string& r, size_t at, int64_t v) {
  // Negative values go out as two's complement: -2 is written as FF FE.
  r[at] = char(uint16_t(v) >> 8);
  r[at + 1] = char(uint16_t(v));
}
void be32(std::string& r, size_t at, int64_t v) {
  for (int i = 0; i < 4; ++i) r[at + size_t(i)] = char(uint32_t(v) >> (24 - 8 * i));
}
}  // namespace

void webPROP::ResetGuard() { wpDepth = wpDepthMax = wpLastTick = wpTestForce = 0; }

void webPROP::ForceDepthTest(int64_t count) {
  wpDepthMax = 0;
  wpTestForce = count;
}

void webPROP::DecodeProp(const std::string& data) {
  if (wpDepth <= 0) {
    // Looked at only by an outermost decode. More than 60 ticks, one second, after the previous
    // one the maximum starts over, so a later deep nesting is logged again.
    if (ticks() - wpLastTick > 60) wpDepth = wpDepthMax = 0;
    wpLastTick = ticks();
  }
  ++wpDepth;
  struct Leave {
    // Runs on every way out, the early return and exceptions included. The floor at 0 covers a
    // ResetGuard called during a decode.
    ~Leave() { webPROP::wpDepth = webPROP::wpDepth > 0 ? webPROP::wpDepth - 1 : 0; }
  } leave;
  const fw::Color red = fw::Color::RGB(255, 0, 0);
  if (wpDepth > wpDepthMax) {
    wpDepthMax = wpDepth;
    if (wpDepth >= 3)
      Globals::DebugLogCat(Globals::WEB,
                           "[PROP] NEW MAX web-prop re-entry depth " + std::to_string(wpDepth) + " id=" + std::to_string(id),
                           red);
  }
  // The level is already counted here: depth 6 still decodes, depth 7 is dropped.
  if (wpDepth > kDepthCap) {
    Globals::DebugLogCat(Globals::WEB,
                         "[PROP] web prop past depth " + std::to_string(kDepthCap) +
                             ", dropping THIS prop instead of blowing the stack (id=" + std::to_string(id) + ")",
                         red);
    return;
  }
  // With a count of 2, levels 1 and 2 each pass the data to a blank webPROP, and level 3 runs the
  // inner decode with id 0, which stores nothing.
  if (wpTestForce >= 1) {
    --wpTestForce;
    webPROP().DecodeProp(data);
  } else {
    _DecodePropInner(data);
  }
}

void webPROP::_DecodePropInner(const std::string& data) {
  flag |= 0x400;
  auto picture = PropM::DecodePropData(int64_t(data.size()), flag, data, false);
  if (!picture || picture->Width == 0) return;
  // A blank description (the depth test's own levels) is no prop: nothing is stored for it.
  if (id == 0) {
    PropM::tmpAnimFrames.clear();
    PropM::tmpAnimDelays.clear();
    return;
  }
  if (PropM::Bag().FindBagProp(int32_t(uint32_t(id)), crc) < 0) {
    auto icon = picture->MakeIcon(44);
    // The name is cut between characters, as every other record the bag writes.
    std::string record = StringUtils::PstringPADDING(name, 32) + std::string(4900 - 32, '\0');
    // The fixed part is 4900 bytes, numbers big-endian. The fallback picture fills 44 to 4883 (44
    // + 4840 = 4884), the download's length follows at 4884, and the last field ends at 4899.
    be16(record, 32, 44);
    be16(record, 34, 44);
    be16(record, 42, flag);
    const std::string fallback = icon ? PropM::propencodeS20BIT(*icon) : std::string(4840, '\0');
    // As many bytes are replaced as are put in, so a short encoding leaves zeros behind it and the
    // later offsets hold.
    record.replace(44, std::min<size_t>(fallback.size(), 4840), fallback.substr(0, 4840));
    be32(record, 4884, int64_t(data.size()));
    be16(record, 4888, picture->Width);
    be16(record, 4890, picture->Height);
    be16(record, 4892, x);
    be16(record, 4894, y);
    // Tested after narrowing to 16 bits: 0 gives 100, and so does 40000, which narrows to -25536.
    be16(record, 4896, int16_t(speedPercent) <= 0 ? 100 : int16_t(speedPercent));
    be16(record, 4898, flag);
    record += data;
    PropM::Bag().PropBagWrite(record, id, crc, 1);
  }
  auto entry = PropM::PROPfind(id, 0);
  if (!entry) {
    entry = std::make_shared<PropInfo>(id, crc, int16_t(x), int16_t(y), int16_t(flag), picture->mNativePic);
    if (speedPercent > 0) entry->speedPercent = int16_t(speedPercent);
    PropM::prop.insert(PropM::prop.begin(), entry);
    entry->initPropFader();
    PropM::CacheRemoveProp(false, false);
  }
  if (PropM::tmpAnimFrames.empty()) return;
  // Frames are taken only by an entry that has none, so a repeated download neither doubles them
  // nor restarts the animation.
  if (entry->webpFrames.empty()) {
    entry->webpFrames = PropM::tmpAnimFrames;
    entry->webpDelays = PropM::tmpAnimDelays;
    entry->webpFrameIndex = 0;
    if (!PropM::webpPropAnimator) {
      PropM::webpPropAnimator = std::make_shared<PropWebPAnim>();
      PropM::webpPropAnimator->Start();
    }
    Globals::DebugLogCat(Globals::WEB,
                         "[webp] webPROP: animated prop id=" + std::to_string(entry->ID) +
                             " frames=" + std::to_string(PropM::tmpAnimFrames.size()),
                         fw::Color::RGB(0, 0x88, 0));
  } else {
    Globals::DebugLogCat(Globals::WEB,
                         "[webp] webPROP: prop id=" + std::to_string(entry->ID) + " already has " +
                             std::to_string(entry->webpFrames.size()) + " frames, repeated download not appended",
                         fw::Color::RGB(0x88, 0x88, 0x88));
  }
  PropM::tmpAnimFrames.clear();
  PropM::tmpAnimDelays.clear();
}
