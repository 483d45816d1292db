// The project file: a whole design written and read back, the reader's fallbacks, where it
// refuses or stops, the older frame form, a long wide background, and a save that fails
// part-way leaving the old project.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "graphics/MyPicture.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"

namespace {

namespace DD = DecorationDesign;

struct Fresh : DecorationEditorState {
  Fresh() { ResetModel(); }
};

// Opaque noise from a fixed seed, the same at each call. The shift binds tighter than the |, so
// the upper 24 bits of v become the colour. Such pixels barely compress, which the failed-save
// test relies on for a large file.
std::shared_ptr<MyPicture> noise(int64_t w, int64_t h) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  uint32_t v = 12345;
  for (int64_t i = 0; i < w * h; ++i) px[i] = 0xFF000000u | (v = v * 1103515245u + 12345u) >> 8;
  return MyPicture::New(p, GdiPlus::Format32bppARGB);
}

TEST(DecorationProject, AWholeDesignReadsBackAsWritten) {
  Fresh s;
  s.mBgMode = 2;
  s.mBgColor = fw::Color::RGB(1, 2, 3);
  s.mGrad1 = fw::Color::RGB(10, 20, 30);
  s.mGrad2 = fw::Color::RGB(40, 50, 60);
  s.mGrad3 = fw::Color::RGB(70, 80, 90, 128);  // its transparency is not kept
  s.mGrad3Used = true;
  s.mBgScale = 1;
  // 0.1 has no exact binary form, so the equality check after reading needs the writer to give
  // enough digits.
  s.mBgOffsetX = 0.1;
  s.mBgOffsetY = -12.25;
  s.mBgFrames = {MyPicture::New(decotest::Solid(64, 16, 0xFFFF0000), GdiPlus::Format32bppARGB),
                 MyPicture::New(decotest::Solid(64, 16, 0xFF0000FF), GdiPlus::Format32bppARGB)};
  s.mBgDelays = {120, 250};
  auto text = std::make_shared<OverlayItem>(1);
  text->text = "Héllo \"there\"";
  text->x = 0.3f, text->y = 0.7f, text->angle = 12.5f, text->opacity = 0.8f;
  text->scalePercent = 140, text->fontSize = 40, text->fontColor = fw::Color::RGB(255, 45, 120);
  text->wrapEnabled = true, text->locked = true, text->customName = "Title", text->fontName = "Georgia";
  text->hasOutline = false, text->hasShadow = true, text->decoEffect = 4;
  // The two keyframes differ in frame, scale and easing, so a mix-up between them or a lost field
  // shows after reading.
  text->SetKeyframeAtPose(0, 0.3f, 0.7f, 12.5f, 140, 1, 3);
  text->SetKeyframeAtPose(7, 0.3f, 0.7f, 12.5f, 182, 1, 0);
  auto sticker = std::make_shared<OverlayItem>(2);
  sticker->stickerImage = noise(20, 10);
  sticker->stickerSourcePath = "/pics/star.png";
  s.mLayers = {text, sticker};
  const std::string json = DD::SerializeProject(s);
  // A whole number in a floating-point field is written with its decimal part, 1.0 and not 1.
  EXPECT_NE(json.find("\"bgScale\":1.0,"), std::string::npos) << json.substr(0, 300);
  // Widened to a double, 0.3f would print as 0.30000001192092896; the writer has to use the short
  // form.
  EXPECT_NE(json.find("\"x\":0.3,"), std::string::npos) << "a single keeps the decimal it was given";
  EXPECT_NE(json.find("\"keyframes\":{}"), std::string::npos) << "the sticker's empty list";
  // The first line break in the whole text must also be the first one after the bgWebP key, so no
  // break may come before that key.
  EXPECT_EQ(json.find('\n'), json.find("\n", json.find("bgWebP"))) << "compact, line breaks only in Base64";

  Fresh r;
  ASSERT_TRUE(DD::DeserializeProject(r, json));
  EXPECT_EQ(r.mBgMode, 2);
  EXPECT_EQ(r.mBgColor, s.mBgColor);
  EXPECT_EQ(r.mGrad1, s.mGrad1);
  EXPECT_EQ(r.mGrad2, s.mGrad2);
  EXPECT_EQ(r.mGrad3, fw::Color::RGB(70, 80, 90));
  EXPECT_TRUE(r.mGrad3Used);
  EXPECT_EQ(r.mBgScale, 1.0);
  EXPECT_EQ(r.mBgOffsetX, 0.1);
  EXPECT_EQ(r.mBgOffsetY, -12.25);
  ASSERT_EQ(r.mBgFrames.size(), 2u);
  EXPECT_EQ(r.mBgDelays, (std::vector<int64_t> {120, 250}));
  // The current picture is not stored separately: after reading it is the same object as the first
  // frame.
  EXPECT_EQ(r.mBgPic, r.mBgFrames[0]);
  ASSERT_EQ(r.mLayers.size(), 2u);
  const OverlayItem& t = *r.mLayers[0];
  EXPECT_EQ(t.overlayType, 1);
  EXPECT_EQ(t.text, text->text);
  EXPECT_FLOAT_EQ(t.x, 0.3f);
  EXPECT_FLOAT_EQ(t.y, 0.7f);
  EXPECT_FLOAT_EQ(t.angle, 12.5f);
  EXPECT_FLOAT_EQ(t.opacity, 0.8f);
  EXPECT_EQ(std::tuple(t.scalePercent, t.fontSize, t.fontColor, t.wrapEnabled, t.locked, t.customName, t.fontName,
                       t.hasOutline, t.hasShadow, t.decoEffect),
            std::tuple(text->scalePercent, text->fontSize, text->fontColor, true, true, text->customName,
                       text->fontName, false, true, int64_t(4)));
  ASSERT_EQ(t.keyframes.size(), 2u);
  EXPECT_EQ(std::tuple(t.keyframes[1].frameIdx, t.keyframes[1].scalePercent, t.keyframes[0].easeType),
            std::tuple(int64_t(7), int64_t(182), int64_t(3)));
  const OverlayItem& st = *r.mLayers[1];
  EXPECT_EQ(st.stickerSourcePath, "/pics/star.png");
  ASSERT_TRUE(st.stickerImage);
  // Compared as PNG bytes, since the reader builds a new picture and the pointers cannot match.
  EXPECT_EQ(st.stickerImage->toPngData(), sticker->stickerImage->toPngData());
}

