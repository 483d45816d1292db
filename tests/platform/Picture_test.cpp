#include "platform/draw/Picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

#include "platform/base/Exceptions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/RGBSurface.h"
#include "tests/support/TestEnv.h"

using fw::Color;
using fw::Picture;

namespace {

// Colours whose straight values premultiplying would lose: clear pixels with colour,
// half-transparent odd channels, nearly clear and nearly opaque ones.
const Color kColours[] = {
    Color::RGB(0, 0, 0, 0),       Color::RGB(255, 255, 255, 0), Color::RGB(12, 200, 77, 255),
    Color::RGB(255, 0, 128, 255), Color::RGB(1, 2, 3, 127),     Color::RGB(201, 99, 7, 128),
    Color::RGB(255, 255, 255, 254), Color::RGB(17, 34, 51, 1),  Color::RGB(250, 3, 160, 200),
};
constexpr int kCount = int(std::size(kColours));

void writeTable(Picture& p, int row) {
  for (int i = 0; i < kCount; ++i) p.RGBSurface()->SetPixel(i, row, kColours[i]);
}

void expectTable(Picture& p, int row) {
  for (int i = 0; i < kCount; ++i) {
    Color c = p.RGBSurface()->Pixel(i, row);
    EXPECT_EQ(c, kColours[i]) << "pixel " << i << " reads " << std::hex << c.ToInteger();
  }
}

std::string chunk(const char* type, const std::string& body) {
  std::string out;
  uint32_t n = uint32_t(body.size());
  for (int s = 24; s >= 0; s -= 8) out += char(n >> s);
  std::string typed = std::string(type, 4) + body;
  out += typed;
  uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
  for (int s = 24; s >= 0; s -= 8) out += char(crc >> s);
  return out;
}

}  // namespace

TEST(Picture, PixelsReadBackExactlyAcrossDrawing) {
  Picture p(kCount, 4);
  writeTable(p, 0);
  expectTable(p, 0);
  // Drawing elsewhere goes through the premultiplied surface and back.
  auto g = p.Graphics();
  g->SetForeColor(Color::RGB(9, 9, 9));
  g->FillRect(0, 3, kCount, 1);
  expectTable(p, 0);
  // Pixels written after a drawing, then drawn from, still read back.
  writeTable(p, 1);
  Picture other(kCount, 1);
  other.Graphics()->DrawPicture(p, 0, 0);
  g->FillRect(0, 2, 1, 1);
  expectTable(p, 0);
  expectTable(p, 1);
  EXPECT_EQ(p.RGBSurface()->Pixel(0, 3), Color::RGB(9, 9, 9));
  // What a drawing covers reads as drawn, not as the stale word underneath.
  g->SetForeColor(Color::RGB(40, 50, 60));
  g->FillRect(0, 0, kCount, 1);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(p.RGBSurface()->Pixel(i, 0), Color::RGB(40, 50, 60));
  EXPECT_EQ(p.RGBSurface()->PixelARGB(0, 0), 0xFF28323Cu);
}

TEST(Picture, NewPicturesAndDepths) {
  Picture clear(3, 2);
  EXPECT_EQ(clear.Depth(), 32);
  EXPECT_EQ(clear.RGBSurface()->Pixel(2, 1), Color::RGB(0, 0, 0, 255));
  Picture opaque(3, 2, 24);
  EXPECT_FALSE(opaque.HasAlphaChannel());
  EXPECT_EQ(opaque.RGBSurface()->Pixel(0, 0), Color::RGB(255, 255, 255));
  opaque.RGBSurface()->SetPixel(1, 1, Color::RGB(10, 20, 30, 200));
  EXPECT_EQ(opaque.RGBSurface()->Pixel(1, 1), Color::RGB(10, 20, 30)) << "24-bit pixels stay opaque";
  opaque.Graphics()->FillRect(0, 0, 1, 1);
  EXPECT_EQ(opaque.RGBSurface()->Pixel(0, 0), Color::RGB(0, 0, 0));
  EXPECT_EQ(opaque.RGBSurface()->Pixel(1, 1), Color::RGB(10, 20, 30));
  EXPECT_EQ(clear.Graphics(), clear.Graphics()) << "one drawing surface per picture";
  EXPECT_THROW(clear.RGBSurface()->Pixel(3, 0), fw::OutOfBoundsException);
  EXPECT_THROW(clear.RGBSurface()->SetPixel(0, -1, Color{}), fw::OutOfBoundsException);
  EXPECT_THROW(Picture(2, 2, 16), fw::InvalidArgumentException);
}

