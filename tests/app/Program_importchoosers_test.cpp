// The running program's File > Import Prop File items ask in their own words: the props
// bundle's folder chooser and the older client's prop file chooser come up under their titles,
// over the main window.
#include <gtest/gtest.h>


#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"

namespace kc_app_test {
namespace {

class ProgramImportChoosers : public LoggedOnProgram {
protected:
  ProgramImportChoosers() : LoggedOnProgram("importchoosers") {}
};

TEST_F(ProgramImportChoosers, EachImportItemOpensItsTitledChooser) {
  ASSERT_TRUE(FocusMainWindow());
  const struct {
    int sub;  // the item in the Import Prop File submenu, the File menu's ninth
    const char* title;
  } cases[] = {{1, "Import KeldarChat prop file"}, {2, "Select a Keldar.prp file"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(x.FocusSteadily(*window)) << c.title;
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Right"));
    for (int i = 1; i < c.sub; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Return"));
    std::optional<kc_test::XObserver::WindowId> chooser;
    ASSERT_TRUE(WaitFor([&] { return (chooser = x.MappedWindowTitled(run.pid, c.title)).has_value(); }, 20000))
        << "no chooser titled \"" << c.title << "\"";
    // Owned by the main window, it opens over its middle.
    std::string why;
    EXPECT_TRUE(WaitFor([&] { return OwnedAndOver(x, *chooser, *window, why); }, 10000)) << c.title << " " << why;
    ASSERT_TRUE(x.FocusSteadily(*chooser));
    ASSERT_TRUE(x.PressKey("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*chooser); }, 20000)) << c.title;
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
