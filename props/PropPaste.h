#pragma once
// New props from pasted, dropped or imported pictures and from frame lists: one advanced
// prop, a grid of classic 44 × 44 props centred on the face, or one animated WebP prop
// kept under the bag's 3 MiB record limit by a quality table and by dropping frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "props/PropM.h"

class MyPicture;

namespace PropM {

// The WebP encoders the animated save uses (WebPCodec's unless a test puts fakes here).
extern std::function<std::string(MyPicture&, float quality, bool lossless)> EncodeWebP;
extern std::function<std::string(const std::vector<std::shared_ptr<MyPicture>>&, const std::vector<int64_t>&,
                                 float quality, int64_t loopCount)>
    EncodeAnimatedWebP;
void ResetWebPEncoders();

// W × H fitted into S × S keeping the aspect (truncating), never enlarged.
void FitInto(int64_t s, int64_t& w, int64_t& h);
// The WebP quality for an animation of n frames.
float AnimatedQuality(int64_t frames);
// The indices a dropping pass keeps of n frames whose data is `length` bytes.
std::vector<int64_t> KeptFrames(int64_t frames, int64_t length);

void makepasteprops(const std::shared_ptr<MyPicture>& picture, bool flag, int64_t extraFlags);
MadeProp makepasteLARGEprops(const std::shared_ptr<MyPicture>& picture, int64_t flags, bool flag,
                             const std::string& webp, int64_t speed, int64_t shiftX, int64_t shiftY,
                             const std::string& name);
// True when the bag took the animated prop (false for no frames, no data, or a record the
// bag refuses, such as one still over its 3 MiB limit).
bool SaveAnimatedPropSilent(const std::vector<std::shared_ptr<MyPicture>>& frames, const std::vector<int64_t>& delays,
                            bool flag, bool head, bool ghost);

}  // namespace PropM
