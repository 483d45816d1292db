// The paint tools window in the running program, driven from outside as a user would:
// Ctrl+D opens it (Draw is ticked, the room shows the pencil), the pen paints a stroke, a
// stamp click and a placed word reach the server as 'draw' messages with the palette's
// settings, a font chosen from the font chip's menu goes with the next word, undo sends its
// command, closing the window ends paint mode, and erase all asks first: Escape sends
// nothing, Return (its action button) the erase command. Reopened, the window comes back
// where it was dragged, with the pen and the kept stamp shape. A pen opacity typed into
// its value box is taken by Return or Enter and dropped by Escape. The armed picker takes
// the room's colour for the pen, or with the filled shape for the fill. Keys typed on the
// palette go to the main window's chat input.
#include <gtest/gtest.h>

#include <cstdlib>

#include <X11/keysym.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/XPointer.h"

namespace {

using kc_app_test::Big16;
using kc_app_test::Big32;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

// One 'draw' message as the server received it.
struct Draw {
  std::string bytes;
  int PenSize() const { return int(int16_t(uint16_t(uint8_t(bytes[22])) << 8 | uint8_t(bytes[23]))); }
  uint16_t Command() const { return uint16_t(uint8_t(bytes[16]) << 8 | uint8_t(bytes[17])); }
  uint8_t PenAlpha() const { return uint8_t(bytes[bytes.size() - 8]); }
};

// A 'draw' command message as the client sends it: 3 erases all, 4 takes back the last stroke.
std::string DrawCommand(uint16_t command) {
  return Message(T("draw"), std::string(4, '\0') + Big16(command) + std::string(4, '\0'), 0, false);
}

// The 'draw' messages after offset `from`, each whole (header and body).
std::vector<Draw> Draws(const std::string& all, size_t from) {
  std::vector<Draw> out;
  for (size_t at = all.find("draw", from); at != std::string::npos && at + 12 <= all.size(); at = all.find("draw", at + 4)) {
    const uint32_t length = uint32_t(uint8_t(all[at + 4])) << 24 | uint32_t(uint8_t(all[at + 5])) << 16 |
                            uint32_t(uint8_t(all[at + 6])) << 8 | uint8_t(all[at + 7]);
    if (length > 100000 || at + 12 + length > all.size()) continue;
    out.push_back({all.substr(at, 12 + length)});
  }
  return out;
}

class ProgramPaint : public kc_app_test::LoggedOnProgram {
protected:
  ProgramPaint() : LoggedOnProgram("paint") { serverFlags = 4; }  // painting allowed on the server

  std::optional<kc_test::XObserver::WindowId> PaintWindow() { return x.MappedWindowTitled(run.pid, "Draw"); }

  // The first new 'draw' message, waited for.
  std::optional<Draw> NextDraw(size_t from) {
    std::optional<Draw> got;
    WaitFor([&] {
      auto all = Draws(server.Received(), from);
      if (!all.empty()) got = all.front();
      return got.has_value();
    }, 15000);
    return got;
  }

  // A click on the palette at a canvas point (the canvas fills the window).
  void ClickPalette(int cx, int cy) { ASSERT_TRUE(pointer.Click(*paintWindow, cx, cy)); }

  // The 'draw' message a click or a drag in the room sends.
  std::optional<Draw> SentByClick(int cx, int cy) {
    const size_t from = server.ReceivedSize();
    return pointer.Click(*window, cx, cy) ? NextDraw(from) : std::nullopt;
  }
  std::optional<Draw> SentByDrag(int x0, int y0, int x1, int y1) {
    const size_t from = server.ReceivedSize();
    return pointer.Drag(*window, x0, y0, x1, y1) ? NextDraw(from) : std::nullopt;
  }

  // Ctrl+D, until the Draw window has mapped.
  void OpenPalette() {
    ASSERT_TRUE(x.PressKey("d", true));
    ASSERT_TRUE(WaitFor([&] { return (paintWindow = PaintWindow()).has_value(); }, 15000)) << "Ctrl+D showed no Draw window";
  }

  // The stamp button, until the window has grown to the stamp options.
  void ChooseStampTool() {
    ClickPalette(123, 34);
    ASSERT_TRUE(WaitFor([&] {
      const auto p = x.Grab(*paintWindow);
      return p && p->height >= 440;
    }, 10000)) << "the stamp tool did not grow the window";
  }

