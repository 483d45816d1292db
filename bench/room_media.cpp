// Room media: the visibility pass that runs before every full paint, over a room of 100
// spots with 20 GIF and 5 video players (wanted under 50 us), and a 4 MB file taken over
// the chat road in 8 KB chunks into a real file (wanted at 50 MB/s or more), and entering
// a room of 8 spot pictures of 2000 x 2000 from the media cache, reporting the loop's
// longest turn until every picture is in (wanted under 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/MediaPlayer.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"

namespace {

struct Player : MediaPlayer {
  bool hidden = false;
  std::shared_ptr<PictureInfo> target;
  void HideFromView() override { hidden = true; }
  void ShowAgain() override { hidden = false; }
  bool IsHiddenPaused() const override { return hidden; }
  std::shared_ptr<PictureInfo> TargetPicInfo() const override { return target; }
};

void BM_SpotVisibilityPass(benchmark::State& state) {
  TheRoom room;
  for (int i = 0; i < 100; ++i) {
    auto record = std::make_shared<PictureInfo>();
    record->id = i + 1;
    record->name = "p" + std::to_string(i) + ".gif";
    auto pic = MyPicture::New(int64_t(8), int64_t(8));
    record->image = pic->RBPicture();
    room.PICTURES.push_back(record);
    auto spot = std::make_shared<DoorInfo>();
    spot->parentroom = &room;
    spot->id = i + 1;
    spot->AddStatePic(record->id, 0, 0, false);
    spot->AddStatePic(999, 0, 0, false);
    spot->state = i % 3 == 0 ? 1 : 0;  // a third show a state without that picture
    room.door.push_back(spot);
    if (i < 20) {
      auto p = std::make_shared<Player>();
      p->currentPic = pic;
      room.doorAnimations.push_back(p);
    } else if (i < 25) {
      auto p = std::make_shared<Player>();
      p->target = record;
      room.doorVideoPlayers.push_back(p);
    }
  }
  for (auto _ : state) room.SyncDoorAnimations();
  room.doorAnimations.clear();
  room.doorVideoPlayers.clear();
  room.Destroy();
}
BENCHMARK(BM_SpotVisibilityPass)->Unit(benchmark::kMicrosecond);

std::string Chunk(int32_t id, const std::string& data, int number, int64_t total, const std::string& name) {
  fw::MemoryBlock m(12 + (number == 0 ? 80 : 12) + int64_t(data.size()));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, KeldarSocket::Type("sFil"));
  m.SetInt32Value(4, int32_t(m.Size() - 12));
  m.SetInt32Value(12, id);
  m.SetInt32Value(16, int32_t(data.size()));
  m.SetInt16Value(20, int16_t(number));
  int64_t at = 24;
  if (number == 0) {
    m.SetInt32Value(24, int32_t(total));
    m.SetPString(28, name);
    at = 92;
  }
  m.SetStringValue(at, data);
  return m.ToString();
}

void BM_ChatRoadFile4MB(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kc-bench-media";
  std::filesystem::create_directories(folder / "Media" / "Srv" / "Pictures");
  Globals::App.UserSupport = fw::FolderItem(folder.string());
  constexpr int64_t kSize = 4 * 1024 * 1024, kChunk = 8192;
  const std::string payload(size_t(kChunk), 'x');
  std::vector<fw::MemoryBlock> messages;
  for (int64_t at = 0, n = 0; at < kSize; at += kChunk, ++n)
    messages.push_back(fw::MemoryBlock::FromString(Chunk(9, payload, int(n), kSize, "big.png")));
  for (fw::MemoryBlock& m : messages) m.SetLittleEndian(false);
  TheRoom room;
  room.serverMedia = "Srv";
  for (auto _ : state) {
    room.mPictureFetches.clear();  // each round a room visit of its own, or the fourth would be the last
    room.DownloadKeldarFile(room.RequestMediaDirectory("big.png", "Pictures"), false, "big.png");
    for (const auto& m : messages) room.FileData(m);
    if (!room.keldarfile.empty()) state.SkipWithError("the file did not finish");
    if (!std::filesystem::exists(folder / "Media" / "Srv" / "Pictures" / "big.png")) state.SkipWithError("no file came");
    std::filesystem::remove(folder / "Media" / "Srv" / "Pictures" / "big.png");
  }
  state.SetBytesProcessed(state.iterations() * kSize);
  room.Destroy();
  Globals::App.UserSupport = fw::FolderItem();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChatRoadFile4MB)->Unit(benchmark::kMillisecond);

// A picture of many colours, so its PNG decodes as a photograph's would, not as a flat one.
std::string PhotoPng(int64_t w, int64_t h, uint32_t seed) {
  auto picture = fw::Picture::New(w, h, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  uint32_t v = seed;
  for (int64_t i = 0; i < w * h; ++i) {
    v = v * 1664525u + 1013904223u;
    px[i] = 0xFF000000u | ((uint32_t(i % w) * 255 / uint32_t(w)) << 16) | (((v >> 24) & 0x3F) << 8) |
            uint32_t(i / w * 255 / h);
  }
  return picture->ToData(fw::Picture::FormatPNG).ToString();
}

void BM_RoomEntryEightLargeSpotPictures(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kc-bench-roomentry";
  const auto pictures = folder / "Media" / "Srv" / "Pictures";
  std::filesystem::create_directories(pictures);
  Globals::App.UserSupport = fw::FolderItem(folder.string());
  for (int i = 0; i < 8; ++i)
    std::ofstream(pictures / ("big" + std::to_string(i) + ".png"), std::ios::binary) << PhotoPng(2000, 2000, uint32_t(i));
  TheRoom room;
  room.serverMedia = "Srv";
  for (int i = 0; i < 8; ++i) {
    auto record = std::make_shared<PictureInfo>();
    record->id = i + 1;
    record->name = "big" + std::to_string(i) + ".png";
    room.PICTURES.push_back(record);
    auto spot = std::make_shared<DoorInfo>();
    spot->parentroom = &room;
    spot->id = i + 1;
    spot->AddStatePic(record->id, 0, 0, false);
    room.door.push_back(spot);
  }
  using Clock = std::chrono::steady_clock;
  double longest = 0;
  // A timer due every millisecond: the gap between its runs is the longest the loop was held.
  fw::Timer watch;
  Clock::time_point last;
  watch.Action = [&](fw::Timer&) {
    const auto now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  watch.SetPeriod(1);
  auto loaded = [&] {
    return std::all_of(room.PICTURES.begin(), room.PICTURES.end(), [](const auto& r) { return r->loaded; });
  };
  for (auto _ : state) {
    for (const auto& record : room.PICTURES) {
      record->loaded = false;
      record->image.reset();
    }
    watch.SetRunMode(fw::Timer::Mode::Multiple);
    const auto start = Clock::now();
    for (const auto& record : room.PICTURES) room.RequestPicture(record->name, false, "");
    last = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(last - start).count());
    if (!fw::RunLoopUntil(loaded, 60000)) state.SkipWithError("the pictures did not come in");
    watch.SetRunMode(fw::Timer::Mode::Off);
  }
  state.counters["longest_turn_ms"] = longest;
  room.Destroy();
  Globals::App.UserSupport = fw::FolderItem();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RoomEntryEightLargeSpotPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
