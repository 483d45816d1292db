// Operator rights arriving for the shown tab put the Operator menu into the real bar; the
// bar's marks that are program state and RoomViewState agree whoever changes them.
#include <any>

#include "mainwindow/menus/MenuState.h"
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

TEST_F(MainWindowTest, TheBarsMarksAndTheRoomViewStateAgreeBothWays) {
  auto bar = MainMenuBar::Menu();
  MainMenuBar::InsertOperatorMenu(*bar);
  auto& view = RoomViewState::Shared();
  const struct {
    const char* item;
    bool RoomViewState::*mode;
  } marks[] = {
      {"ViewShowNames", &RoomViewState::showNames},       {"ViewShowDoors", &RoomViewState::showDoors},
      {"OptionsOperator", &RoomViewState::operatorOn},    {"OptionsDraw", &RoomViewState::drawing},
      {"OperatorAuthoring", &RoomViewState::authoring},   {"OperatorDragImages", &RoomViewState::dragImages},
      {"OperatorShowCoords", &RoomViewState::showCoords}, {"OperatorRoomInfo", &RoomViewState::roomInfoOpen},
      {"OperatorDoorInfo", &RoomViewState::spotInfoOpen},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(m.item);
    auto item = bar->Find(m.item);
    ASSERT_TRUE(item);
    for (bool on : {true, false}) {
      item->SetChecked(on);  // the item set directly (a window's open event, say)
      EXPECT_EQ(view.*(m.mode), on);
    }
    for (bool on : {true, false, true}) {
      MenuState::SetChecked(m.item, on);
      EXPECT_EQ(item->Checked(), on);
      EXPECT_EQ(view.*(m.mode), on);
    }
    EXPECT_EQ(MenuState::Flip(m.item), false);
    EXPECT_FALSE(view.*(m.mode));
  }
  // The records kept in tags, both ways.
  bar->Find("OperatorAuthoring")->SetTag(int64_t(4));
  EXPECT_EQ(view.authoringSpot, 4);
  MenuState::SetAuthoringSpot(2);
  EXPECT_EQ(std::any_cast<int64_t>(bar->Find("OperatorAuthoring")->Tag()), 2);
  MenuState::SetPictureGrab("0123456789");
  EXPECT_EQ(std::any_cast<std::string>(bar->Find("OperatorDragImages")->Tag()), "0123456789");
  EXPECT_EQ(view.pictureGrab, "0123456789");

  // The Operator menu out: its modes are off and stay off; a fresh one starts clear.
  for (const char* name : {"OperatorAuthoring", "OperatorDragImages", "OperatorShowCoords", "OperatorRoomInfo"})
    MenuState::SetChecked(name, true);
  MainMenuBar::RemoveOperatorMenu(*bar);
  EXPECT_FALSE(view.authoring || view.dragImages || view.showCoords || view.roomInfoOpen);
  EXPECT_EQ(view.authoringSpot, -1);
  EXPECT_EQ(view.pictureGrab, "");
  MenuState::SetChecked("OperatorAuthoring", true);
  EXPECT_FALSE(view.authoring) << "no item: not checked";
  MainMenuBar::InsertOperatorMenu(*bar);
  EXPECT_FALSE(view.authoring || view.dragImages || view.showCoords || view.roomInfoOpen);
  EXPECT_EQ(view.authoringSpot, -1);
  // A bar that is not the shared one changes nothing.
  auto other = MainMenuBar::Build();
  other->Find("OptionsDraw")->SetChecked(true);
  EXPECT_FALSE(view.drawing);
}

}  // namespace
}  // namespace kc_test
