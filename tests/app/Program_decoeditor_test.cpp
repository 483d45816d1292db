// The real program's decoration editor: Tools > Decoration Bag, the picker's Create, a
// gradient background and a typed text layer, Save & Wear: the picture and its project in
// the profile's decorations folder, the other user told, the editor gone, the own tag
// decorated and the choice kept; a second editor cancelled writes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/Pref.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

namespace fs = std::filesystem;
using kc_app_test::Big32;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
using Window = kc_test::XObserver::WindowId;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Pixels of the default gradient's pink top in a box (the room itself is blue).
int64_t pinkPixels(const kc_test::XObserver::Image& image, int left, int top, int width, int height) {
  int64_t n = 0;
  for (int y = std::max(0, top); y < std::min(image.height, top + height); ++y)
    for (int x = std::max(0, left); x < std::min(image.width, left + width); ++x) {
      const uint32_t p = image.At(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      n += r > 190 && g < 100 && b > 70 && b < 190;
    }
  return n;
}

TEST(ProgramDecoEditor, CreateComposeSaveAndWearThenCancelWritesNothing) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"decoeditor"};
  const fs::path folder = run.profile / "data" / "KeldarChat" / "decorations";

  kc_test::ScriptedServer server;
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::GardenWithSpot("Gate", "") +
                                               Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
                                               Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  std::optional<Window> main;
  ASSERT_TRUE(WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "Testbed - ")).has_value(); }, 20000))
      << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*main));

  const auto picker = kc_app_test::OpenDecorationBag(x, run, *main);
  ASSERT_TRUE(picker) << "the picker did not open";
  std::optional<kc_test::XObserver::Image> bare;
  ASSERT_TRUE(WaitFor([&] { return (bare = x.Grab(*main)).has_value(); }, 20000));
  // The left of the room, where the own tag stands (the picker is in the screen's middle).
  const int64_t before = pinkPixels(*bare, 0, 0, 400, bare->height);

  // The picker's Create opens the editor.
  auto openEditor = [&](std::optional<Window>& editor) {
    return WaitFor(
        [&] {
          if ((editor = x.MappedWindowTitled(run.pid, "Decoration Editor"))) return true;
          x.Click(*picker, 288 + 40, 457 + 12);
          return WaitFor([&] { return (editor = x.MappedWindowTitled(run.pid, "Decoration Editor")).has_value(); },
                         3000);
        },
        30000);
  };
  std::optional<Window> editor;
  ASSERT_TRUE(openEditor(editor)) << "Create did not open the editor";
  ASSERT_TRUE(x.FocusSteadily(*editor));
  // "Gradient" from the background popup: its list opens under it, 22 pixels a row.
  std::optional<kc_test::XObserver::Image> shown;
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*editor, 104 + 90, 170 + 11);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.Click(*editor, 104 + 90, 192 + 1 + 2 * 22 + 11);
        return WaitFor(
            [&] {
              shown = x.Grab(*editor);
              return shown && pinkPixels(*shown, 12, 20, 512, 128) > 3000;
            },
            3000);
      },
      30000))
      << "the canvas shows no gradient";
  // "+ Text": the seed text and its selection frame; then the text typed over it.
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*editor, 12 + 40, 445 + 12);
        return WaitFor(
            [&] {
              shown = x.Grab(*editor);
              return shown && kc_app_test::FindColour(*shown, 0x2D78FF);
            },
            3000);
      },
      20000))
      << "no text layer with its selection frame";
  const auto seeded = *shown;
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*editor, 416 + 142, 252 + 11);
        x.PressKey("a", true);
        x.TypeText("Hi");
        return WaitFor(
            [&] {
              shown = x.Grab(*editor);
              return shown && shown->Differences(seeded, 12, 20, 512, 128) > 50;
            },
            2000);
      },
      20000))
      << "the typed text does not reach the canvas";
  if (const char* dir = std::getenv("KC_SCREENSHOTS")) shown->WritePPM(std::string(dir) + "/decoeditor.ppm");

  // Save & Wear: the picture and its project in the decorations folder, under one id.
  x.Click(*editor, 395 + 78, 529 + 12);
  fs::path project;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const auto& f : filesIn(folder))
          if (f.extension() == ".kcdeco") project = f;
        return !project.empty();
      },
      30000))
      << ReadText(run.SessionLog());
  const std::string id = project.stem().string();
  ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / (id + ".png")); }, 20000));
  auto saved = fw::Picture::FromData(ReadText(folder / (id + ".png")));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Width(), 512);
  EXPECT_EQ(saved->Height(), 128);
  EXPECT_EQ(kc_app_test::DecorationIdOf(ReadText(folder / (id + ".png"))), std::stoll(id));
  const std::string json = ReadText(project);
  EXPECT_NE(json.find("\"bgMode\":2"), std::string::npos) << json.substr(0, 200);
  EXPECT_NE(json.find("\"text\":\"Hi\""), std::string::npos) << json.substr(0, 400);
  // The other user is told; the editor has gone; the own tag wears it.
  EXPECT_TRUE(server.WaitForText(Big32(kVisitorId) + "deco" + id, 0, 20000));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Decoration Editor"); }, 20000));
  EXPECT_TRUE(WaitFor(
      [&] {
        auto image = x.Grab(*main);
        return image && pinkPixels(*image, 0, 0, 400, image->height) > before + 40;
      },
      20000))
      << "the own tag does not show the decoration";

  // Create again, a layer, Cancel: the editor goes and nothing is written.
  const auto files = filesIn(folder);
  std::optional<Window> second;
  ASSERT_TRUE(openEditor(second));
  ASSERT_TRUE(x.FocusSteadily(*second));
  x.Click(*second, 12 + 40, 445 + 12);
  ASSERT_TRUE(WaitFor(
      [&] {
        if (!x.MappedWindowTitled(run.pid, "Decoration Editor")) return true;
        x.Click(*second, 617 + 48, 530 + 12);
        return WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Decoration Editor"); }, 2000);
      },
      20000));
  EXPECT_EQ(filesIn(folder), files);

  ASSERT_TRUE(x.SendDelete(*main));
  ASSERT_TRUE(run.WaitForExit(20000));
  kc_app_test::WithProfilePrefs(run, [&] {
    EXPECT_FALSE(Pref::LoadSavePrefs(true));
    EXPECT_EQ(Pref::currentDecorationID, std::stoll(id));
  });
}

}  // namespace