  kc_test::XPointer pointer;
  std::optional<kc_test::XObserver::WindowId> paintWindow;
};

TEST_F(ProgramPaint, CtrlDOpensThePaletteWhosePenStampTextAndUndoReachTheServer) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const kc_app_test::Box room = RoomBox(*image);
  const int floorX = 120, floorY = room.top + 60;
  pointer.MoveTo(*window, floorX, floorY);
  const unsigned long before = pointer.CursorSerial();

  ASSERT_TRUE(x.PressKey("d", true));
  ASSERT_TRUE(WaitFor([&] { return (paintWindow = PaintWindow()).has_value(); }, 15000)) << "Ctrl+D showed no Draw window";
  pointer.MoveTo(*window, floorX + 4, floorY + 4);
  EXPECT_TRUE(WaitFor([&] {
    pointer.MoveTo(*window, floorX + 2, floorY + 2);
    return pointer.CursorSerial() != before;
  }, 10000)) << "the pointer over the room did not change to the pencil";

  // The palette as drawn in the program's theme (classic): the lit pen button on the accent,
  // the divider before undo in the border colour, and the erase-all bin turning to the error
  // colour under the pointer.
  auto rgbNear = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 8) return false;
    return true;
  };
  auto errorInk = [&](const kc_test::XObserver::Image& img) {
    int n = 0;
    for (int y = 18; y < 50; ++y)
      for (int xx = 264; xx < 296; ++xx) n += rgbNear(img.At(xx, y), 0xcc0000);
    return n;
  };
  std::optional<kc_test::XObserver::Image> palette;
  ASSERT_TRUE(WaitFor([&] {
    palette = x.Grab(*paintWindow);
    return palette && palette->width >= 330 && rgbNear(palette->At(36, 22), 0x0066cc);
  }, 10000)) << "the pen button is not lit";
  EXPECT_TRUE(rgbNear(palette->At(220, 34), 0x909090)) << "no divider";
  EXPECT_EQ(errorInk(*palette), 0);
  EXPECT_TRUE(WaitFor([&] {
    pointer.MoveTo(*paintWindow, 280, 34);
    palette = x.Grab(*paintWindow);
    return palette && palette->width >= 330 && errorInk(*palette) >= 10;
  }, 10000)) << "the hovered erase-all bin is not in the error colour";
  pointer.MoveTo(*window, floorX, floorY);

  // The pen: a drag in the room is one stroke.
  auto stroke = SentByDrag(floorX, floorY, floorX + 80, floorY + 40);
  ASSERT_TRUE(stroke) << "the pen stroke did not reach the server";
  EXPECT_EQ(stroke->Command() & 0x2100, 0) << "a plain line, not a fill or text";

  // The thickness slider at x 200 sets 17; the stamp tool's click sends one star.
  ClickPalette(200, 120);
  ASSERT_NO_FATAL_FAILURE(ChooseStampTool());
  auto stamp = SentByClick(floorX + 150, floorY + 50);
  ASSERT_TRUE(stamp) << "the stamp did not reach the server";
  EXPECT_EQ(stamp->bytes.size(), 4u * 10 + 40) << "one star of ten points";
  EXPECT_EQ(stamp->Command() & 0x0100, 0x0100) << "a filled polygon";
  EXPECT_EQ(stamp->PenSize(), 17);
  EXPECT_EQ(stamp->PenAlpha(), 255);

  // The text tool: a typed word and a click place it.
  ClickPalette(160, 34);
  ASSERT_TRUE(WaitFor([&] {
    const auto p = x.Grab(*paintWindow);
    return p && p->height >= 380 && p->height < 440;
  }, 10000)) << "the text tool did not size the window";
  ASSERT_TRUE(x.TypeText("hello"));
  auto text = SentByClick(floorX + 200, floorY + 80);
  ASSERT_TRUE(text) << "the text did not reach the server";
  EXPECT_EQ(text->Command() & 0x2000, 0x2000);
  EXPECT_NE(text->bytes.find("Arial"), std::string::npos);
  EXPECT_NE(text->bytes.find("hello"), std::string::npos);
  EXPECT_EQ(text->PenSize(), 24) << "the text size";
  // The font chip's menu, by the keys: Verdana, below Arial, is the next word's font.
  ClickPalette(22 + 56, 220 + 12);
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 15000)) << "the font chip opened no menu";
  pointer.TypeKey(0xff54);  // Down: Arial
  pointer.TypeKey(0xff54);  // Down: Verdana
  pointer.TypeKey(0xff0d);  // Return
  ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 15000)) << "the font menu took no key";
  ASSERT_TRUE(x.TypeText("again"));
  auto other = SentByClick(floorX + 200, floorY + 120);
  ASSERT_TRUE(other) << "the second text did not reach the server";
  EXPECT_NE(other->bytes.find("Verdana"), std::string::npos) << "the font chosen from the menu";
  EXPECT_NE(other->bytes.find("again"), std::string::npos);

  // Undo sends command 4.
  size_t from = server.ReceivedSize();
  ClickPalette(243, 34);
  const std::string undo = DrawCommand(4);
  EXPECT_TRUE(WaitFor([&] { return server.Received().find(undo, from) != std::string::npos; }, 15000))
      << "undo sent no command 4";

  // Closing the window ends paint mode: a click in the room walks again.
  ASSERT_TRUE(x.SendDelete(*paintWindow));
  ASSERT_TRUE(WaitFor([&] { return !PaintWindow().has_value(); }, 10000));
  from = server.ReceivedSize();
  ASSERT_TRUE(pointer.Click(*window, floorX + 40, floorY + 30));
  EXPECT_TRUE(WaitFor([&] { return server.Received().find("uLoc", from) != std::string::npos; }, 15000))
      << "the click after closing did not walk";
  EXPECT_TRUE(Draws(server.Received(), from).empty()) << "the click after closing still painted";
  CloseAndExpectCleanEnd();
}


