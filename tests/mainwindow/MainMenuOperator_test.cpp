// Operator rights arriving for the shown tab put the Operator menu into the real bar.
#include "room/dispatch/TheRoomDispatch.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace kc_test {
namespace {

// A 'uSta' message for the user's own id with the given status, big-endian.
fw::MemoryBlock userStatus(int64_t id, int64_t status) {
  fw::MemoryBlock m(14);
  m.SetLittleEndian(false);
  m.SetInt32Value(0, int32_t(TheRoomDispatch::Type("uSta")));
  m.SetInt32Value(4, 2);
  m.SetInt32Value(8, int32_t(id));
  m.SetInt16Value(12, int16_t(status));
  return m;
}

TEST_F(MainWindowTest, OperatorStatusOnTheShownTabChecksOperatorAndPutsTheMenuIn) {
  auto bar = MainMenuBar::Menu();
  MainMenuBar::RemoveOperatorMenu(*bar);
  auto room = w->currentroom;
  room->servertype = false;
  room->pwSent = true;
  const auto m = userStatus(5, 0);
  room->DispatchPacket(m.Int32Value(0), m);
  EXPECT_FALSE(bar->Child("oper")) << "no operator bit: nothing";
  const auto op = userStatus(5, 1);
  room->DispatchPacket(op.Int32Value(0), op);
  room->DispatchPacket(op.Int32Value(0), op);
  ASSERT_TRUE(bar->Child("oper"));
  EXPECT_EQ(bar->Child("oper")->Index(), bar->Count() - 2);
  EXPECT_TRUE(w->OptionsOperator()->Checked());
  EXPECT_TRUE(RoomViewState::Shared().operatorOn);
}

}  // namespace
}  // namespace kc_test
