// Smiley faces cut from real set files in a temporary interface folder, imported into a
// bag and read back.
#include "props/PropSmileys.h"

#include <filesystem>
#include <fstream>

#include "core/Pref.h"
#include "platform/files/FileError.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/props/PropTestSupport.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;
using proptest::PropFixture;

namespace {
// A sheet whose pixel at (x, y) tells its place: red x, green y, blue the high bits, opaque.
uint32_t PlaceColour(int64_t x, int64_t y) {
  // Red and green hold the low eight bits of x and y, and blue holds the rest, x's in its low four
  // bits and y's in its high four. (540, 675) is 2·256 + 28 and 2·256 + 163, so it becomes
  // 0xFF1CA322. Places stay distinct while both sides are under 4096, so one pixel proves which
  // cell a face was cut from.
  return 0xFF000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x >> 8) | (y >> 8) << 4);
}
std::shared_ptr<fw::Picture> PlaceSheet(int64_t w, int64_t h) {
  auto p = fw::Picture::New(w, h);
  // Asked for to be overwritten, so every pixel has to be set; the loops cover the whole sheet row
  // by row.
  uint32_t* px = p->PixelsForOverwrite();
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) px[y * w + x] = PlaceColour(x, y);
  return p;
}
// The index is row-major over the picture's own width, with no range check, so x and y must lie
// inside the picture.
uint32_t PixelOf(MyPicture& p, int64_t x, int64_t y) {
  auto pic = p.RBPicture(true);
  return pic->Pixels()[size_t(y * pic->Width() + x)];
}
}  // namespace

// Each test gets its own folder tree, with the program's resource folder pointing into it.
// Preferences, the prop cache and the fault switch are module state that outlives a test, so they
// are reset both before and after.
struct SmileyTest : PropFixture {
  fs::path root, graphics;
  std::vector<std::string> boxes;
  void SetUp() override {
    PropFixture::SetUp();
    Pref::ResetToInitialValues();
    PropM::ResetPropCache();
    PropM::simulateGetSmileyIOOnNext = false;
    root = kc_test::FreshFolder("smileys");
    graphics = root / "Interface Graphics";
    fs::create_directories(graphics);
    Globals::App.ResourceFiles = fw::FolderItem(graphics.string());
    // Message texts are collected in boxes, so a test can check both which message came and that
    // none did. The hook captures this fixture, which is why TearDown clears it before the fixture
    // goes away.
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    fw::MessageBoxTestHook = nullptr;
    Globals::App.ResourceFiles = {};
    PropM::ResetPropCache();
    // A test may end with the fault still armed, as the cache test below does; left set, it would
    // hit the next test's first bag read.
    PropM::simulateGetSmileyIOOnNext = false;
    Pref::ResetToInitialValues();
    PropFixture::TearDown();
  }
  void Put(const fs::path& folder, const std::string& name, const fw::Picture& sheet) {
    fs::create_directories(folder);
    // PNG is lossless, so the place colours come back exactly from the file.
    auto data = sheet.ToData(fw::Picture::FormatPNG);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anything reads it. An existing file of that name is replaced.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(data.Data()), data.Size());
  }
  void PutSet(int64_t w, int64_t h, const std::string& name = "defaultsmileys.png") {
    Put(graphics / "Smiley Sets", name, *PlaceSheet(w, h));
  }
};

// The id is the lowest 32-bit value plus face + 13 × colour: face 12 in colour 15 gives 12 + 195 =
// 207. Nothing is clamped here, so 255 and 255 give 255 + 3315 = 3570, past the last real face at
// 207.
TEST(Smileys, SyntheticIdsOfFaceAndColour) {
  struct Row {
    int64_t face, colour, offset;
  } rows[] = { { 0, 0, 0 }, { 12, 15, 207 }, { 5, 9, 122 }, { 13, 0, 13 }, { 0, 1, 13 }, { 255, 255, 3570 } };
  for (const auto& r : rows) EXPECT_EQ(PropM::givesmiley(r.face, r.colour), -2147483648LL + r.offset) << r.face;
}

