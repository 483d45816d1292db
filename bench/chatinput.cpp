// Return in the main window's chat field with five whisper targets: the key's decision, the
// scripts' OUTCHAT, the online check of each target and five 'xwis' messages enciphered,
// framed and handed to the socket's write. Target: under 1 ms. Needs a display (run under
// xvfb-run). The session has no peer, so the write ends in the socket's own buffer.
#include <benchmark/benchmark.h>

#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "platform/gui/Application.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "wire/KeldarCrypt.h"

namespace {

void BM_ReturnToFiveWhispers(benchmark::State& state) {
  fw::Application::StartForTests();
  KeldarCrypt::InitializeEncryption();
  Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
  auto w = std::make_shared<class Main>();
  w->Show();
  fw::DoEvents(50);
  auto room = w->currentroom;
  room->currentUserId = 5;
  room->fullyloggedin = true;
  room->multiWhisperOn = true;
  for (int64_t id = 31; id <= 35; ++id) {
    room->MarkUserOnline(id);
    room->AddWhisperUser(id, "Friend " + std::to_string(id));
  }
  auto field = w->TextField2();
  const std::string line = "Meet at the lighthouse at eight, bring the lantern";
  for (auto _ : state) {
    field->SetText(line);
    w->TextField2_KeyDown(*field, "\r");
  }
  room->fullyloggedin = false;
  w->forgetting = true;
  w->Close();
  fw::DoEvents(0);
}
BENCHMARK(BM_ReturnToFiveWhispers)->Unit(benchmark::kMicrosecond);

}  // namespace