TEST(Picture, SidesOutsideTheRangeAreRefusedBeforeAllocating) {
  struct Case { int64_t w, h; };
  // 32768 squared would take 4 GiB at once if it got as far as allocating.
  for (Case c : {Case{0, 10}, Case{-5, 10}, Case{10, 0}, Case{32768, 32768}, Case{1, 40000}}) {
    try {
      Picture p(c.w, c.h);
      ADD_FAILURE() << c.w << " x " << c.h << " was made";
    } catch (const fw::OutOfBoundsException& e) {
      EXPECT_EQ(e.Message(), "Width/Height needs to be in the range 1-32767");
    }
  }
  Picture widest(32767, 1);
  EXPECT_EQ(widest.Width(), 32767);
}

TEST(Picture, MasksShowBlackAndClearWhite) {
  Picture p(3, 1);
  EXPECT_EQ(p.Mask(false), nullptr);
  auto mask = p.Mask(true);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(p.Mask(false), mask);
  EXPECT_EQ(mask->RGBSurface()->Pixel(2, 0), Color::MaskLevel(0));
  for (int x = 0; x < 3; ++x) p.RGBSurface()->SetPixel(x, 0, Color::RGB(200, 0, 0));
  mask->RGBSurface()->SetPixel(1, 0, Color::MaskLevel(255));
  mask->RGBSurface()->SetPixel(2, 0, Color::MaskLevel(128));
  EXPECT_EQ(p.RGBSurface()->Pixel(1, 0), Color::RGB(200, 0, 0)) << "the mask does not change the pixels";

  Picture dest(3, 1, 24);
  dest.Graphics()->SetForeColor(Color::RGB(0, 0, 200));
  dest.Graphics()->FillRect(0, 0, 3, 1);
  dest.Graphics()->DrawPicture(p, 0, 0);
  EXPECT_EQ(dest.RGBSurface()->Pixel(0, 0), Color::RGB(200, 0, 0));
  EXPECT_EQ(dest.RGBSurface()->Pixel(1, 0), Color::RGB(0, 0, 200));
  Color half = dest.RGBSurface()->Pixel(2, 0);
  EXPECT_NEAR(half.red, 100, 2);
  EXPECT_NEAR(half.blue, 100, 2);
  // A change of the mask after a draw shows in the next one.
  mask->Graphics()->SetForeColor(Color::MaskLevel(0));
  mask->Graphics()->FillRect(0, 0, 3, 1);
  dest.Graphics()->DrawPicture(p, 0, 0);
  EXPECT_EQ(dest.RGBSurface()->Pixel(1, 0), Color::RGB(200, 0, 0));

  // Applying a mask to a 32-bit picture sets each pixel's transparency, colour kept.
  Picture levels(3, 1, 24);
  for (int x = 0; x < 3; ++x) levels.RGBSurface()->SetPixel(x, 0, Color::MaskLevel(x * 100));
  Picture q(3, 1);
  q.RGBSurface()->SetPixel(2, 0, Color::RGB(5, 6, 7, 255));
  q.ApplyMask(levels);
  EXPECT_EQ(q.RGBSurface()->Pixel(0, 0), Color::RGB(0, 0, 0, 0));
  EXPECT_EQ(q.RGBSurface()->Pixel(1, 0).alpha, 100);
  EXPECT_EQ(q.RGBSurface()->Pixel(2, 0), Color::RGB(5, 6, 7, 200));
  // On a 24-bit picture it becomes the mask.
  Picture r(3, 1, 24);
  r.ApplyMask(levels);
  ASSERT_NE(r.Mask(false), nullptr);
  EXPECT_EQ(r.Mask(false)->RGBSurface()->Pixel(2, 0), Color::MaskLevel(200));

  Picture wrongSize(2, 1);
  EXPECT_THROW(q.ApplyMask(wrongSize), fw::InvalidArgumentException);
  EXPECT_THROW(q.SetMask(wrongSize.Copy()), fw::InvalidArgumentException);
}

