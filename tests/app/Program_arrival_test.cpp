// The real program, watched from outside: a user who walks into the room after it was
// entered shows up at once, in a room where nothing else moves.
#include <gtest/gtest.h>

#include "tests/app/ProgramLogon.h"

namespace {

using namespace kc_app_test;
using kc_test::Message;
using kc_test::T;

class ProgramArrival : public LoggedOnProgram {
protected:
  ProgramArrival() : LoggedOnProgram("arrival") {}
};

TEST_F(ProgramArrival, AUserWhoWalksInLaterIsDrawnAtOnce) {
  WaitForStartUpToSettle();
  const auto first = x.Grab(*window);
  ASSERT_TRUE(first.has_value());
  const Box room = RoomBox(*first);
  const auto before = SteadyImage(x, *window, room);
  ASSERT_TRUE(before.has_value()) << "the room kept changing";
  // On the bare floor, away from the visitor and the own avatar.
  constexpr int32_t kNewcomerId = 44;
  server.Send(Message(T("nprs"), Occupant(kNewcomerId, 120, 150, "Newcomer"), kNewcomerId, false));
  // A face and a name tag: hundreds of pixels, not the few of a caret.
  int64_t changed = 0;
  EXPECT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*window);
    changed = now && now->width == before->width && now->height == before->height
                  ? now->Differences(*before, room.left, room.top, room.right - room.left, room.bottom - room.top)
                  : 0;
    return changed > 400;
  }, 20000)) << "the room shows no newcomer (" << changed << " pixels changed)";
}

}  // namespace
