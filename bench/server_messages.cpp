// A census of the server's messages: the room shown in the real main window (the pointer
// pass, the canvas and the chat logs run), 1,000 occupants, the pointer held over one of
// them, is sent through a real socket on 127.0.0.1 20,000 of each type of the dispatcher's
// table (--count=N for another number) in one write, a ping behind them. Messages that name a
// user or a spot cycle over the room's ids or come with their undoing; before each type the
// room is entered again. Reported per type: the time to the first ping's answer, the worst of
// the pings sent 100 ms apart for 2 s after it, the frames painted from the burst to the last
// of those pings and the flush periods that time held. Text strokes of the shapes that made
// their drawing cost more than their length come four of a megabyte each. Goal: every type
// answered within 1 s, at most a frame a flush period. Run under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/ClassicChatLogSide.h"
#include "app/ProgramHooks.h"
#include "app/RoomInputSide.h"
#include "bench/BusyRoom.h"
#include "bench/ScriptedSession.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/chatbar/ChatBarInstall.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "platform/gui/Application.h"
#include "platform/gui/Mouse.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/model/DrawInfo.h"
#include "room/model/RoomViewState.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/ScriptedServer.h"
#include "wire/KeldarCrypt.h"
#include "windows/users/UsersLists.h"

namespace {

using namespace std::string_literals;
using kc_bench::Big16;
using kc_bench::Big32;
using kc_bench::Message;

constexpr int16_t kRoomId = 7;
constexpr uint32_t kOwnId = 5, kFirstOccupant = 100, kOccupants = 1000;
constexpr int64_t kWidth = 640, kHeight = 480;
const char* const kBackground = "census.png";
int64_t gCount = 20000;

// What the benchmark leaves out, and why.
const char* const kLeftOut[][2] = {
  { "down", "ends the connection" },
  { "ryit", "the handshake: logs on again" },
  { "auth", "asks the user for the credentials" },
};

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string PString(const std::string& s) { return char(s.size()) + s; }

// An occupant's record as 'nprs' and 'rprs' carry it.
std::string Record(uint32_t id, int64_t x, int64_t y, const std::string& name) {
  std::string r(124, '\0');
  r.replace(0, 4, Big32(id));
  r.replace(4, 4, Big16(y) + Big16(x));
  r.replace(82, 4, Big16(id % 13) + Big16(id % 16));
  r[92] = char(name.size());
  r.replace(93, name.size(), name);
  return r;
}

// The room: spot 2, a 40 x 40 square at 60,40, over the census picture.
std::string RoomDesc(const char (&type)[5]) {
  return kc_app_test::RoomWithSquareSpot(KeldarSocket::Type(type), kRoomId, "Census", kBackground);
}

struct Census {
  int64_t pointerX = 320, pointerY = 240;  // the room point under the pointer
  // The occupants: the own user, the one under the pointer (kFirstOccupant), the others apart.
  std::string Occupants(uint32_t count = kOccupants) const {
    std::string records = Record(kOwnId, 30, 30, "Me") + Record(kFirstOccupant, pointerX, pointerY, "Under");
    for (uint32_t k = 1; k + 1 < count; ++k)
      records += Record(kFirstOccupant + k, 20 + k * 53 % 600, 20 + k * 37 % 440, "U" + std::to_string(k));
    return Message("rprs", records, count);
  }
  std::string Entry() const { return RoomDesc("room") + Occupants() + Message("endr", ""); }
};

uint32_t Occupant(int64_t k) { return kFirstOccupant + uint32_t(k % (kOccupants - 1)); }
std::string Enciphered(const std::string& text) {
  const std::string cipher = KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(text));
  return Big16(int64_t(cipher.size()) + 3) + cipher + '\0';
}
std::string Spot(int64_t a = -1, int64_t b = -1) {
  return Big16(kRoomId) + Big16(2) + (a >= 0 ? Big16(a) : "") + (b >= 0 ? Big16(b) : "");
}
std::string Stroke(int64_t x, int64_t y) {
  std::string record = Big16(0) + Big16(3) + std::string(6, '\0') + Big16(y) + Big16(x);
  for (auto [dy, dx] : { std::pair { 0, 20 }, { 20, 0 }, { 0, -20 } }) record += Big16(dy) + Big16(dx);
  record += std::string(4, '\0') + char(255) + std::string { char(0xC0), char(0x30), char(0x30) };
  return Message("draw", std::string(4, '\0') + Big16(DrawInfo::kClosed) + std::string(4, '\0') + record);
}
// A text stroke of that text at (x, y), in Serif of 16.
std::string TextStroke(int64_t x, int64_t y, const std::string& text) {
  const std::string font = "Serif", colour = char(255) + "\x30\x30\xC0"s;
  const std::string record = Big16(16) + std::string(8, '\0') + Big16(x) + Big16(y) + std::string(5, '\0') +
                             char(font.size()) + font + text + '\0' + colour + colour;
  return Message("draw", std::string(4, '\0') + Big16(DrawInfo::kText) + std::string(4, '\0') + record);
}
// Four strokes of a megabyte of a shape that made a text's layout cost more than its length,
// the rest of the burst nothing.
std::function<std::string(int64_t)> ShapedStrokes(std::string unit, std::string start, std::string end, int64_t x) {
  std::string text = std::move(start);
  while (text.size() < (size_t(1) << 20)) text += unit;
  text += end;
  return [text, x](int64_t k) { return k < 4 ? TextStroke(x, 60 + 40 * k, std::to_string(k) + text) : std::string(); };
}
std::string PropPicture(int64_t id) {
  std::string m(88 + 4840, '\0');
  m.replace(16, 8, Big32(uint32_t(id)) + Big32(0x1234u + uint32_t(id)));
  m.replace(40, 4, Big32(4840 + 12));
  m.replace(44, 5, std::string("\x04Test", 5));
  m.replace(76, 4, Big16(44) + Big16(44));
  return Message("sAst", m.substr(12));
}
std::string List(const char* type, int64_t k) {
  std::vector<UsersLists::Entry> e;
  for (int i = 0; i < 3; ++i) e.push_back({ i + 1 + k % 2, 0, i, "Entry " + std::to_string(i) });
  return UsersLists::Build(type, e, false).ToString();
}

