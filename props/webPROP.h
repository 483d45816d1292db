#pragma once
// One prop as the web prop service described it, until its picture has been downloaded:
// then DecodeProp turns description and picture into an advanced bag record (keeping the
// downloaded bytes) and a prop cache entry, with its frames when it is animated.
//
// Edges:
// - Decodes may nest (a download finishing inside another's decode); past six levels the
//   prop that would go deeper is dropped with a log line instead of growing the stack.
// - A prop already in the bag is not written again; one already cached keeps its picture.
#include <cstdint>
#include <functional>
#include <string>

class webPROP {
public:
  virtual ~webPROP() = default;
  int64_t id { 0 };
  uint32_t crc { 0 };
  int64_t flag { 0 };
  int64_t width { 0 }, height { 0 };
  int64_t x { 0 }, y { 0 };
  std::string name;
  int64_t speedPercent { 100 };

  virtual void DecodeProp(const std::string& data);
  virtual void _DecodePropInner(const std::string& data);

  // The depth test of the debug chat command: the next decodes nest count levels.
  static void ForceDepthTest(int64_t count);
  static int64_t wpDepth, wpDepthMax, wpLastTick, wpTestForce;
  // Sixtieths of a second (tests set a fake clock).
  static std::function<int64_t()> Ticks;
  static void ResetGuard();
};
