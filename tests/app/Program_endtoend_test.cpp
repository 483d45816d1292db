// The real program, watched from outside as a person would: started with an address on a
// scripted server, it logs on, shows the room in its main window, archives the room's talk,
// and closed by the window manager it says goodbye to the server and ends cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

const std::string kTalk = "Hello from the far shore";

// The daily archive file under the profile that holds text, if any.
std::optional<fs::path> ArchiveWith(const fs::path& root, const std::string& text) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file() && it->path().extension() == ".html" && ReadText(it->path()).find(text) != std::string::npos)
      return it->path();
  }
  return std::nullopt;
}

class ProgramEndToEnd : public kc_app_test::LoggedOnProgram {
protected:
  ProgramEndToEnd() : LoggedOnProgram("endtoend") {}
  void Talk() { server.Send(Message(T("talk"), kTalk + '\0', kVisitorId, false)); }
};

TEST_F(ProgramEndToEnd, ArchivesTheRoomsTalkAndSaysGoodbyeWhenClosed) {
  Talk();
  std::optional<fs::path> archive;
  EXPECT_TRUE(WaitFor([&] { return (archive = ArchiveWith(run.profile, kTalk)).has_value(); }, 10000))
      << "the talk line is in no chat archive under the profile";
  if (archive) {
    EXPECT_NE(ReadText(*archive).find("Visitor: "), std::string::npos) << "the line names its speaker";
  }
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramEndToEnd, TheTalkLineShowsAboveTheSpeaker) {
  // The room's first paints settle before the talk line: a "before" still changing would
  // credit them to the bubble.
  WaitForStartUpToSettle();
  const auto before = x.Grab(*window);
  ASSERT_TRUE(before.has_value());
  // The room view sits under the window's menu bar (at most 30 pixels), the toolbar and the
  // tabs (62), and above the chat bar (the last 56 rows).
  const int menuBar = 30, roomTop = menuBar + 62, roomBottom = before->height - 56;
  const bool roomDrawn = roomBottom > roomTop && !before->Uniform(0, roomTop, before->width, roomBottom - roomTop);
  Talk();
  // The speaker's bubble goes above its head: the columns around it, from under the menu
  // bar down to its feet wherever the menu bar ends.
  const int bandLeft = kVisitorX - 120, bandTop = menuBar, bandWidth = 240;
  const int bandHeight = std::min(roomBottom, roomTop + kVisitorY + 20) - bandTop;
  std::optional<kc_test::XObserver::Image> after;
  int64_t changedPixels = 0;
  const bool changed = roomDrawn && WaitFor([&] {
    after = x.Grab(*window);
    changedPixels = after ? after->Differences(*before, bandLeft, bandTop, bandWidth, bandHeight) : 0;
    return changedPixels > 50;
  }, 15000);
  // A bubble is a filled shape: thousands of pixels by the speaker change, not the few of
  // a caret or a repainted name (it may still be growing at the first change).
  const bool bubble = changed && WaitFor([&] {
    after = x.Grab(*window);
    changedPixels = after ? after->Differences(*before, bandLeft, bandTop, bandWidth, bandHeight) : 0;
    return changedPixels > 2000;
  }, 10000);
  if (const char* keep = std::getenv("KC_E2E_IMAGES")) {  // for a person to look at
    before->WritePPM(std::string(keep) + "/before.ppm");
    if (after) after->WritePPM(std::string(keep) + "/after.ppm");
  }
  CloseAndExpectCleanEnd();
  ASSERT_TRUE(roomDrawn) << "the room area draws nothing";
  EXPECT_TRUE(changed) << "the window's image did not change above the speaker after the talk line";
  EXPECT_TRUE(bubble) << "only " << changedPixels << " pixels changed by the speaker: no bubble";
}

TEST_F(ProgramEndToEnd, TheVisitorWearsItsSmileyFaceFromTheInstalledSet) {
  // The colours of face 3 in colour 5, cut from the set installed beside the program.
  auto sheet = fw::Picture::Open(
      fs::path(ProgramRun::ProgramPath()).parent_path().append("Smiley Sets").append("defaultsmileys.png").string());
  ASSERT_TRUE(sheet);
  std::vector<uint32_t> face;
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 44; ++x) {
      const uint32_t p = sheet->Pixels()[size_t((45 * 5 + y) * sheet->Width() + 45 * 3 + x)];
      if (p >> 24 == 255 && (p & 0xFFFFFF) > 0x404040) face.push_back(p & 0xFFFFFF);
    }
  std::sort(face.begin(), face.end());
  Talk();  // a change in the room, so that its frame is drawn again
  int64_t shown = 0;
  WaitFor([&] {
    auto image = x.Grab(*window);
    if (!image) return false;
    shown = 0;
    for (int y = 0; y < image->height; ++y)
      for (int px = std::max(0, kVisitorX - 60); px < std::min(image->width, kVisitorX + 60); ++px)
        shown += std::binary_search(face.begin(), face.end(), image->At(px, y));
    return shown > 300;
  }, 15000);
  CloseAndExpectCleanEnd();
  EXPECT_GT(shown, 300) << "the visitor's face and colour do not show where it stands";
}

}  // namespace