// A mask applied right after drawing (both pictures drawn, never read) gives the words the
// same mask gives a picture whose words were read first: drawn, clear, half-covered and
// written-then-drawn pixels alike, and rows drawn opaque that the mask shows or hides
// whole.
TEST(Picture, MaskAfterDrawingMatchesMaskAfterReading) {
  auto paint = [](Picture& p, Picture& m) {
    p.RGBSurface()->SetPixel(5, 0, Color::RGB(9, 8, 7, 0));  // a clear word with a colour
    auto g = p.Graphics();
    g->SetAntiAlias(true);
    g->SetForeColor(Color::RGB(200, 100, 50, 60));
    g->FillOval(0.5, 0, 5, 3);
    g->SetForeColor(Color::RGB(10, 240, 30));
    g->FillRect(1, 1, 2, 1);
    g->SetForeColor(Color::RGB(70, 80, 90));
    g->FillRect(0, 3, 8, 3);
    auto mg = m.Graphics();
    mg->SetForeColor(Color::RGB(255, 255, 255));
    mg->FillRect(0, 0, 8, 6);
    mg->SetForeColor(Color::RGB(0, 0, 0));
    mg->FillOval(0, 0, 7.5, 3);
    mg->FillRect(0, 3, 5, 2);
  };
  Picture drawn(8, 6), read(8, 6), levelsA(8, 6, 24), levelsB(8, 6, 24);
  paint(drawn, levelsA);
  paint(read, levelsB);
  (void)read.Pixels();
  (void)levelsB.Pixels();
  drawn.ApplyMask(levelsA);
  read.ApplyMask(levelsB);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(drawn.RGBSurface()->Pixel(x, y), read.RGBSurface()->Pixel(x, y)) << x << "," << y;
  // The whole rows: shown where the mask is black, clear with their colour kept elsewhere.
  EXPECT_EQ(drawn.RGBSurface()->Pixel(4, 4), Color::RGB(70, 80, 90));
  EXPECT_EQ(drawn.RGBSurface()->Pixel(5, 4), Color::RGB(70, 80, 90, 255));
  EXPECT_EQ(drawn.RGBSurface()->Pixel(0, 5), Color::RGB(70, 80, 90, 255));
  // And both draw alike.
  Picture a(8, 6), b(8, 6);
  a.Graphics()->DrawPicture(drawn, 0, 0);
  b.Graphics()->DrawPicture(read, 0, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(a.RGBSurface()->Pixel(x, y), b.RGBSurface()->Pixel(x, y)) << x << "," << y;
}

TEST(Picture, PNGRoundTripIsBitExact) {
  Picture p(kCount, 2);
  writeTable(p, 0);
  writeTable(p, 1);
  p.Graphics()->SetForeColor(Color::RGB(30, 60, 90, 100));
  p.Graphics()->FillRect(0, 1, 2, 1);  // a drawn part as well
  auto drawn = p.RGBSurface()->Pixel(0, 1);
  fw::MemoryBlock png = p.ToData(Picture::FormatPNG);
  ASSERT_GT(png.Size(), 8);
  EXPECT_EQ(png.StringValue(1, 3), "PNG");
  auto back = Picture::FromData(png);
  ASSERT_EQ(back->Width(), kCount);
  ASSERT_EQ(back->Height(), 2);
  expectTable(*back, 0);
  EXPECT_EQ(back->RGBSurface()->Pixel(0, 1), drawn);

  // A mask travels as transparency.
  Picture masked(1, 1, 24);
  masked.Mask(true)->RGBSurface()->SetPixel(0, 0, Color::MaskLevel(255));
  EXPECT_EQ(Picture::FromData(masked.ToData(Picture::FormatPNG))->RGBSurface()->Pixel(0, 0).alpha, 255);
  EXPECT_THROW(p.ToData(999), fw::UnsupportedFormatException);
}

TEST(Picture, DecodesJPEGBMPAndICOAndFiles) {
  Picture p(16, 8);
  auto g = p.Graphics();
  g->SetForeColor(Color::RGB(220, 30, 40));
  g->FillRect(0, 0, 8, 8);
  g->SetForeColor(Color::RGB(20, 40, 230));
  g->FillRect(8, 0, 8, 8);
  fw::MemoryBlock jpeg = p.ToData(Picture::FormatJPEG, 95);
  EXPECT_EQ(jpeg.UInt8Value(0), 0xFF);
  EXPECT_EQ(jpeg.UInt8Value(1), 0xD8);
  auto decoded = Picture::FromData(jpeg);
  ASSERT_EQ(decoded->Width(), 16);
  Color left = decoded->RGBSurface()->Pixel(2, 4), right = decoded->RGBSurface()->Pixel(13, 4);
  EXPECT_NEAR(left.red, 220, 12);
  EXPECT_NEAR(left.blue, 40, 12);
  EXPECT_NEAR(right.blue, 230, 12);
  EXPECT_EQ(left.alpha, 0);

  // BMP and ICO from the system's own encoders.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 16, 16);
  gdk_pixbuf_fill(pixbuf, 0x336699FF);
  auto fromPixbuf = Picture::FromNativePixbuf(pixbuf);
  EXPECT_EQ(fromPixbuf->RGBSurface()->Pixel(15, 15), Color::RGB(0x33, 0x66, 0x99));
  for (const char* type : {"bmp", "ico"}) {
    gchar* buffer = nullptr;
    gsize size = 0;
    ASSERT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr)) << type;
    auto back = Picture::FromData(std::string_view(buffer, size));
    g_free(buffer);
    EXPECT_EQ(back->Width(), 16) << type;
    EXPECT_EQ(back->RGBSurface()->Pixel(3, 3), Color::RGB(0x33, 0x66, 0x99)) << type;
  }
  g_object_unref(pixbuf);

  // A GIF: the first frame of two (a 1 x 1 red frame, then a blue one).
  const unsigned char gif[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,       // screen, 2-colour table
      0xFF, 0, 0, 0, 0, 0xFF,                                     // red, blue
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,                              // frame delay
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,       // index 0
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,       // index 1
      0x3B};
  auto first = Picture::FromData(std::string_view(reinterpret_cast<const char*>(gif), sizeof gif));
  EXPECT_EQ(first->RGBSurface()->Pixel(0, 0), Color::RGB(255, 0, 0));

  auto folder = kc_test::FreshFolder("pictures");
  std::string path = (folder / "p.png").string();
  fw::MemoryBlock png = p.ToData(Picture::FormatPNG);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.Data()), png.Size());
  EXPECT_EQ(Picture::Open(path)->RGBSurface()->Pixel(9, 1), Color::RGB(20, 40, 230));
  EXPECT_THROW(Picture::Open((folder / "missing.png").string()), fw::IOException);
  EXPECT_THROW(Picture::FromData(std::string_view("not a picture at all")), fw::UnsupportedFormatException);
  EXPECT_THROW(Picture::FromData(std::string_view()), fw::UnsupportedFormatException);
}