struct Type {
  const char* name;
  std::function<std::string(int64_t k)> message;
  std::function<std::string()> before = {};  // what the room needs first
  bool pongs = false;                         // each message is a ping: counted out
};

std::vector<Type> Types() {
  auto fixed = [](std::string bytes) { return [bytes](int64_t) { return bytes; }; };
  return {
    { "zrns", [](int64_t k) { return Message("zrns", Big32(kOwnId) + "sig\0"s, Occupant(k)); } },
    { "json", fixed(Message("json", R"({"name":"zirngag","body":{"on":0}})")) },
    { "usrF", [](int64_t k) { return Message("usrF", Big16(k % 13), Occupant(k)); } },
    { "usrC", [](int64_t k) { return Message("usrC", Big16(k % 16), Occupant(k)); } },
    { "usrP", [](int64_t k) { return Message("usrP", Big32(0), Occupant(k)); } },
    { "usrD", [](int64_t k) { return Message("usrD", Big16(k % 13) + Big16(k % 16) + Big32(0), Occupant(k)); } },
    { "uLoc", [](int64_t k) { return Message("uLoc", Big16(20 + k % 440) + Big16(20 + k % 600), Occupant(k)); } },
    { "nprs/eprs", [](int64_t k) {
        const uint32_t id = 5000 + uint32_t(k % 1000);
        return Message("nprs", Record(id, 20 + k % 600, 20 + k % 440, "N" + std::to_string(id)), id) +
               Message("eprs", "", id);
      } },
    { "eprs", [](int64_t k) { return Message("eprs", "", Occupant(k)); } },
    { "xwis", [](int64_t k) { return Message("xwis", Enciphered("psst " + std::to_string(k)), Occupant(k)); } },
    { "xtlk", [](int64_t k) { return Message("xtlk", Enciphered("line " + std::to_string(k)), Occupant(k)); } },
    { "talk", [](int64_t k) { return Message("talk", "line " + std::to_string(k) + '\0', Occupant(k)); } },
    { "whis", [](int64_t k) { return Message("whis", "psst " + std::to_string(k) + '\0', Occupant(k)); } },
    { "usrN", [](int64_t k) {
        return Message("usrN", PString((k / (kOccupants - 1)) % 2 ? "B" + std::to_string(k % 999) : "A" + std::to_string(k % 999)),
                       Occupant(k));
      } },
    { "bye ", [](int64_t k) { return Message("bye ", Big32(5000), Occupant(k)); } },
    { "sAst", [](int64_t k) { return PropPicture(3000 + k % 50); } },
    { "nPrp", [](int64_t k) { return Message("nPrp", Big32(700 + uint32_t(k % 50)) + Big32(0) + Big16(30 + k % 400) + Big16(30 + k % 500)); } },
    { "mPrp", [](int64_t k) { return Message("mPrp", Big32(0) + Big16(30 + k % 400) + Big16(30 + k % 500)); },
      [] { return Message("nPrp", Big32(700) + Big32(0) + Big16(30) + Big16(30)); } },
    { "rPrk", [](int64_t k) { return Message("rPrk", Big32(0) + Big16(k % 2) + Big16(0)); } },
    { "dPrp", fixed(Message("dPrp", Big32(uint32_t(-1)))),
      [] { return Message("nPrp", Big32(700) + Big32(0) + Big16(30) + Big16(30)); } },
    { "draw", [](int64_t k) {
        return k % 2 ? Message("draw", std::string(4, '\0') + Big16(3) + std::string(4, '\0')) : Stroke(k % 600, k % 440);
      } },
    // Text strokes whose shape, not their length, made their drawing cost: a letter and its
    // marks, Hebrew and Latin letters in turn (drawn from far left too), a word ending in a
    // Hebrew letter.
    { "draw/letter_and_marks", ShapedStrokes("\xcc\x81", "a", "", 40) },
    { "draw/right_to_left_in_turn", ShapedStrokes("\xd7\x90" "a", "", "", 40) },
    { "draw/right_to_left_from_far_left", ShapedStrokes("\xd7\x90" "a", "", "", -30000) },
    { "draw/word_ending_right_to_left", ShapedStrokes("w", "", "\xd7\x90", 40) },
    { "sFil", fixed(Message("sFil", Big32(77) + std::string(28, '\0'))) },
    { "fnfe", fixed(Message("fnfe", PString("nosuch.png"))) },
    { "HTTP", fixed(Message("HTTP", "http://127.0.0.1:9/media/"s + '\0')) },
    { "sErr", [](int64_t k) { return Message("sErr", "", uint32_t(k % 5)); } },
    { "qAst", [](int64_t k) { return Message("qAst", Big32(0) + Big32(900 + uint32_t(k % 50)) + Big32(0)); } },
    { "uSta", fixed(Message("uSta", Big16(0), kOwnId)) },
    { "sSta", [](int64_t k) { return Message("sSta", Spot(k % 2)); } },
    { "rprs", {} },  // the room's own list, of a few occupants (set below)
    { "log ", [](int64_t k) { return Message("log ", Big32(uint32_t(1000 + k % 100)), 6000 + uint32_t(k % 1000)); } },
    { "sRom", fixed(RoomDesc("sRom")) },
    { "room+endr", fixed(RoomDesc("room") + Message("endr", "")) },
    { "endr", fixed(Message("endr", "")) },
    { "rLst", [](int64_t k) { return List("rLst", k); } },
    { "uLst", [](int64_t k) { return List("uLst", k); } },
    { "nprs", [](int64_t k) {
        const uint32_t id = 5000 + uint32_t(k);
        return Message("nprs", Record(id, 20 + k % 600, 20 + k % 440, "N" + std::to_string(id)), id);
      } },
    { "sinf", fixed(Message("sinf", Big32(0) + PString("Bench"))) },
    { "coLs", [](int64_t k) { return Message("coLs", Spot(k % 70, k % 100)); } },
    { "pLoc", [](int64_t k) { return Message("pLoc", Spot(k % 30, k % 40)); } },
    { "lock/unlo", [](int64_t) { return Message("lock", Spot()) + Message("unlo", Spot()); } },
    { "rep2", fixed(Message("rep2", "")) },
    { "vers", fixed(Message("vers", "")) },
    { "ping", fixed(Message("ping", "")), {}, true },
    { "pong", fixed(Message("pong", "")) },
    { "blow", [](int64_t k) { return Message("blow", "infO"s + char(k % 2), Occupant(k)); } },
    { "sInf", fixed(Message("sInf", "")) },
  };
}