// Cells are 44 pixels square on a 45 pixel pitch, so face 3 in colour 2 starts at (135, 90). From
// 718 to 719 wide the row order changes: colour 0 moves to row 11 (y 495), 11 to row 0, 12 to row
// 15 and 15 to row 12. A cell must fit whole: face 12 needs 540 + 44 = 584 columns, so a sheet 583
// wide refuses it but still gives face 11. Face −5 and colour 99 are clamped to 0 and 15.
TEST_F(SmileyTest, FacesAreCutFromTheCellOfTheirSheetLayout) {
  struct Case {
    int64_t w, h, face, colour;
    bool built;
    int64_t x, y;  // the cell's top left on the sheet
  } cases[] = {
    { 585, 720, 12, 15, true, 540, 675 }, { 585, 720, 3, 2, true, 135, 90 },
    { 718, 720, 0, 0, true, 0, 0 },       { 719, 720, 0, 0, true, 0, 495 },
    { 719, 720, 0, 12, true, 0, 675 },    { 719, 720, 1, 11, true, 45, 0 },
    { 719, 720, 2, 15, true, 90, 540 },   { 583, 720, 12, 0, false, 0, 0 },
    { 583, 720, 11, 0, true, 495, 0 },    { 585, 718, 0, 15, false, 0, 0 },
    { 585, 720, -5, 99, true, 0, 675 },
  };
  for (const auto& c : cases) {
    // Every case writes the same file name, so the loop relies on the set being read again from
    // disk for each build.
    PutSet(c.w, c.h);
    auto face = PropM::BuildSmileyFromSet(c.face, c.colour);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " face " + std::to_string(c.face) +
                             " colour " + std::to_string(c.colour);
    ASSERT_EQ(bool(face), c.built) << what;
    // A refused cell has no picture to look into; the assertion above has already checked that the
    // refusal was expected.
    if (!face) continue;
    ASSERT_EQ(face->Width, 44) << what;
    EXPECT_EQ(PixelOf(*face, 0, 0), PlaceColour(c.x, c.y)) << what;
    // Checking the far corner as well as the near one catches a wrong row stride or a cell of the
    // wrong size.
    EXPECT_EQ(PixelOf(*face, 43, 43), PlaceColour(c.x + 43, c.y + 43)) << what;
  }
}

// The cell comes back as four bytes a pixel with opacity in the fourth, so indexes 3, 7 and 11
// belong to the first three pixels of the top row. They cover the three cases in turn: partial
// alpha, an opaque pixel masked out and an opaque pixel left alone.
TEST_F(SmileyTest, AlphaAndMaskGiveTheFacesOpacity) {
  auto sheet = fw::Picture::New(585, 720);
  uint32_t* px = sheet->PixelsForOverwrite();
  for (int64_t i = 0; i < 585 * 720; ++i) px[i] = 0xFF000000u;
  px[0] = 0x64000000u;  // transparency 155
  auto& mask = *sheet->Mask(true);
  uint32_t* m = mask.PixelsForWriting();
  m[1] = 0xFFFFFFFFu;  // white: clear
  MyPicture pic(sheet, GdiPlus::Format32bppARGB);
  const std::string cell = PropM::SmileyCellPixels(pic, 0, 0, true);
  EXPECT_EQ(uint8_t(cell[3]), 100) << "alpha 255 − 155";
  EXPECT_EQ(uint8_t(cell[7]), 0) << "opaque pixel under a white mask";
  EXPECT_EQ(uint8_t(cell[11]), 255) << "opaque pixel under a black mask";

  PutSet(585, 720);
  auto face = PropM::BuildSmileyFromSet(0, 0);
  ASSERT_TRUE(face);
  EXPECT_EQ(PixelOf(*face, 5, 5) >> 24, 255u) << "opaque sheet without mask";
  // A small sheet's import reads the cells past its edge as transparent black.
  MyPicture small(PlaceSheet(100, 100), GdiPlus::Format32bppARGB);
  // Face 12 in colour 15 would start at (540, 675), beyond both edges of a 100 × 100 sheet. The
  // result still has its full 44 × 44 × 4 = 7744 bytes, all zero, whereas BuildSmileyFromSet gives
  // no picture for a cell that does not fit.
  const std::string outside = PropM::SmileyCellPixels(small, 12, 15, false);
  EXPECT_EQ(outside, std::string(7744, '\0'));
}

