// The paint tools window on the real main window, with a room logged on to a scripted
// server on loopback: palette clicks switch tools and size the window, sliders, typed
// values and the colour dialog set the settings, stamp chains, erase all and the meter
// reach or follow the server, and a gesture or an erase-all confirmation that outlives the
// room it was meant for sends nothing.
#include <gtest/gtest.h>

#include "core/Pref.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/RoomViewState.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "ui/Theme.h"
#include "ui/ThemeSkin.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"
#include "windows/paint/paint.h"

namespace kc_test {
namespace {

constexpr int32_t kOwnId = 5;
std::string Big16(uint16_t v) { return {char(v >> 8), char(v)}; }

std::string UserRecord(int32_t id, const std::string& name) {
  fw::MemoryBlock b(124);
  b.SetLittleEndian(false);
  b.SetInt32Value(0, id);
  b.SetPString(92, name);
  return b.ToString();
}

// The room message as the server sends it (the description writes the whole message).
std::string RoomMessage(int64_t id) {
  RoomDescription r;
  r.id = id;
  r.name = "Lobby";
  fw::MemoryBlock m = fw::MemoryBlock::FromString(r.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

// A stroke as the server echoes it: a line of two points, pen size 3.
std::string EchoedStroke() {
  return Message(T("draw"),
                 std::string(4, '\0') + Big16(0) + Big16(26) + Big16(3) + Big16(1) +
                     std::string("\xFF\xFF\x00\x00\x00\x00", 6) + Big16(20) + Big16(10) + Big16(100) + Big16(100) +
                     std::string("\xFF\xFF\x00\x00\xFF\x00\x00\x00", 8),
                 0, false);
}
class PaintWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    room = w->currentroom;
    DialShownTab(server, false);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
                RoomMessage(1) + Message(T("nprs"), UserRecord(kOwnId, "Me"), kOwnId, false) +
                Message(T("endr"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] { return room->fullyloggedin && room->ROOMINFOid == 1; }, 20000));
    p = paint::Instance();
    ASSERT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 10000));
  }
  void TearDown() override {
    fw::SelectColorTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    if (p && !p->IsClosed()) p->Close();
    p.reset();
    room.reset();
    MainWindowTest::TearDown();
  }
  // The client's messages of a type after offset `from`.
  std::vector<Framed> Sent(const std::string& type, size_t from) {
    std::vector<Framed> out;
    for (auto& m : SplitMessages(server.Received(), false, from))
      if (m.type == type) out.push_back(m);
    return out;
  }
  // The centre of a palette element.
  void Press(int64_t element) {
    const auto r = paintpal::ElemRect(element, p->pnl->Width(), paintpal::OptionHeight(p->TextToolOn(), p->StampToolOn()));
    ASSERT_TRUE(r);
    p->pnl_MouseDown(r->left + r->width / 2, r->top + r->height / 2);
    p->pnl_MouseUp();
  }
  // Waits for a message the client sends later than now, or for the loop to settle.
  void Settle() { fw::DoEvents(200); }

  ScriptedServer server;
  std::shared_ptr<TheRoom> room;
  std::shared_ptr<paint> p;
};

TEST_F(PaintWindowTest, ToolsSizeTheWindowAndDrawModeFollowsIt) {
  EXPECT_TRUE(MenuState::Checked("OptionsDraw"));
  EXPECT_TRUE(RoomViewState::Shared().drawing);
  EXPECT_TRUE(RunLoopUntil([&] { return p->Height() == 280; }, 5000)) << p->Height();
  Press(paintpal::kText);
  EXPECT_TRUE(RunLoopUntil([&] { return p->Height() == 386; }, 5000)) << p->Height();
  EXPECT_TRUE(p->txtPaint->Visible());
  Press(paintpal::kStamp);
  EXPECT_TRUE(RunLoopUntil([&] { return p->Height() == 450; }, 5000)) << p->Height();
  EXPECT_FALSE(p->txtPaint->Visible());
  Press(paintpal::kFill);
  EXPECT_TRUE(RunLoopUntil([&] { return p->Height() == 280; }, 5000)) << p->Height();
  EXPECT_TRUE(Pref::painttool);
  Press(paintpal::kPicker);
  EXPECT_TRUE(p->PickerArmed);
  p->TakePickedColor(fw::Color::RGB(1, 2, 3));  // armed, with the fill tool: the fill colour
  EXPECT_EQ(Pref::fillpaintcolor, fw::Color::RGB(1, 2, 3));
  EXPECT_FALSE(p->PickerArmed);
  p->TakePickedColor(fw::Color::RGB(4, 5, 6));  // Control-click: the pen colour
  EXPECT_EQ(Pref::paintcolor, fw::Color::RGB(4, 5, 6));

  // Closing keeps the settings and the place, and ends paint mode.
  Press(paintpal::kStamp);
  Press(paintpal::kShapeFirst + 4);
  const int64_t left = p->Left(), top = p->Top();
  p->Close();
  EXPECT_FALSE(MenuState::Checked("OptionsDraw"));
  EXPECT_EQ(Pref::paintStampShape, 5);
  EXPECT_EQ(Pref::paintcordinates[0], top);
  EXPECT_EQ(Pref::paintcordinates[1], left);
  EXPECT_EQ(Pref::paintcordinates[2], 0);
}

