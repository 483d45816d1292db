// The marks of the real menu bar as a person sees them: an item of a group of which one
// is chosen (the sound volume steps) shows a radio mark, not the check mark of an item
// that is switched on or off by itself (View > Toolbar).
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/TestFiles.h"

namespace kc_app_test {
namespace {

class ProgramMenuMarks : public LoggedOnProgram {
protected:
  ProgramMenuMarks() : LoggedOnProgram("menumarks") {}

  void OpenMenu(int right) {
    for (int i = 0; i < 4 && !x.MappedMenus().empty(); ++i) {
      x.PressKey("Escape");
      WaitFor([&] { return x.MappedMenus().empty(); }, 2000);
    }
    ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
    x.PressKey("F10");
    ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
    for (int i = 0; i < right; ++i) x.PressKey("Right");
  }
};

TEST_F(ProgramMenuMarks, TheVolumeStepsShowARadioMarkTheToolbarItemACheckMark) {
  ASSERT_TRUE(FocusMainWindow());
  OpenMenu(2);  // View: Toolbar, checked, is its first row
  std::optional<kc_test::XObserver::Image> view;
  ASSERT_TRUE(WaitFor([&] { return (view = RightmostMenu(x)) && FirstMark(*view); }, 20000)) << "no mark in the View menu";
  const MenuMark check = *FirstMark(*view);

  OpenMenu(1);  // Edit > Sound Volume: step 10, the default, is the one marked
  for (int i = 0; i < 4; ++i) x.PressKey("Up");
  x.PressKey("Right");
  ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().size() >= 2; }, 20000)) << "the Sound Volume submenu did not open";
  std::optional<kc_test::XObserver::Image> volume;
  ASSERT_TRUE(WaitFor([&] { return (volume = RightmostMenu(x)) && FirstMark(*volume); }, 20000))
      << "no mark in the Sound Volume submenu";
  const MenuMark radio = *FirstMark(*volume);
  EXPECT_FALSE(SameShape(check, radio)) << "the volume step is marked with a check mark " << radio.width << "x"
                                        << radio.height;
  x.PressKey("Escape");
  x.PressKey("Escape");
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
