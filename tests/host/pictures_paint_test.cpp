// SHOWPAINT's listing of a real room's strokes, and the room's background name.
#include "room/model/DrawInfo.h"
#include "tests/host/HostTestSupport.h"

using namespace kc_test;

namespace {

class LoggingRoom : public HostRoom {
public:
  using HostRoom::logmsg;
  std::vector<std::string> logged;
  void logmsg(const std::string& text, fw::Color) override { logged.push_back(text); }
};

class PaintListing : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    room = std::make_unique<LoggingRoom>();
    room->serverflags = 2;
  }
  std::vector<std::string>& logged() { return static_cast<LoggingRoom&>(*room).logged; }
  std::shared_ptr<DrawInfo> stroke(int16_t type, int64_t size, uint32_t pen, uint32_t fill, uint8_t penAlpha,
                                   uint8_t fillAlpha, std::vector<int64_t> points) {
    auto d = std::make_shared<DrawInfo>();
    d->type = type;
    d->pensize = size;
    d->rgbcolor = fw::Color::FromInteger(pen);
    d->colorfill = fw::Color::FromInteger(fill);
    d->penAlpha = penAlpha;
    d->fillAlpha = fillAlpha;
    d->pointsMac = std::move(points);
    room->draw.push_back(d);
    return d;
  }
};

TEST_F(PaintListing, TheFourStrokesOfTheExample) {
  stroke(0, 4, 0xFF0000, 0x000000, 255, 0, {10, 20, 110, 20});
  stroke(DrawInfo::kClosed, 4, 0xFF0000, 0x0000FF, 255, 128, {0, 0, 50, 0, 25, 40});
  auto text = stroke(int16_t(DrawInfo::kFront | DrawInfo::kText), 12, 0xFF0000, 0x0000FF, 255, 128, {});
  text->textfont = "Arial";
  text->bold = true;
  text->msg = "Paint";
  text->x2 = 30;
  text->y2 = 60;
  stroke(int16_t(DrawInfo::kFront), 5, 0xFF0000, 0x0000FF, 255, 0, {100, 100, 140, 100, 120, 130});
  EXPECT_EQ(runScript("SHOWPAINT 1 ITOA SAY"), "talk 1") << errorText();
  EXPECT_EQ(logged(), (std::vector<std::string> {"PENBACK", "4 PENSIZE", "255 0 0 PENCOLOR", "0 0 0 PENFILLCOLOR",
                                                 "255 PENOPACITY", "0 PENFILLOPACITY", "8 18 108 18 LINE",
                                                 "0 0 255 PENFILLCOLOR", "128 PENFILLOPACITY", "[ 0 0 50 0 25 40 ] POLYGON",
                                                 "PENFRONT", "12 PENSIZE",
                                                 "\"Arial\" PENFONT 1 PENBOLD 0 PENITALIC 0 PENUNDERLINE",
                                                 "\"Paint\" 30 60 DRAWTEXT", "5 PENSIZE", "0 PENFILLOPACITY",
                                                 "[ 98 98 138 98 118 128 ] POLYGON"}));
  // Each listing starts from a cleared pen.
  logged().clear();
  runScript("SHOWPAINT");
  EXPECT_EQ(logged().size(), 17u);
}

TEST_F(PaintListing, ShapesAndRepeatedPens) {
  runScript("SHOWPAINT");
  EXPECT_TRUE(logged().empty()) << "no strokes, no lines";
  stroke(0, 0, 0, 0, 0, 0, {7, 8});                                     // one point: a polygon
  stroke(DrawInfo::kClosed, 0, 0x12000000, 0, 0, 0, {1, 2, 3, 4});      // other bits of a colour: equal
  stroke(0, 0, 0, 0, 0, 0, {5});                                        // half a point: no shape
  auto oval = stroke(DrawInfo::kEllipse, 0, 0, 0, 0, 0, {1, 2, 3, 4});  // an oval with points is an oval
  oval->x2 = -4;
  oval->y2 = 6;
  oval->w = 20;
  oval->h = 10;
  auto text = stroke(DrawInfo::kText, 0, 0, 0, 0, 0, {});
  text->textfont = "A\"b";
  text->msg = "say \"hi\" \\o/";
  runScript("SHOWPAINT");
  EXPECT_EQ(logged(), (std::vector<std::string> {"PENBACK", "0 PENSIZE", "0 0 0 PENCOLOR", "0 0 0 PENFILLCOLOR",
                                                 "0 PENOPACITY", "0 PENFILLOPACITY", "[ 7 8 ] POLYGON", "1 2 3 4 LINE",
                                                 "-4 6 20 10 OVAL",
                                                 "\"A\"b\" PENFONT 0 PENBOLD 0 PENITALIC 0 PENUNDERLINE",
                                                 "\"say \\\"hi\\\" \\o/\" 0 0 DRAWTEXT"}));
}

TEST_F(PaintListing, BackgroundNameAsTheRoomDescriptionGaveIt) {
  EXPECT_EQ(runScript("ROOMPICNAME \"[\" SWAP & \"]\" & SAY"), "talk []");
  room->ROOMINFObgfullname = "http://media.invalid/rooms/lawn.png";
  EXPECT_EQ(runScript("ROOMPICNAME SAY GETROOMPIC SAY"), "talk http://media.invalid/rooms/lawn.png|talk http://media.invalid/rooms/lawn.png");
  // SETROOMPIC takes its operand and changes nothing.
  EXPECT_EQ(runScript("1 \"other.png\" SETROOMPIC STACKDEPTH ITOA SAY ROOMPICNAME SAY"),
            "talk 1|talk http://media.invalid/rooms/lawn.png");
  runScript("SETROOMPIC");
  EXPECT_NE(errorText().find("Cannot pop from an empty stack."), std::string::npos) << errorText();
}

}  // namespace
