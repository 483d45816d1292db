// The running program hears a user who signs on to the server and walks into its room soon
// after: the sign-on sound plays once, before the sign-off sound of the same user leaving.
// Both are read from the program's crash ring on disk.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;

class ProgramSignOnSound : public LoggedOnProgram {
protected:
  ProgramSignOnSound() : LoggedOnProgram("signonsound") {}
  std::string Ring() { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
};

TEST_F(ProgramSignOnSound, AnArrivalSoonAfterItsSignOnPlaysTheSignOnSoundOnce) {
  constexpr int32_t kNewcomer = 44;
  server.Send(Message(T("log "), Big32(3), kNewcomer, false) +
              Message(T("nprs"), Occupant(kNewcomer, 100, 120, "Newcomer"), kNewcomer, false) +
              Message(T("bye "), Big32(2), kNewcomer, false));
  const std::string signOn = "SND PlayInternal: \"SignOn\"", signOff = "SND PlayInternal: \"SignOff\"";
  std::string ring;
  ASSERT_TRUE(WaitFor([&] { return (ring = Ring()).find(signOff) != std::string::npos; }, 20000))
      << "the newcomer's sign-off was never heard\n" << ring;
  const size_t at = ring.find(signOn);
  ASSERT_NE(at, std::string::npos) << "no sign-on sound for the newcomer's arrival\n" << ring;
  EXPECT_LT(at, ring.find(signOff));
  EXPECT_EQ(ring.find(signOn, at + 1), std::string::npos) << "the sign-on sound played twice";
}

}  // namespace