// Building and locating treat a missing choice differently: BuildSmileyFromSet uses the default
// set and leaves the preference alone, while Cachesmileys writes the default's name into it.
TEST_F(SmileyTest, SetSearchFallsBackToTheDefaultSet) {
  Pref::smilefile = "mine.png";
  EXPECT_FALSE(PropM::BuildSmileyFromSet(0, 0)) << "no set anywhere";
  PutSet(585, 720);
  EXPECT_TRUE(PropM::BuildSmileyFromSet(0, 0)) << "the default set";
  EXPECT_EQ(Pref::smilefile, "mine.png") << "building never changes the choice";

  // The chosen name beside the folder wins over the one in its "Resources".
  Put(root / "Smiley Sets", "mine.png", *PlaceSheet(719, 720));
  Put(graphics / "Resources" / "Smiley Sets", "mine.png", *PlaceSheet(585, 720));
  // Starts as true so that the check below passes only if the search itself writes false.
  bool usedDefault = true;
  auto found = PropM::FindSmileySet("mine.png", &usedDefault);
  EXPECT_EQ(found.NativePath(), (root / "Smiley Sets" / "mine.png").string());
  EXPECT_FALSE(usedDefault);

  Pref::smilefile = "gone.png";
  Pref::Cachesmileys(false);
  EXPECT_EQ(Pref::smilefile, "defaultsmileys.png") << "the locating step stores the fallback";
  // A stored time marks the set as located; a failed search leaves it at 0.0, as the failure test
  // shows.
  EXPECT_NE(Pref::smileydate, 0.0);
  EXPECT_TRUE(boxes.empty());
}

// The import covers 13 faces × 16 colours = 208 records. The crc is the id's offset plus one, so
// it runs from 1 to 208 while the ids run from −2147483648 to −2147483441.
TEST_F(SmileyTest, ImportWritesEachFaceOnceAndReadsBack) {
  PutSet(585, 720);
  Pref::Cachesmileys(false);
  ASSERT_EQ(bag->entries.size(), 208u);
  EXPECT_EQ(logged("[SMILEYS] 208 written, 0 already in the bag"), 1);
  EXPECT_EQ(bag->entries[0].id, -2147483648LL);
  EXPECT_EQ(bag->entries[0].crc, 1u);
  EXPECT_EQ(bag->entries[207].id, -2147483441LL);
  EXPECT_EQ(bag->entries[207].crc, 208u);
  // 44 header bytes plus 7744 bytes of pixels.
  EXPECT_EQ(bag->entries[0].record.size(), 7788u);
  // Width and height are big-endian 16-bit values of 44 at offsets 32 and 34. The explicit length
  // is needed because the literal contains zero bytes.
  EXPECT_EQ(bag->entries[0].record.substr(32, 12), std::string("\0\x2c\0\x2c\0\0\0\0\0\0\x01\0", 12));

  Pref::Cachesmileys(false);
  // The count is still the first import's line; a second run would have added another.
  EXPECT_EQ(logged("[SMILEYS]"), 1) << "same time, complete bag: nothing to do";
  clearLog();
  // True runs the import again although the set's time is unchanged. Faces found in the bag are
  // counted and not written, so the bag does not grow.
  Pref::Cachesmileys(true);
  EXPECT_EQ(logged("[SMILEYS] 0 written, 208 already in the bag"), 1);
  EXPECT_EQ(bag->entries.size(), 208u);

  // The bag's face is the one the set gives.
  for (auto [f, c] : { std::pair<int, int> { 0, 0 }, { 12, 15 }, { 7, 3 } }) {
    auto fromBag = PropM::GetSmiley(uint8_t(f), uint8_t(c));
    auto built = PropM::BuildSmileyFromSet(f, c);
    ASSERT_EQ(fromBag->Width, 44);
    for (auto [x, y] : { std::pair<int, int> { 0, 0 }, { 20, 31 }, { 43, 43 } })
      EXPECT_EQ(PixelOf(*fromBag, x, y), PixelOf(*built, x, y)) << f << "/" << c;
  }
  // Its offset of 3570 lies past the 208 imported ids, so the lookup finds nothing; the width of
  // 132 tells the placeholder from a face's 44.
  EXPECT_EQ(PropM::GetSmiley(255, 255)->Width, 132) << "no such face: the placeholder";
}