TEST(DecorationProject, TheReaderFallsBackRefusesOrStopsWhereItMust) {
  // A refusal at the start, for a later version or text that is not JSON, leaves the design
  // untouched at nine layers and mode 5. A failure further on keeps what was read by then: the
  // keyframe case has already set mode 1 and added its first layer.
  struct Case {
    const char* name;
    std::string json;
    bool ok;
    size_t layers;
    int64_t bgMode;
  } cases[] = {
      {"only a version", R"({"version":1})", true, 0, 5},
      {"a later version", R"({"version":2,"bgMode":1,"layers":[{"type":1}]})", false, 9, 5},
      {"no JSON", "not json", false, 9, 5},
      {"a keyframe without x", R"({"bgMode":1,"layers":[{"type":1},{"type":1,"keyframes":[{"frameIdx":0,"y":0,"angle":0,"scalePercent":1,"opacity":1}]}]})", false, 1, 1},
      {"layers not a list", R"({"layers":7})", false, 0, 5},
      {"empty lists as objects", R"({"layers":{},"bgFrames":{}})", true, 0, 5},
      {"five text layers", R"({"layers":[{"type":1},{"type":1},{"type":1},{"type":1},{"type":1}]})", true, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh s;
    // Mode 5 and nine layers are marks that no case's JSON would produce, so a result shows
    // whether the reader changed, cleared or left each one.
    s.mBgMode = 5;
    s.mLayers.resize(9, std::make_shared<OverlayItem>(2));
    EXPECT_EQ(DD::DeserializeProject(s, c.json), c.ok);
    EXPECT_EQ(s.mLayers.size(), c.layers);
    EXPECT_EQ(s.mBgMode, c.bgMode);
  }
  Fresh s;
  ASSERT_TRUE(DD::DeserializeProject(s, R"({"bgColor":-1,"grad1":16777216,"grad2":99999999,"grad3":255,)"
                                         R"("layers":[{"type":1,"fontColor":-5},{}]})"));
  // -1 and 16777216, one past 0xFFFFFF, lie outside the colour range and give way to each field's
  // own default, while 255 is valid and reads as pure blue.
  EXPECT_EQ(s.mBgColor, fw::Color::RGB(255, 255, 255));
  EXPECT_EQ(s.mGrad1, fw::Color::RGB(0xFF, 0x2D, 0x78));
  EXPECT_EQ(s.mGrad2, fw::Color::RGB(0x1E, 0x90, 0xFF));
  EXPECT_EQ(s.mGrad3, fw::Color::RGB(0, 0, 255));
  ASSERT_EQ(s.mLayers.size(), 2u);
  const OverlayItem& t = *s.mLayers[0];
  EXPECT_EQ(std::tuple(t.text, t.fontSize, t.fontColor, t.fontName, t.hasOutline, t.hasShadow),
            std::tuple(std::string("Text"), int64_t(20), fw::Color::RGB(0, 0, 0), std::string("Arial"), true, false));
  // An empty layer object still makes a layer, of type 0 and with no emoticon chosen.
  EXPECT_EQ(std::tuple(s.mLayers[1]->overlayType, s.mLayers[1]->emoticonIndex), std::tuple(int64_t(0), int64_t(-1)));
}

TEST(DecorationProject, TheOlderFrameFormAndALongWideBackground) {
  // Base64 in lines of 76, the breaks escaped as the writer's JSON holds them.
  std::string png = fw::Codec::EncodeBase64(decotest::Png(30, 20), 76);
  // Without a break in the text the escaping below would go untested.
  ASSERT_NE(png.find('\n'), std::string::npos);
  // A raw line break is not allowed inside a JSON string, so it has to be escaped before the text
  // is pasted into the literal.
  png = fw::JSONItem::EscapeString(png);
  Fresh s;
  // The middle entry is valid Base64 for three zero bytes, which is no picture. The last one has
  // no delay and gets 0.
  ASSERT_TRUE(DD::DeserializeProject(
      s, R"({"bgFrames":[{"png":")" + png + R"(","delay":70},{"png":"AAAA"},{"png":")" + png + R"("}]})"));
  ASSERT_EQ(s.mBgFrames.size(), 2u) << "a frame that does not decode adds nothing";
  // The skipped frame must not leave a delay behind, or the later delays would belong to the wrong
  // frames.
  EXPECT_EQ(s.mBgDelays, (std::vector<int64_t> {70, 0}));
  EXPECT_FALSE(DD::DeserializeProject(s, R"({"bgFrames":[{"delay":70}]})")) << "a frame without its picture stops";
  // 48 frames of 1024 x 576 (a wide video's import) reopen whole, not cut to what a
  // 48 MiB decode budget allows.
  Fresh big;
  big.mBgMode = 3;
  // Each frame has its own shade, up to 47 * 5 = 235, so no two are identical.
  for (int i = 0; i < 48; ++i)
    big.mBgFrames.push_back(MyPicture::New(decotest::Solid(1024, 576, 0xFF000000u | uint32_t(i) * 5), GdiPlus::Format32bppARGB));
  big.mBgDelays.assign(48, 100);
  Fresh back;
  // Decoded, the frames take 48 * 1024 * 576 * 4 bytes, or 108 MiB, more than twice the budget
  // named above.
  ASSERT_TRUE(DD::DeserializeProject(back, DD::SerializeProject(big)));
  EXPECT_EQ(back.mBgFrames.size(), 48u);
  EXPECT_EQ(back.mBgDelays, std::vector<int64_t>(48, 100));
  EXPECT_EQ(back.mBgFrames[47]->Width, 1024);
}

TEST(DecorationProject, AFailedSaveKeepsTheOldProject) {
  decotest::Store store;
  Fresh s;
  s.mBgMode = 1;
  DD::writeProjectFile(s, 42);
  const std::string old = store.Read("42.kcdeco");
  // Makes sure a real project was saved first; two empty reads would also compare equal at the
  // end.
  ASSERT_NE(old.find("\"bgMode\":1"), std::string::npos);
  // The next project is larger than the file size the process may write: the write fails
  // part-way through.
  auto layer = std::make_shared<OverlayItem>(2);
  layer->stickerImage = noise(200, 200);
  s.mLayers.push_back(layer);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Passing the limit raises SIGXFSZ, which by default ends the process. Ignoring it, before the
  // limit is lowered, turns the overrun into an ordinary write error that the save can handle.
  auto handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Just the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 8192;
  setrlimit(RLIMIT_FSIZE, &small);
  DD::writeProjectFile(s, 42);
  // Restored before the checks, because the limit holds for every file the process writes, a test
  // log included.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  // The old text must survive byte for byte, both in the file itself and through the project
  // reader, so a half-written file must not take its place.
  EXPECT_EQ(store.Read("42.kcdeco"), old);
  EXPECT_EQ(DD::readProjectFile(42), old);
}

}  // namespace