// The palette's opening frames its text field, then its value box, with the theme's frame,
// their only one; the value box's digits stand at its right.
TEST_F(PaintWindowTest, TheTextAndValueFieldsGetTheThemesFrame) {
  struct Recording : ThemeSkin {
    std::vector<std::string>* log;
    explicit Recording(std::vector<std::string>* l) : log(l) {}
    void AttachFrame(fw::Control& target, int64_t side) override {
      log->push_back(target.Name() + " " + std::to_string(side));
    }
  };
  std::vector<std::string> log;
  const auto saved = ThemeSkins::Make;
  ThemeSkins::Make = [&log] { return std::make_shared<Recording>(&log); };
  p->Close();
  p = paint::Instance();
  ASSERT_TRUE(RunLoopUntil([&] { return p->OnScreen(); }, 10000));
  ThemeSkins::Make = saved;
  std::vector<std::string> frames;
  for (const auto& e : log)
    if (e.rfind("txt", 0) == 0) frames.push_back(e);
  EXPECT_EQ(frames, (std::vector<std::string> {"txtPaint 0", "txtPaint 1", "txtPaint 2", "txtPaint 3", "txtValue 0",
                                                "txtValue 1", "txtValue 2", "txtValue 3"}));
  EXPECT_FALSE(p->txtPaint->HasBorder());
  EXPECT_FALSE(p->txtValue->HasBorder());
  EXPECT_EQ(p->txtValue->Alignment(), fw::TextField::Align::Right);
}

TEST_F(PaintWindowTest, SlidersTypedValuesAndTheColourDialog) {
  p->pnl_MouseDown(200, 120);
  p->pnl_MouseDrag(400, 10);
  p->pnl_MouseUp();
  EXPECT_EQ(Pref::paintsize, 32) << "dragged past the end";
  p->pnl_MouseDown(200, 120);
  p->pnl_MouseUp();
  EXPECT_EQ(Pref::paintsize, 17);

  Press(paintpal::kPenOpacity + paintpal::kValueBox);
  ASSERT_EQ(p->EditSlider(), paintpal::kPenOpacity);
  p->txtValue->SetText("50");
  EXPECT_TRUE(p->txtValue_KeyDown("\r"));
  EXPECT_EQ(Pref::penAlpha, 128);
  Press(paintpal::kPenOpacity + paintpal::kValueBox);
  p->txtValue->SetText("10");
  EXPECT_TRUE(p->txtValue_KeyDown("\x1b"));
  EXPECT_EQ(Pref::penAlpha, 128) << "Escape drops the typed value";
  EXPECT_EQ(p->EditSlider(), -1);

  fw::SelectColorTestHook = [](const std::string&, fw::Color) {
    return std::optional<fw::ColorAnswer>(fw::ColorAnswer {true, fw::Color::RGB(10, 200, 30)});
  };
  Press(paintpal::kPenSwatch);
  EXPECT_EQ(Pref::paintcolor, fw::Color::RGB(10, 200, 30));
}

TEST_F(PaintWindowTest, AStampDragSendsOneChainWithoutAnOutline) {
  Pref::paintsize = 9;
  Press(paintpal::kStamp);
  const size_t from = server.ReceivedSize();
  p->StampBegin(100, 100);
  p->StampDragTo(300, 100);
  p->StampEnd();
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent("draw", from).empty(); }, 10000));
  const auto sent = Sent("draw", from);
  ASSERT_EQ(sent.size(), 1u);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(sent[0].body);
  m.SetLittleEndian(false);
  const int64_t stamps = 4;  // steps of 56 from 100 towards 300
  EXPECT_EQ(int64_t(sent[0].body.size()) + 12, paintpal::ChainBytes(2, stamps));
  EXPECT_EQ(m.UInt16Value(4) & 0x0100, 0x0100);
  EXPECT_EQ(m.Int16Value(10), 1) << "pen size 1 for a chain";
  EXPECT_EQ(m.UInt8Value(m.Size() - 8), 0) << "no visible outline";
}