// A 64 x 64 GIF of noise in 7-bit codes (a clear code every 100 pixels keeps each code one
// byte), in 255-byte blocks.
std::string noiseGif() {
  std::string s = "GIF89a";
  auto le = [&](int v) { s += char(v & 255), s += char(v >> 8); };
  le(64), le(64);
  s += "\xF6";
  s += std::string(2, '\0');
  for (int i = 0; i < 128; ++i) s += char(i * 2), s += char(255 - i * 2), s += char(i);
  s += ',';
  le(0), le(0), le(64), le(64);
  s += '\0';
  s += '\x07';
  std::string codes(1, char(128));
  for (int i = 0; i < 64 * 64; ++i) {
    if (i % 100 == 0 && i) codes += char(128);
    codes += char((i * 37 + i / 64 * 11) % 128);
  }
  codes += char(129);
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t k = std::min<size_t>(255, codes.size() - at);
    s += char(k);
    s += codes.substr(at, k);
  }
  return s + std::string(1, '\0') + ";";
}

// A picture cut short gives no picture: the loader fills what is missing with garbage and
// still reports success for PNG and JPEG.
TEST(Picture, DataThatEndsEarlyIsNoPicture) {
  Picture noise(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noise.RGBSurface()->SetPixel(x, y, Color::RGB(x * 4, y * 4, (x * y) & 255));
  auto bytes = [](const fw::MemoryBlock& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Size()); };
  struct Case {
    const char* format;
    std::string data;
    size_t endMarker;
  } cases[] = {{"PNG", bytes(noise.ToData(Picture::FormatPNG)), 12},
               {"JPEG", bytes(noise.ToData(Picture::FormatJPEG, 90)), 2},
               {"GIF", noiseGif(), 1}};
  for (const Case& c : cases) {
    auto whole = Picture::FromData(c.data);
    ASSERT_EQ(whole->Width(), 64) << c.format;
    // After the header, half way through the pixels, and the end marker alone missing.
    for (size_t length : {size_t(60), c.data.size() / 2, c.data.size() - c.endMarker}) {
      const std::string cut = c.data.substr(0, length);
      EXPECT_THROW(Picture::FromData(cut), fw::UnsupportedFormatException) << c.format << " cut to " << length;
    }
  }
  // Bytes after the end (padding some servers add) do not matter.
  EXPECT_EQ(Picture::FromData(cases[0].data + std::string(16, '\0'))->Width(), 64);
  EXPECT_EQ(Picture::FromData(cases[1].data + std::string(16, '\0'))->Width(), 64);
}

