/*
 * Checks the status band at the bottom of a compact room window and the download bar. A hook
 * object hands the room a band state that the tests edit in place, so a change takes effect at the
 * room's next query. The geometry and text tests call StatusBandRect and StatusBandFit directly,
 * while the frame test paints the room and reads pixels. The download test uses the plain fixture,
 * without that hook.
 */
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "tests/room/paint/PaintTestSupport.h"

using namespace painttest;

namespace {
struct BandWindow : PaintHooks {
  StatusBand band;
  StatusBand StatusBandState(TheRoom&) override { return band; }
};
}  // namespace

class StatusBandTest : public PaintTest {
protected:
  std::shared_ptr<BandWindow> win = std::make_shared<BandWindow>();
  void SetUp() override {
    PaintTest::SetUp();
    Background(400, 300, fw::Color::RGB(255, 255, 255));
    win->band.compact = true;
    win->band.text = "Connected";
    win->band.hasCanvas = true;
    win->band.viewWidth = win->band.canvasWidth = 400;
    win->band.viewHeight = win->band.canvasHeight = 300;
    PaintHooks::Install(win);
  }
};

TEST_F(StatusBandTest, GeometryFollowsFontSizeZoomAndVisiblePart) {
  // Sizes 8 and 31 both fall back to 11, and the height is twice the size. Margin and height are
  // window pixels, so zoom 2 halves them in room units: top 150 - 12 - 3 = 135, width 200 - 2 * 3
  // = 194.
  struct Case {
    int64_t font;
    float zoom;
    double left, top, width, height;
  } cases[] = {
    { 8, 1, 6, 300 - 22 - 6, 388, 22 },   // out of range: 11
    { 31, 1, 6, 300 - 22 - 6, 388, 22 },
    { 12, 1, 6, 300 - 24 - 6, 388, 24 },
    { 12, 2, 3, 150 - 12 - 3, 194, 12 },  // the view shows 200x150 room pixels
  };
  for (const auto& c : cases) {
    Pref::statusBandFontSize = c.font;
    room->zoom = c.zoom;
    double l, t, w, h, fs;
    EXPECT_EQ(room->StatusBandRect(l, t, w, h, fs), "Connected") << c.font << " " << c.zoom;
    EXPECT_DOUBLE_EQ(l, c.left);
    EXPECT_DOUBLE_EQ(t, c.top);
    EXPECT_DOUBLE_EQ(w, c.width);
    EXPECT_DOUBLE_EQ(h, c.height);
  }
  room->zoom = 1;
  Pref::statusBandFontSize = 11;
  double l, t, w, h, fs;
  // The margins take 12, so 71 leaves 59 and 72 leaves 60, the narrowest band that still returns
  // its text.
  win->band.viewWidth = 71;
  EXPECT_EQ(room->StatusBandRect(l, t, w, h, fs), "") << "59 px wide: too narrow";
  win->band.viewWidth = 72;
  EXPECT_EQ(room->StatusBandRect(l, t, w, h, fs), "Connected") << "60 px wide";
  win->band.compact = false;
  EXPECT_EQ(room->StatusBandRect(l, t, w, h, fs), "");
}

TEST_F(StatusBandTest, LongTextIsCutWithAnEllipsisAndTheFitIsCached) {
  auto pic = fw::Picture::New(10, 10);
  auto& g = *pic->Graphics();
  g.SetTextSize(11);
  const std::string text = "A status line that is far too long for the band to hold";
  const double limit = g.TextWidth("A status line");
  const std::string cut = room->StatusBandFit(g, text, limit, 0);
  EXPECT_NE(cut, text);
  // The ellipsis is three bytes long in UTF-8.
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_LE(g.TextWidth(cut), limit);
  // A marker in place of the kept result tells a cache hit from a new fit.
  room->mBandFitResult = "cached";
  EXPECT_EQ(room->StatusBandFit(g, text, limit + 0.4, 0), "cached") << "within half a pixel";
  EXPECT_NE(room->StatusBandFit(g, text, limit + 0.6, 0), "cached");
  EXPECT_EQ(room->StatusBandFit(g, "short", 1000, 0), "short");
}

TEST_F(StatusBandTest, BandIsTheLastThingInTheFrame) {
  Pref::statusBandFontSize = 11;
  room->PAINTROOM();
  ASSERT_TRUE(room->bufferDbl);
  // Black at 40 % transparency over white leaves 40 % of the white.
  const uint32_t p = Pixel(*room->bufferDbl, 20, 300 - 6 - 2);
  EXPECT_NEAR(double(p & 0xFF), 102, 2);
  EXPECT_EQ(Pixel(*room->bufferDbl, 20, 300 - 40), 0xFFFFFFFFu);
}

TEST_F(PaintTest, DownloadBarMarksItsStripOrDrawsTrackFillAndLabel) {
  room->SetBackground(Solid(501, 200, fw::Color::RGB(0, 0, 0)));
  room->Downloadfileprogress(nullptr);
  EXPECT_TRUE(Rects().empty()) << "no download running";
  room->bgDownloadPercent = 37;
  room->Downloadfileprogress(nullptr);
  // Without a Graphics the call marks the bottom 30 rows, from 200 - 30 = 170, and starts the
  // flush timer.
  EXPECT_EQ(Rects(), (std::vector<int64_t>{ 0, 170, 501, 30 }));
  EXPECT_TRUE(room->mPaintFlushTimer && room->mPaintFlushTimer->Enabled());
  auto pic = MyPicture::New(Solid(501, 200, fw::Color::RGB(0, 0, 0)), 925707);
  auto g = pic->Graphics();
  room->Downloadfileprogress(g.get());
  auto& px = *pic->mNativePic;
  // 37 % of 501 is 185.37, cut to 185: column 184 is the last one filled and 186 is track.
  const uint32_t fill = Pixel(px, 184, 195), track = Pixel(px, 186, 195);
  EXPECT_NE(fill, track) << "the fill ends at 185 px";
  EXPECT_EQ(Pixel(px, 184, 190), fill);
  EXPECT_EQ(Pixel(px, 300, 170), 0xFFFFFFFFu) << "the highlight line";
  EXPECT_EQ(Pixel(px, 300, 160), 0xFF000000u) << "above the strip";
}