TEST_F(ProgramPaint, EraseAllAsksFirstAndOnlyTheActionButtonErases) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenPalette());
  const std::string eraseAll = DrawCommand(3);
  // The confirmation the erase-all button opens over the palette.
  auto confirmation = [&]() -> std::optional<kc_test::XObserver::WindowId> {
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && x.TransientFor(w) == paintWindow) return w;
    return std::nullopt;
  };
  struct Answer {
    const char* name;
    unsigned long keysym;
    bool erases;
  };
  for (const Answer& a : {Answer {"Escape", 0xff1b, false}, Answer {"Return", 0xff0d, true}}) {
    SCOPED_TRACE(a.name);
    const size_t from = server.ReceivedSize();
    std::optional<kc_test::XObserver::WindowId> dialog;
    ClickPalette(280, 34);
    ASSERT_TRUE(WaitFor([&] { return (dialog = confirmation()).has_value(); }, 15000)) << "the erase-all button asked nothing";
    ASSERT_TRUE(x.FocusSteadily(*dialog));
    pointer.TypeKey(a.keysym);
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*dialog); }, 15000)) << "the key did not answer the confirmation";
    if (a.erases) {
      EXPECT_TRUE(WaitFor([&] { return server.Received().find(eraseAll, from) != std::string::npos; }, 15000))
          << "the action button sent no command 3";
    } else {
      // Undo afterwards: its command 4 arriving alone shows nothing was sent before it.
      ClickPalette(243, 34);
      const std::string undo = DrawCommand(4);
      ASSERT_TRUE(WaitFor([&] { return server.Received().find(undo, from) != std::string::npos; }, 15000));
      EXPECT_EQ(server.Received().find(eraseAll, from), std::string::npos) << "a cancelled confirmation erased";
    }
  }
  CloseAndExpectCleanEnd();
}


TEST_F(ProgramPaint, ReopenedItComesBackWhereItWasWithThePenAndItsKeptStamp) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenPalette());
  // The stamp tool and the arrow shape (the fifth button), then the window dragged aside.
  ASSERT_NO_FATAL_FAILURE(ChooseStampTool());
  ClickPalette(17 + 4 * 30 + 13, 188 + 13);
  ASSERT_TRUE(x.Move(*paintWindow, 417, 233));
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*paintWindow, left, top, width, height) && left == 417 && top == 233; }, 10000));
  ASSERT_TRUE(x.SendDelete(*paintWindow));
  ASSERT_TRUE(WaitFor([&] { return !PaintWindow().has_value(); }, 10000));

  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_NO_FATAL_FAILURE(OpenPalette());
  EXPECT_TRUE(WaitFor([&] { return x.ScreenRect(*paintWindow, left, top, width, height) && left == 417 && top == 233; }, 10000))
      << "reopened at " << left << ", " << top;
  EXPECT_EQ(height, 280) << "the stamp tool is not restored";
  // A click in the room sends the pen's stroke, not a stamp; the stamp tool again sends an arrow.
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const int floorX = 120, floorY = RoomBox(*image).top + 60;
  auto stroke = SentByDrag(floorX, floorY, floorX + 60, floorY + 20);
  ASSERT_TRUE(stroke) << "the pen stroke did not reach the server";
  EXPECT_EQ(stroke->Command() & 0x0100, 0) << "a line, not a filled stamp";
  ASSERT_NO_FATAL_FAILURE(ChooseStampTool());
  auto stamp = SentByClick(floorX + 150, floorY + 50);
  ASSERT_TRUE(stamp) << "the stamp did not reach the server";
  EXPECT_EQ(stamp->bytes.size(), 4u * 7 + 40) << "one arrow of seven points, the kept shape";
  CloseAndExpectCleanEnd();
}