// The first failure is a set found nowhere, the second a default file that exists but cannot be
// decoded. Both stop before a record is written or the import's summary is logged.
TEST_F(SmileyTest, ImportFailuresShowTheirMessage) {
  Pref::smilefile = "gone.png";
  Pref::Cachesmileys(false);
  EXPECT_EQ(boxes, std::vector<std::string> { "Error: smiley set file not found." });
  EXPECT_EQ(Pref::smileydate, 0.0);
  fs::create_directories(graphics / "Smiley Sets");
  std::ofstream(graphics / "Smiley Sets" / "defaultsmileys.png") << "not a picture";
  Pref::Cachesmileys(false);
  EXPECT_EQ(boxes.back(), "Error loading defaultsmileys.png");
  EXPECT_TRUE(bag->entries.empty());
  EXPECT_EQ(logged("[SMILEYS]"), 0);
}

TEST_F(SmileyTest, GetSmileyPrefersTheCacheAndSurvivesBagFaults) {
  PutSet(585, 720);
  Pref::Cachesmileys(false);
  // The switch serves one bag read and clears itself, so the same face reads normally on the next
  // call.
  PropM::simulateGetSmileyIOOnNext = true;
  EXPECT_EQ(PropM::GetSmiley(3, 7)->Width, 132) << "the injected fault gives the placeholder";
  EXPECT_FALSE(PropM::simulateGetSmileyIOOnNext);
  EXPECT_EQ(logged("GetSmiley: IO 131 face=3 color=7, falling back to FailedProp"), 2) << "crash log and debug line";
  EXPECT_EQ(PropM::GetSmiley(3, 7)->Width, 44) << "the next read is normal";

  // A record too short for its header.
  bag->entries.push_back({ PropM::givesmiley(4, 4), uint32_t(4 + 13 * 4 + 1), std::string(20, 'x') });
  // The import already filed a whole record under this id and crc 4 + 52 + 1 = 57, so the
  // placeholder shows that the entry pushed later is the one used. Its 20 bytes cannot hold the
  // 44-byte header.
  EXPECT_EQ(PropM::GetSmiley(4, 4)->Width, 132);

  auto cachedPic = fw::Picture::New(44, 44);
  // The crc has to follow the same rule as the bag's, 1 + 13 × 0 + 1 = 2, for the entry to stand
  // for this face.
  PropM::prop.insert(PropM::prop.begin(), std::make_shared<PropInfo>(PropM::givesmiley(1, 0), 2u, 0, 0, 0, cachedPic));
  PropM::simulateGetSmileyIOOnNext = true;
  auto got = PropM::GetSmiley(1, 0);
  EXPECT_EQ(got->RBPicture(true), cachedPic) << "the cache's own picture";
  EXPECT_EQ(got->Opacity(), 1.0f);
  EXPECT_EQ(got->Brightness(), 0.0f);
  EXPECT_TRUE(PropM::simulateGetSmileyIOOnNext) << "a cache answer leaves the fault armed";
}

// The bag on disk, as the program opens it: a face whose record the data file no longer
// holds whole is answered with the placeholder, and the error the read met is the one told.
struct SmileyDiskBag : bagtest::BagFixture {};

TEST_F(SmileyDiskBag, AFaceTheDataFileLostTellsTheReadErrorItMet) {
  PropM::PropBagInitialize();
  std::string record(44, '\0');
  // Only the low bytes of the big-endian sides are set, the high ones being zero already. These
  // are the header values the import test checks at offsets 32 to 43.
  record[33] = 44, record[35] = 44, record[42] = 0x01;
  record += std::string(7744, '\x7F');
  ASSERT_TRUE(PropM::PropBagWrite(record, int32_t(PropM::givesmiley(3, 7)), 3 + 13 * 7 + 1, 0));
  flush();
  // A good read first, so the later placeholder can only come from the shortened file.
  EXPECT_EQ(PropM::GetSmiley(3, 7)->Width, 44);
  // The next start finds the data file cut short under the index.
  PropM::ResetBagStore();
  // 100 bytes cannot hold the record's 7788, while the index still lists it.
  fs::resize_file(bag() / "KeldarChat.props", 100);
  hooks();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  // Without this check a lost index entry would also give the placeholder, and the read error
  // would never be reached.
  ASSERT_GE(PropM::FindBagProp(int32_t(PropM::givesmiley(3, 7)), 3 + 13 * 7 + 1), 0);
  EXPECT_EQ(PropM::GetSmiley(3, 7)->Width, 132);
  const std::string told = "GetSmiley: IO " + std::to_string(fw::FileError::kOther) +
                           " face=3 color=7, falling back to FailedProp";
  EXPECT_EQ(logged(told), 2) << "crash log and debug line";
}
