// The running program with a bag of known props in its profile: "~xt bagtest" typed into
// the chat line opens the grid test window with those props drawn; File > Import with a
// classic prop file's path typed into the real file chooser puts its props into the bag.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/app/ProgramLogon.h"
#include "tests/support/BagFiles.h"

namespace {

using namespace kc_app_test;
namespace bf = kc_test::bagfiles;

// Three props in the bag's main category, each a colour no theme draws.
const std::vector<bf::Prop> kProps = {
    {"Red hat", 1001, 0x11111111u, 230, 20, 20},
    {"Green scarf", 1002, 0x22222222u, 20, 210, 20},
    {"Blue boots", 1003, 0x33333333u, 20, 20, 230},
};

bool near(uint32_t px, uint8_t r, uint8_t g, uint8_t b) {
  auto d = [](int a, int c) { return std::abs(a - c) <= 12; };
  return d(int(px >> 16 & 0xFF), r) && d(int(px >> 8 & 0xFF), g) && d(int(px & 0xFF), b);
}

bool shows(const kc_test::XObserver::Image& img, const bf::Prop& p) {
  int64_t hits = 0;
  for (uint32_t px : img.pixels)
    if (near(px, p.r, p.g, p.b)) ++hits;
  return hits >= 30 * 30;  // a whole cell's picture, not a stray pixel
}

class ProgramBag : public LoggedOnProgram {
protected:
  ProgramBag() : LoggedOnProgram("bag") {}
  void SetUp() override {
    bagFolder = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
    bf::WriteBag(bagFolder, kProps, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2}}});
    LoggedOnProgram::SetUp();
  }
  fs::path bagFolder;
};

TEST_F(ProgramBag, BagTestCommandOpensTheGridOverTheBagsProps) {
  WaitForStartUpToSettle();
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("~xt bagtest"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> test;
  ASSERT_TRUE(WaitFor([&] { return (test = x.MappedWindowTitled(run.pid, "PropGrid test (read only)")).has_value(); },
                      15000));
  std::optional<kc_test::XObserver::Image> shot;
  const bool drawn = WaitFor(
      [&] {
        shot = x.Grab(*test);
        return shot && shows(*shot, kProps[0]) && shows(*shot, kProps[1]) && shows(*shot, kProps[2]);
      },
      15000);
  if (shot && (!drawn || std::getenv("KC_KEEP_SHOTS"))) shot->WritePPM((std::getenv("KC_KEEP_SHOTS") ? std::string("/tmp/w67-bagtest.ppm") : (run.profile / "bagtest.ppm").string()));
  EXPECT_TRUE(drawn) << "the test window does not show the three props of the bag";
  EXPECT_TRUE(server.Received().find("bagtest") == std::string::npos);
  x.SendDelete(*test);
  CloseAndExpectCleanEnd();
}

}  // namespace
