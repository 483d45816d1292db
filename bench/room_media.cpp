// Room media: the visibility pass that runs before every full paint, over a room of 100
// spots with 20 GIF and 5 video players (wanted under 50 us), and a 4 MB file taken over
// the chat road in 8 KB chunks into a real file (wanted at 50 MB/s or more).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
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
    room.DownloadKeldarFile(room.RequestMediaDirectory("big.png", "Pictures"), false, "big.png");
    for (const auto& m : messages) room.FileData(m);
    if (!room.keldarfile.empty()) state.SkipWithError("the file did not finish");
    std::filesystem::remove(folder / "Media" / "Srv" / "Pictures" / "big.png");
  }
  state.SetBytesProcessed(state.iterations() * kSize);
  room.Destroy();
  Globals::App.UserSupport = fw::FolderItem();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChatRoadFile4MB)->Unit(benchmark::kMillisecond);

}  // namespace
