#pragma once
// New props from pasted, dropped or imported pictures and from frame lists: one advanced
// prop, a grid of classic 44 × 44 props centred on the face, or one animated WebP prop
// kept under the bag's 3 MiB record limit by a quality table and by dropping frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "props/PropBagStore.h"
#include "props/PropM.h"

class MyPicture;

namespace PropM {

// The WebP encoders the animated save uses (WebPCodec's unless a test puts fakes here).
extern std::function<std::string(MyPicture&, float quality, bool lossless)> EncodeWebP;
extern std::function<std::string(const std::vector<std::shared_ptr<MyPicture>>&, const std::vector<int64_t>&,
                                 float quality, int64_t loopCount)>
    EncodeAnimatedWebP;
void ResetWebPEncoders();

// W × H fitted into S × S keeping the aspect (truncating exactly), never enlarged.
void FitInto(int64_t s, int64_t& w, int64_t& h);
// The WebP quality for an animation of n frames.
float AnimatedQuality(int64_t frames);
// The most WebP data an animated prop may carry (the bag's own limit).
constexpr int64_t kAnimatedBudget = kMaxWebPDataBytes;
// The indices a dropping pass keeps of n frames whose data is `length` bytes.
std::vector<int64_t> KeptFrames(int64_t frames, int64_t length);

void makepasteprops(const std::shared_ptr<MyPicture>& picture, bool flag, int64_t extraFlags);
MadeProp makepasteLARGEprops(const std::shared_ptr<MyPicture>& picture, int64_t flags, bool flag,
                             const std::string& webp, int64_t speed, int64_t shiftX, int64_t shiftY,
                             const std::string& name);
// One animated WebP prop of the frames at w × h (a missing delay is 100 ms): the quality
// chosen once from the frame count, then up to ten passes that drop frames evenly while
// the data is over kAnimatedBudget and three or more frames are left. Data still over the
// budget, or none, is not handed to the bag.
struct AnimatedSave {
  bool filed = false;  // the bag took the prop
  int64_t bytes = 0;   // the last encoding's length (0: the encoder gave nothing)
  int64_t frames = 0;  // the frames of the last encoding
  float quality = 0;
  bool trimmed = false;
};
AnimatedSave SaveAnimatedProp(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                              int64_t w, int64_t h, int64_t flags, bool flag);
// True when the bag took the animated prop (false for no frames, no data, or a record the
// bag refuses, such as one still over its limit).
bool SaveAnimatedPropSilent(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                            bool flag, bool head, bool ghost);

}  // namespace PropM
