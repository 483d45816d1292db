// The decoration picker's paint over a store of 2,000 decorations with 12 cells in view and
// one preview playing: what each of its up to 30 repaints a second costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Slider.h"
#include "props/decorations/DecorationManager.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

namespace DM = DecorationManager;

std::string Png(int w, int h, uint32_t argb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = argb;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

void GridPaintOverTwoThousand(benchmark::State& state) {
  fw::Application::StartForTests();
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("kc-bench-picker-" + std::to_string(getpid()));
  fs::create_directories(data / "decorations");
  for (int i = 0; i < 2000; ++i) {
    // The multiplier is odd, so the low 24 bits differ for all 2,000 values of i (1 gives
    // 0x3779B1). That matters because the file is named by an ID computed from its bytes, and
    // equal pictures would overwrite one another.
    const std::string png = Png(64, 16, 0xFF000000u | uint32_t(i * 2654435761u & 0xFFFFFF));
    std::ofstream(data / "decorations" / (std::to_string(DM::ComputeIDFromPNG(png)) + ".png"), std::ios::binary) << png;
  }
  const fw::FolderItem saved = Globals::App.UserSupport;
  // The store must look at the prepared folder before Init runs; the previous folder is kept in
  // saved and put back at the end.
  Globals::App.UserSupport = fw::FolderItem(data.string());
  DM::ResetForTests();
  DM::Init();
  // One animated decoration, the newest, under the pointer with its frames decoded.
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int f = 0; f < 8; ++f) {
    auto pic = MyPicture::New(int64_t(128), int64_t(32));
    uint32_t* px = pic->mNativePic->PixelsForWriting();
    // Red tells the frames apart, 0 to 210 in steps of 30, while blue ramps over two rows of 128
    // pixels.
    for (int k = 0; k < 128 * 32; ++k) px[k] = 0xFF000000u | uint32_t(f * 30) << 16 | uint32_t(k & 0xFF);
    frames.push_back(pic);
  }
  const int64_t anim = DM::ImportPNG("anim", WebPCodec::EncodeAnimated(frames, std::vector<int64_t>(8, 40), 80, 0));
  auto w = DecorationWindow::Instance();
  w->Show();
  w->refreshList();
  w->Canvas1_MouseMove(20, 20);
  // Decoding is finished here, step by step, so that the timed loop repaints from ready frames and
  // pays for none of it.
  if (auto d = DM::GetByID(anim))
    while (!d->framesDecoded) DM::DecodeNextDecoFrame();
  auto target = fw::Picture::New(336, 438, 32);
  for (auto _ : state) {
    w->bagAnimTick();
    // Moves the preview on by hand, so the frame advances without waiting out the 40 ms delays;
    // after 7 comes 0.
    w->mBagAnimFrame = (w->mBagAnimFrame + 1) % 8;
    w->Canvas1_Paint(*target->Graphics());
    benchmark::DoNotOptimize(target.get());
  }
  state.counters["cells"] = double(w->mIDs.size());
  w->Close();
  DM::ResetForTests();
  Globals::App.UserSupport = saved;
  fs::remove_all(data);
}
BENCHMARK(GridPaintOverTwoThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