TEST_F(PaintWindowTest, AGestureOrAnEraseOutlivingItsRoomSendsNothing) {
  Press(paintpal::kStamp);
  const size_t from = server.ReceivedSize();
  // A stamp begun before a tab switch, released after it.
  p->StampBegin(100, 100);
  AddTab();
  p->StampEnd();
  w->ROOMChange(room);
  ASSERT_EQ(w->currentroom, room);
  // A stamp begun in room 1 and released after the connection went on to room 2.
  p->StampBegin(100, 100);
  server.Send(RoomMessage(2));
  ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 2; }, 10000));
  p->StampEnd();
  // A text press begun in room 2, released in room 3.
  Press(paintpal::kText);
  p->txtPaint->SetText("hi");
  p->TextPressBegin(10, 10);
  ASSERT_TRUE(p->TextPressActive());
  server.Send(RoomMessage(3));
  ASSERT_TRUE(RunLoopUntil([&] { return room->ROOMINFOid == 3; }, 10000));
  p->TextPressEnd(20, 20);
  // Erase all asked for room 3, answered once the connection is in room 4.
  bool moved = false;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    if (!moved) server.Send(RoomMessage(4));
    moved = true;
    return room->ROOMINFOid == 4 ? &d.ActionButton : nullptr;
  };
  Press(paintpal::kClear);
  Settle();
  EXPECT_TRUE(Sent("draw", from).empty()) << "a stamp or an erase reached a room it was not meant for";

  // Answered for the room still shown: command 3.
  std::string asked, action, cancel;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    asked = d.Message;
    action = d.ActionButton.Caption;
    cancel = d.CancelButton.Visible ? d.CancelButton.Caption : "";
    return &d.ActionButton;
  };
  Press(paintpal::kClear);
  EXPECT_EQ(asked, "Erase ALL the paint in this room? Everyone's strokes will be gone.");
  EXPECT_EQ(action, "Erase all");
  EXPECT_EQ(cancel, "Cancel");
  const std::string clear = Message(T("draw"), std::string(4, '\0') + Big16(3) + std::string(4, '\0'), 0, false);
  EXPECT_TRUE(RunLoopUntil([&] { return server.Received().find(clear, from) != std::string::npos; }, 10000));
}

TEST_F(PaintWindowTest, TheTextToolSendsTheTrimmedTextInTheChosenFont) {
  Press(paintpal::kText);
  fw::MenuItem::PopUpTestHook = [](fw::MenuItem& menu) { return menu.Child("Impact"); };
  Press(paintpal::kFontChip);
  fw::MenuItem::PopUpTestHook = nullptr;
  EXPECT_EQ(p->Settings().font, "Impact");
  EXPECT_EQ(Pref::paintTextFontName, "Impact");
  Press(paintpal::kBold);
  p->txtPaint->SetText("  two  words ");
  const size_t from = server.ReceivedSize();
  p->TextPressBegin(30, 40);
  p->TextPressEnd(50, 60);
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent("draw", from).empty(); }, 10000));
  const std::string body = Sent("draw", from)[0].body;
  fw::MemoryBlock m = fw::MemoryBlock::FromString(body);
  m.SetLittleEndian(false);
  EXPECT_EQ(m.Int16Value(20), 50) << "at the release point";
  EXPECT_EQ(m.Int16Value(22), 60);
  EXPECT_EQ(m.UInt8Value(28) & 1, 1) << "bold";
  EXPECT_NE(body.find("two  words"), std::string::npos) << "the inner spaces stay";
  EXPECT_EQ(body.find(" two"), std::string::npos) << "the outer ones go";
  EXPECT_EQ(body.find("words "), std::string::npos);
  EXPECT_NE(body.find("Impact"), std::string::npos);
}

TEST_F(PaintWindowTest, TheMeterFollowsAnEchoedStroke) {
  p->UpdateCapacity(true);
  const std::string before = p->MeterText();
  EXPECT_NE(before.find(" 0 / 128 strokes"), std::string::npos) << before;
  server.Send(EchoedStroke());
  ASSERT_TRUE(RunLoopUntil([&] { return room->draw.size() == 1; }, 10000));
  EXPECT_TRUE(RunLoopUntil([&] { return p->UsedStrokes() == 1; }, 5000)) << "the timer did not recount";
  EXPECT_NE(p->MeterText().find("1 / 128 strokes"), std::string::npos) << p->MeterText();
  // The bar: the accent fill from its left end (at least 6 wide), the border's track at its right.
  auto picture = fw::Picture::New(330, 280, 32);
  p->pnl_Paint(*picture->Graphics());
  const uint32_t* px = picture->Pixels();
  auto rgb = [&](int x, int y) { return px[y * 330 + x] & 0xFFFFFFu; };
  EXPECT_EQ(rgb(25, 249), Theme::GetColor("accent").ToInteger() & 0xFFFFFFu);
  EXPECT_EQ(rgb(300, 249), Theme::GetColor("border").ToInteger() & 0xFFFFFFu);
}

}  // namespace
}  // namespace kc_test
