// The running program's decoration and translation commands, typed into the chat field
// through the X server's test extension: a decoration dropped into the profile is listed
// and worn (its 'deco' announcement reaching the server), and the translation switches
// answer in the chat log file.
#include <fstream>

#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "tests/props/decorations/DecorationTestKit.h"

namespace {

using namespace kc_app_test;

class ProgramDecoTranslateCommands : public LoggedOnProgram {
protected:
  ProgramDecoTranslateCommands() : LoggedOnProgram("decotranslatecommands") {}
  void SetUp() override {
    const fs::path folder = run.profile / "data" / "KeldarChat" / "decorations";
    fs::create_directories(folder);
    std::ofstream(folder / "7.png", std::ios::binary) << decotest::Png(24, 12);
    LoggedOnProgram::SetUp();
  }
  std::vector<kc_test::Framed> Received(const std::string& type) {
    std::vector<kc_test::Framed> out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == type) out.push_back(m);
    return out;
  }
  bool Type(const std::string& text) { return x.FocusSteadily(*window) && x.TypeText(text) && x.PressKey("Return"); }
  // Waits for the line in a chat archive, its HTML's "&gt;" read back as ">".
  bool Archived(const std::string& text) {
    return WaitFor([&] {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(run.profile, ec); it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        if (ec) return false;
        if (!it->is_regular_file() || it->path().extension() != ".html") continue;
        std::string all = ReadText(it->path());
        for (size_t at; (at = all.find("&gt;")) != std::string::npos;) all.replace(at, 4, ">");
        if (all.find(text) != std::string::npos) return true;
      }
      return false;
    }, 20000);
  }
};

TEST_F(ProgramDecoTranslateCommands, TypedWordsListWearAndSwitch) {
  WaitForStartUpToSettle();
  ASSERT_TRUE(Type("~deco")) << "the display has no XTest";
  EXPECT_TRUE(Archived("Available deco IDs: 7"));
  const size_t before = Received("blow").size();
  ASSERT_TRUE(Type("~deco 7"));
  EXPECT_TRUE(Archived("Decoration set to ID 7"));
  auto announced = [&] {
    const auto blows = Received("blow");
    for (size_t i = before; i < blows.size(); ++i)
      if (blows[i].body.size() > 16 && blows[i].body.substr(12, 4) == "deco" && blows[i].body.substr(16, 1) == "7")
        return true;
    return false;
  };
  EXPECT_TRUE(WaitFor(announced, 20000)) << "the worn decoration was announced to nobody";
  ASSERT_TRUE(Type("~decoid"));
  ASSERT_TRUE(Type("~ton FR"));
  EXPECT_TRUE(Archived("Auto-translate ON -> fr"));
  ASSERT_TRUE(Type("~tbubble what"));
  EXPECT_TRUE(Archived("Bubble translation OFF"));
  CloseAndExpectCleanEnd();
}

}  // namespace