size_t Pongs(const std::string& received) {
  size_t n = 0;
  for (size_t at = received.find("pong"); at != std::string::npos; at = received.find("pong", at + 4)) ++n;
  return n;
}

// The real main window with the program's installs, its room logged on to the server.
struct Session {
  kc_test::ScriptedServer server;
  std::shared_ptr<class Main> w;
  Census census;
  bool ok = false;

  Session() {
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> { { 0, 0, 1280, 1024, 0, 0, 1280, 1024 } }; };
    const auto data = std::filesystem::temp_directory_path() / ("kc_census_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Globals::App.UserSupport = fw::FolderItem(data.string());
    Globals::SetDataFolder(Globals::App.UserSupport);
    fw::SaveAtomically(MediaFolders::Sub(MediaFolders::Root(), "Pictures").Child(kBackground),
                       kc_bench::Solid(kWidth, kHeight, fw::Color::RGB(90, 120, 150))->ToData(fw::Picture::FormatPNG).ToString());
    KeldarCrypt::InitializeEncryption();
    InstallProgramHooks();
    InstallMainWindowHooks();
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallClassicChatLogSide();
    InstallChatBar();
    InstallRoomInput();
    InstallScriptHost();
    w = Main();
    w->Show();
    if (!fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000)) return;
    fw::DoEvents(100);
    auto room = w->currentroom;
    if (!kc_bench::LogOn(server, *room)) return;
    // The pointer over the canvas; the occupant under it stands where it points.
    auto view = w->ChatEnvironment1();
    const int64_t x = w->Left() + view->bg->Left() + 320, y = w->Top() + view->Top() + view->bg->Top() + 240;
    fw::Mouse::MoveTo(x, y);
    fw::RunLoopUntil([&] { return fw::Mouse::X() == x && fw::Mouse::Y() == y; }, 10000);
    ok = Enter();
    census.pointerX = w->BGmouseX();
    census.pointerY = w->BGmouseY();
    ok = ok && Enter();
  }
  ~Session() {
    if (w) {
      w->forgetting = true;
      w->Close();
    }
    fw::DoEvents(0);
  }
  // The room entered again, what it shows painted; false when that took over a minute.
  bool Enter(const std::string& before = {}) {
    const size_t pongs = Pongs(server.Received());
    server.Send(census.Entry() + before + Message("ping", ""));
    auto room = w->currentroom;
    return fw::RunLoopUntil([&] {
      return Pongs(server.Received()) > pongs && room->PAINTrects.size() <= 1 && int64_t(room->user.size()) == kOccupants;
    }, 60000);
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

void BM_ServerMessage(benchmark::State& state, const Type& type) {
  Session& s = TheSession();
  if (!s.ok) {
    state.SkipWithError("the room did not log on");
    return;
  }
  std::string burst;
  for (int64_t k = 0; k < gCount; ++k)
    burst += type.message ? type.message(k) : s.census.Occupants(8);
  for (auto _ : state) {
    if (!s.Enter(type.before ? type.before() : std::string())) {
      state.SkipWithError("the room was not entered");
      break;
    }
    auto room = s.w->currentroom;
    const size_t pongs = Pongs(s.server.Received()) + (type.pongs ? size_t(gCount) : 0);
    Globals::mPaintBenchActive = true;
    // The main window reports the counts once a second and starts them again: not meanwhile.
    Globals::mPaintBenchLastDumpMicros = 1e300;
    Globals::mPaintBenchPaintRoomCount = 0;
    const double sent = Now();
    s.server.Send(burst + Message("ping", ""));
    const bool answered = fw::RunLoopUntil([&] { return Pongs(s.server.Received()) > pongs; }, 600000);
    const double first = Now() - sent;
    double worst = 0;
    for (int i = 0; answered && i < 20; ++i) {
      const double at = sent + first + 0.1 * (i + 1);
      fw::RunLoopUntil([&] { return Now() >= at; }, 1000);
      const size_t before = Pongs(s.server.Received());
      const double t0 = Now();
      s.server.Send(Message("ping", ""));
      fw::RunLoopUntil([&] { return Pongs(s.server.Received()) > before; }, 600000);
      worst = std::max(worst, Now() - t0);
    }
    const double span = Now() - sent;
    if (!answered) state.SkipWithError("the ping was not answered");
    state.counters["first_ping_ms"] = first * 1000;
    state.counters["worst_later_ms"] = worst * 1000;
    state.counters["frames"] = double(Globals::mPaintBenchPaintRoomCount);
    state.counters["periods"] = span * 1000 / double(room->ComputePaintFlushPeriod());
    Globals::mPaintBenchActive = false;
    Globals::mPaintBenchLastDumpMicros = 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--count=", 8) == 0) gCount = std::max<int64_t>(1, std::atoll(argv[i] + 8));
    else rest.push_back(argv[i]);
  }
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  std::printf("Each type %lld times in one write; left out:\n", static_cast<long long>(gCount));
  for (const auto& t : kLeftOut) std::printf("  '%s': %s\n", t[0], t[1]);
  static const std::vector<Type> types = Types();
  for (const Type& t : types)
    benchmark::RegisterBenchmark(("BM_ServerMessage/" + std::string(t.name)).c_str(),
                                 [&t](benchmark::State& st) { BM_ServerMessage(st, t); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