TEST_F(ProgramPaint, ATypedOpacityIsTakenByReturnOrEnterAndDroppedByEscape) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  const auto image = x.Grab(*window);
  ASSERT_TRUE(image);
  const int floorX = 120, floorY = RoomBox(*image).top + 60;
  ASSERT_NO_FATAL_FAILURE(OpenPalette());
  struct Typed {
    const char* text;
    const char* key;
    int alpha;  // the pen alpha of the next stroke
  };
  // A per cent value: 50 is 128 of 255; Escape keeps the last one; only the digits of 4x2 count.
  const Typed cases[] = {{"50", "Return", 128}, {"10", "Escape", 128}, {"4x2", "KP_Enter", 107}};
  int row = 0;
  for (const Typed& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.key);
    ClickPalette(276 + 18, 78 + 12);  // the pen opacity's value box
    ASSERT_TRUE(x.FocusSteadily(*paintWindow));
    ASSERT_TRUE(x.TypeText(c.text));
    ASSERT_TRUE(x.PressKey(c.key));
    ++row;
    auto stroke = SentByDrag(floorX, floorY + 20 * row, floorX + 60, floorY + 20 * row + 10);
    ASSERT_TRUE(stroke) << "the pen stroke did not reach the server";
    EXPECT_EQ(stroke->PenAlpha(), c.alpha);
  }
  CloseAndExpectCleanEnd();
}


TEST_F(ProgramPaint, TheArmedPickerTakesTheRoomColourForThePenOrTheFill) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenPalette());
  struct Pick {
    const char* tool;
    int buttonX;  // the tool button's middle
    int pickX;    // where in the room the colour is taken
    size_t colourAt;  // the colour's place from the message's end: the pen's, or the fill's
  };
  const Pick cases[] = {{"pen", 33 + 16, 130, 7}, {"filled shape", 70 + 16, 420, 3}};
  for (const Pick& c : cases) {
    SCOPED_TRACE(c.tool);
    ClickPalette(c.buttonX, 34);
    ClickPalette(181 + 16, 34);  // arms the picker
    const auto image = x.Grab(*window);
    ASSERT_TRUE(image);
    const int floorY = RoomBox(*image).top + 60;
    const uint32_t want = image->At(c.pickX, floorY) & 0xFFFFFF;
    const size_t from = server.ReceivedSize();
    ASSERT_TRUE(pointer.Click(*window, c.pickX, floorY));
    auto stroke = SentByDrag(120, floorY + 40, 200, floorY + 90);
    ASSERT_TRUE(stroke) << "the stroke after the pick did not reach the server";
    EXPECT_EQ(Draws(server.Received(), from).size(), 1u) << "the pick itself painted";
    const std::string& b = stroke->bytes;
    const size_t at = b.size() - c.colourAt;
    const uint32_t got = uint32_t(uint8_t(b[at])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at + 2]);
    EXPECT_EQ(got, want) << std::hex << "sent " << got << ", the room shows " << want;
  }
  CloseAndExpectCleanEnd();
}


TEST_F(ProgramPaint, KeysTypedOnThePaletteGoToTheChatInput) {
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  ASSERT_TRUE(FocusMainWindow());
  ASSERT_NO_FATAL_FAILURE(OpenPalette());
  ASSERT_TRUE(x.FocusSteadily(*paintWindow));
  ASSERT_TRUE(x.TypeText("hi there"));
  // The words wait in the chat input: typed on in the main window and said with Return.
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText(" too"));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] {
    for (const auto& said : kc_app_test::Said(server.Received()))
      if (said == "hi there too") return true;
    return false;
  }, 15000)) << "the keys typed on the palette did not reach the chat input";
  CloseAndExpectCleanEnd();
}

}  // namespace