TEST(Picture, OverSizeFilesAreRefused) {
  // A PNG header claiming 40000 x 2 pixels; the loader must not get to decoding it.
  std::string ihdr;
  for (uint32_t v : {40000u, 2u}) {
    for (int s = 24; s >= 0; s -= 8) ihdr += char(v >> s);
  }
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
                    chunk("IDAT", std::string(64, '\0')) + chunk("IEND", "");
  try {
    Picture::FromData(png);
    ADD_FAILURE() << "an over-size picture was decoded";
  } catch (const fw::UnsupportedFormatException& e) {
    EXPECT_NE(e.Message().find("32767"), std::string::npos) << e.Message();
  }
}

// A picture file is read whole only up to the cap: a PNG padded out to it (sparse, so the
// test writes next to nothing) still opens, one byte more is refused as unreadable.
TEST(Picture, AFileLongerThanTheByteCapIsNotRead) {
  auto p = Picture::New(6, 3, 32);
  p->RGBSurface()->SetPixel(2, 1, Color::RGB(20, 40, 230));
  const fw::MemoryBlock png = p->ToData(Picture::FormatPNG);
  const auto folder = kc_test::FreshFolder("picturecap");
  struct Case {
    const char* name;
    int64_t length;
    bool opens;
  } cases[] = {{"at.png", Picture::kMaxFileBytes, true}, {"over.png", Picture::kMaxFileBytes + 1, false}};
  for (const auto& c : cases) {
    const std::string path = (folder / c.name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.Data()), png.Size());
    ASSERT_EQ(::truncate(path.c_str(), c.length), 0);
    if (c.opens) EXPECT_EQ(Picture::Open(path)->RGBSurface()->Pixel(2, 1), Color::RGB(20, 40, 230)) << c.name;
    else EXPECT_THROW(Picture::Open(path), fw::IOException) << c.name;
  }
  EXPECT_THROW(Picture::Open(""), fw::IOException);
}

// The process's peak virtual size, in bytes: an untouched allocation raises it as well.
int64_t PeakVirtual() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmPeak:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
  return 0;
}

// A file too short to be parsed before the loader closes: an 18-byte TGA header claiming
// 32767 x 4000 pixels (half a gigabyte) is refused without its pixel memory being taken.
TEST(Picture, AShortHeaderClaimingTooManyPixelsTakesNoPixelMemory) {
  std::string tga(18, '\0');
  tga[2] = 2;  // uncompressed true colour
  tga[12] = char(0xFF), tga[13] = char(0x7F), tga[14] = char(4000 & 255), tga[15] = char(4000 >> 8);
  tga[16] = 32, tga[17] = 8;
  tga += '\0';
  const int64_t before = PeakVirtual();
  EXPECT_THROW(Picture::FromData(tga), fw::UnsupportedFormatException);
  EXPECT_LT(PeakVirtual() - before, 256LL << 20) << "the claimed pixels were allocated";
}

TEST(Picture, CopiesAreIndependent) {
  Picture p(2, 2);
  p.RGBSurface()->SetPixel(1, 1, Color::RGB(1, 2, 3, 4));
  p.Mask(true)->RGBSurface()->SetPixel(0, 0, Color::MaskLevel(90));
  auto c = p.Copy();
  p.RGBSurface()->SetPixel(1, 1, Color::RGB(9, 9, 9));
  p.Mask(false)->RGBSurface()->SetPixel(0, 0, Color::MaskLevel(0));
  EXPECT_EQ(c->RGBSurface()->Pixel(1, 1), Color::RGB(1, 2, 3, 4));
  EXPECT_EQ(c->Mask(false)->RGBSurface()->Pixel(0, 0), Color::MaskLevel(90));
}

TEST(Picture, NativePixbufsCarryWhatThePictureShows) {
  Picture p(kCount, 1);
  writeTable(p, 0);
  auto* pixbuf = static_cast<GdkPixbuf*>(p.NewNativePixbuf());
  ASSERT_NE(pixbuf, nullptr);
  auto back = Picture::FromNativePixbuf(pixbuf);
  g_object_unref(pixbuf);
  expectTable(*back, 0);

  Picture masked(2, 1, 24);
  masked.Mask(true)->RGBSurface()->SetPixel(1, 0, Color::MaskLevel(255));
  pixbuf = static_cast<GdkPixbuf*>(masked.NewNativePixbuf());
  const guchar* px = gdk_pixbuf_read_pixels(pixbuf);
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(px[7], 0) << "the mask shows as transparency";
  g_object_unref(pixbuf);
  EXPECT_THROW(Picture::FromNativePixbuf(nullptr), fw::NilObjectException);
}
