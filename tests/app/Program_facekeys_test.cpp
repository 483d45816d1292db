// The running program's number pad: a face key puts that face on the own avatar and a plus
// or minus key steps its colour round the sixteen, each reaching the server as the key is
// typed in the main window, whatever else the key goes on to do.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramFaceKeys : public LoggedOnProgram {
protected:
  ProgramFaceKeys() : LoggedOnProgram("facekeys") {}
};

TEST_F(ProgramFaceKeys, TheNumberPadsKeysChangeTheOwnFaceAndStepItsColour) {
  ASSERT_TRUE(FocusMainWindow());
  // The user stands with face 3 and colour 5.
  const struct {
    const char* key;
    std::vector<int> faces, colours;
  } steps[] = {
      {"KP_7", {7}, {}},
      {"KP_Multiply", {7, 12}, {}},  // the last face key
      {"KP_Add", {7, 12}, {6}},
      {"KP_Subtract", {7, 12}, {6, 5}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(x.PressKey(s.key));
    EXPECT_TRUE(WaitFor([&] { return Shorts("usrF") == s.faces && Shorts("usrC") == s.colours; }, 15000))
        << Shorts("usrF").size() << " face and " << Shorts("usrC").size() << " colour messages";
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
