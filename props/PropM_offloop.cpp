// Large still props from the server, decoded on other threads: a PNG of the largest
// canvas takes a fifth of a second to decode, and a server can send a hundred in one read.
// Two decodes run at a time, so the pictures waiting are held compressed, not decoded.
#include <deque>

#include "core/Globals.h"
#include "graphics/GdiPlus.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"
#include "platform/draw/WebP.h"
#include "platform/loop/Thread.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "props/PropM.h"

namespace PropM {

bool DecodeOffLoop = true;

namespace {

constexpr int kInFlight = 2;

struct Job {
  std::weak_ptr<PropInfo> record;
  std::string payload;
  bool ghost { false };
};

std::deque<Job> waiting;
int running = 0;

uint32_t be32(std::string_view s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
         uint32_t(uint8_t(s[at + 3]));
}

bool largeCanvas(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= fw::Picture::kMaxSide && h <= fw::Picture::kMaxSide && w * h > kOffLoopPixels &&
         w * h <= kMaxCanvasPixels;
}

void startNext();

void finished(const std::weak_ptr<PropInfo>& weak, const std::shared_ptr<MyPicture>& picture) {
  --running;
  if (auto record = weak.lock()) {
    if (picture && picture->RBPicture(true)) {
      record->PROP = picture->RBPicture(true);
      record->isPlaceholder = false;
    } else {
      Globals::DebugLogCat(Globals::WEB, "[PROP] protocol prop id=" + std::to_string(record->ID) + " decode FAILED",
                           fw::Color::RGB(204, 0, 0));
      // As a prop that fails on the loop: the failed-prop picture in place of the stand-in.
      record->PROP = PropInfo::FailedProp()->RBPicture(true);
      record->isPlaceholder = true;
    }
    // The fader may have run the stand-in's fade meanwhile: the picture fades in afresh,
    // which puts it into the slots of the users wearing it and repaints them.
    record->fadein = 0;
    record->initPropFader();
    CacheRemoveProp(false, false);  // the picture may take the cache past its byte budget
  }
  startNext();
}

void startNext() {
  while (running < kInFlight && !waiting.empty()) {
    Job job = std::move(waiting.front());
    waiting.pop_front();
    if (job.record.expired()) continue;  // pruned while it waited
    ++running;
    auto result = std::make_shared<std::shared_ptr<MyPicture>>();
    // The worker makes new pictures only; the record is touched back on the loop.
    fw::RunInBackgroundThen(
        [payload = std::move(job.payload), ghost = job.ghost, result] {
          try {
            auto picture = MyPicture::New(fw::Picture::FromData(payload, kMaxCanvasPixels), GdiPlus::Format32bppARGB);
            *result = ghost ? picture->MakeCopy(0.75f, GdiPlus::Format32bppPARGB) : picture;
          } catch (const fw::RuntimeException&) {
            result->reset();
          }
        },
        [record = job.record, result] { finished(record, *result); });
  }
}

}  // namespace

std::string_view LargeStillPayload(std::string_view block, int64_t flags) {
  constexpr size_t kPayload = 4856;
  if (block.size() < kPayload) return {};
  const uint32_t n = be32(block, 4840);
  if (n == 0 || n > block.size() - kPayload || int64_t(n) >= kMaxPropData) return {};
  const std::string_view payload = block.substr(kPayload, n);
  if (GetFlag(flags, PropFormatWebP)) {
    fw::WebP::Features f;
    if (!fw::WebP::Probe(payload, f) || f.animated || !largeCanvas(f.width, f.height)) return {};
    return payload;
  }
  if (payload.size() < 24 || payload.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) ||
      payload.substr(12, 4) != "IHDR")
    return {};
  return largeCanvas(be32(payload, 16), be32(payload, 20)) ? payload : std::string_view();
}

void DecodeLater(const std::shared_ptr<PropInfo>& record, std::string payload, int64_t flags) {
  waiting.push_back({record, std::move(payload), GetFlag(flags, PropFlagGhost)});
  startNext();
}

int64_t DecodesPending() { return int64_t(waiting.size()) + running; }

void DropWaitingDecodes() { waiting.clear(); }

}  // namespace PropM
