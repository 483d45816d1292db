// Picture bytes and pixels from scripts in a real room: IMAGETOMEDIA's files in a
// temporary data folder and the tabs that show them again, IMAGERESIZE's PNG bytes,
// GETPICPIXEL's colour values and IMAGETOPROP's hand-over to the prop import.
#include <filesystem>
#include <limits>
#include <map>

#include "core/Globals.h"
#include "platform/loop/Loop.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/session/SessionHooks.h"
#include "script/engine/ZirnHostTokens.h"
#include "tests/host/HostTestSupport.h"
#include "tests/room/media/MediaTestKit.h"

using namespace kc_test;
namespace fs = std::filesystem;

namespace {

std::string Png(int w, int h, uint32_t argb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = argb;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

struct MediaHostHooks : HostRecorder {
  std::vector<std::string> imported;
  // The program's own media files, as the main window's hooks give them.
  fw::FolderItem MediaFile(TheRoom& room, const std::string& name, const std::string& kind) override {
    return KeldarController::MediaFileFor(room, name, kind);
  }
  void CreateAvatarFromFile(const fw::FolderItem& file) override { imported.push_back(file.NativePath()); }
};

struct OpenTabs : SessionHooks::Tabs {
  std::vector<TheRoom*> rooms;
  std::vector<TheRoom*> Rooms() override { return rooms; }
};

class PictureImages : public HostTest {
protected:
  MediaFolderScope media {"picture-images"};
  std::shared_ptr<MediaHostHooks> mediaHooks = std::make_shared<MediaHostHooks>();
  std::shared_ptr<OpenTabs> tabs = std::make_shared<OpenTabs>();

  void SetUp() override {
    hooks = mediaHooks;
    HostTest::SetUp();
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>(tabs));
    room->serverMedia = "Srv";
    room->ROOMINFOid = 4;
    for (auto& l : Globals::mCrashRing) l.clear();
  }
  void TearDown() override {
    SessionHooks::Install(std::shared_ptr<SessionHooks::Tabs>());
    HostTest::TearDown();
  }
  // Runs the script with the variables holding those bytes; the value left in `out`.
  ZirnRef<ZirnToken> run(const std::string& script, const std::map<std::string, std::string>& bytes,
                         const std::string& out = "R", bool roomScript = false) {
    hooks->lines.clear();
    auto ctx = kc().scriptManager->newExecutionContext(0);
    for (const auto& [name, value] : bytes)
      ctx->variableStore->getVariable(name)->setValue(zirnMake<StringToken>(value, int64_t(-1)));
    kc().setIsRoomScript(roomScript);
    kc().scriptManager->executeWithContext(script, *ctx, false);
    kc().scriptManager->run();
    kc().setIsRoomScript(false);
    auto value = ctx->variableStore->getVariable(out)->value();
    ctx->Destructor();
    return value;
  }
  static bool crashLine(const std::string& line) {
    for (const auto& l : Globals::mCrashRing)
      if (l.find(line) != std::string::npos) return true;
    return false;
  }
  // A spot of that room showing the picture record named name, its file loaded.
  static std::shared_ptr<PictureInfo> showing(TheRoom& r, const std::string& name, const fs::path& file) {
    auto record = std::make_shared<PictureInfo>();
    record->id = 1;
    record->name = record->fullname = name;
    r.PICTURES.push_back(record);
    auto d = std::make_shared<DoorInfo>();
    d->id = 9;
    d->parentroom = &r;
    d->AddStatePic(1, 0, 0, false);
    r.door.push_back(d);
    r.LoadDoorPic(fw::FolderItem(file.string()), false);
    return record;
  }
  static uint32_t firstPixel(const std::shared_ptr<PictureInfo>& record) {
    return record->image ? record->image->Pixels()[0] : 0;
  }
};

TEST_F(PictureImages, ImageToMediaWritesTheFileAndEveryTabOfTheRoomShowsIt) {
  const uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000;
  const fs::path file = media.Write("Srv/Pictures/a.png", Png(2, 2, kBlue));
  HostRoom same, elsewhere;
  same.serverMedia = elsewhere.serverMedia = "Srv";
  same.ROOMINFOid = 4;
  elsewhere.ROOMINFOid = 5;
  tabs->rooms = {room.get(), &same, &elsewhere};
  auto mine = showing(*room, "a.png", file), theirs = showing(same, "a.png", file), far = showing(elsewhere, "a.png", file);
  ASSERT_EQ(firstPixel(theirs), kBlue);

  run("\"a.png\" D IMAGETOMEDIA \"pics/b.png\" D IMAGESAVEAS", {{"D", Png(2, 2, kRed)}});
  EXPECT_EQ(ReadFile(file), Png(2, 2, kRed)) << errorText();
  EXPECT_EQ(ReadFile(media.Path("Srv/Pictures/pics/b.png")), Png(2, 2, kRed)) << "subfolders made part by part";
  EXPECT_EQ(firstPixel(mine), kRed);
  EXPECT_EQ(firstPixel(theirs), kRed) << "the other tab of the same room shows the new file";
  EXPECT_EQ(firstPixel(far), kBlue) << "another room keeps its picture";

  // A write that fails leaves the old file and every room as they were.
  fs::create_directories(media.Path("Srv/Pictures/a.png.tmp"));
  run("\"a.png\" \"junk\" IMAGETOMEDIA", {});
  EXPECT_EQ(ReadFile(file), Png(2, 2, kRed));
  EXPECT_EQ(firstPixel(theirs), kRed);
  EXPECT_TRUE(mine->loaded);
  tabs->rooms.clear();
}

TEST_F(PictureImages, ImageToMediaChecksTheName) {
  struct Case {
    std::string name;
    bool written;
  };
  const std::string three = "\xE2\x82\xAC";  // a three-byte character
  std::string n42, n43;
  for (int i = 0; i < 42; ++i) n42 += three;
  n43 = n42 + three;
  const Case cases[] = {
      {std::string(124, 'n') + ".png", true},   // 128 bytes
      {std::string(125, 'n') + ".png", false},  // 129
      {n42, true},
      {n43, false},
      {"../a.png", false},
      {"/a.png", false},
      {"pics/.a.png", false},
      {"con.png", false},
  };
  for (const Case& c : cases) {
    for (auto& l : Globals::mCrashRing) l.clear();
    run("N \"bytes\" IMAGETOMEDIA 1 R =", {{"N", c.name}});
    EXPECT_EQ(fs::exists(media.Path("Srv/Pictures/" + c.name)), c.written) << c.name;
    EXPECT_EQ(crashLine("IMAGETOMEDIA rejected filename: "), !c.written) << c.name;
  }
  for (auto& l : Globals::mCrashRing) l.clear();
  const std::string far = "../" + std::string(70, 'x');
  auto r = run("N \"bytes\" IMAGESAVEAS STACKDEPTH R =", {{"N", far}});
  EXPECT_EQ(r->toString(), "0") << "both operands consumed";
  EXPECT_TRUE(crashLine("IMAGETOMEDIA rejected filename: " + far.substr(0, 64)));
  EXPECT_FALSE(crashLine(far.substr(0, 65)));
}

TEST_F(PictureImages, ImageResizeGivesPngBytesOrZero) {
  const std::string ten = Png(10, 10, 0xFF336699);
  auto resized = run("5 20 D IMAGERESIZE R =", {{"D", ten}});
  ASSERT_EQ(resized->tokenType(), ZirnConstants::StringType) << errorText();
  auto picture = fw::Picture::FromData(std::string_view(resized->toString()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(picture->Height(), 5);
  EXPECT_EQ(picture->Pixels()[47] & 0xFFFFFF, 0x336699u);
  struct Case {
    const char* script;
    std::string data;
  };
  const Case zeros[] = {
      {"5 20 D IMAGERESIZE R =", "no picture here"},
      {"5 0 D IMAGERESIZE R =", ten},
      {"30000 30000 D IMAGERESIZE R =", ten},
      {"-5 20 D IMAGERESIZE R =", ten},
  };
  for (const Case& c : zeros) {
    auto r = run(c.script, {{"D", c.data}});
    EXPECT_EQ(r->tokenType(), ZirnConstants::IntegerType) << c.script;
    EXPECT_EQ(r->toString(), "0") << c.script;
  }
}

// A script scaling a picture again and again till the step limit: up to a megapixel, or a
// picture of 49 megapixels (a small file) down to a thumbnail; or once to more pixels than a
// run's steps pay for. The pixels made and decoded count against the steps, so each ends
// within a second of this thread's time, the last on its first step.
TEST_F(PictureImages, ImageResizeRepeatedEndsOnTheStepLimit) {
  const std::string ten = Png(10, 10, 0xFF336699), large = Png(7000, 7000, 0xFF336699);
  const struct {
    const char* script;
    const std::string& data;
  } cases[] = {
      {"{ 1024 1024 D IMAGERESIZE POP } { 1 } WHILE", ten},
      {"1 R = { 10 10 D IMAGERESIZE POP } { 1 } WHILE", large},
      {"1 R = 8192 8192 D IMAGERESIZE POP 2 R =", ten},
  };
  for (const auto& c : cases) {
    const double t0 = fw::ThreadCpuMicroseconds();
    auto r = run(c.script, {{"D", c.data}});
    EXPECT_LT((fw::ThreadCpuMicroseconds() - t0) / 1e6, kc_test::ProcessorSecondsBound(1.0)) << c.script;
    EXPECT_NE(r->toString(), "2") << "the run went on past the step limit";
  }
  // A photo's size down to a thumbnail still fits a run.
  auto thumbnail = run("64 64 D IMAGERESIZE R =", {{"D", Png(4000, 3000, 0xFF336699)}});
  EXPECT_EQ(thumbnail->tokenType(), ZirnConstants::StringType);
}

TEST_F(PictureImages, GetPicPixelReadsTheStatePictureAtARoomPosition) {
  // A 5 × 4 picture: red at the top left, opaque white in the middle (2, 2), a see-through
  // green at the bottom right; the spot at (100, 50), its state's picture not offset.
  auto image = fw::Picture::New(5, 4, 32);
  uint32_t* px = image->PixelsForOverwrite();
  for (int i = 0; i < 20; ++i) px[i] = 0xFF102030;
  px[0] = 0xFFFF0000;
  px[2 * 5 + 2] = 0xFFFFFFFF;
  px[3 * 5 + 4] = 0x8000FF00;
  auto record = std::make_shared<PictureInfo>();
  record->id = 1;
  record->image = image;
  room->PICTURES.push_back(record);
  auto spot = addSpot(5, "");
  spot->x = 100, spot->y = 50;
  spot->AddStatePic(1, 0, 0, false);
  spot->AddStatePic(7, 0, 0, false);  // no such picture
  const int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    std::string operands;  // x y state spot
    const char* value;
  };
  const Case cases[] = {
      {"100 50 -1 5", "4294967295"},  // the middle pixel, at the spot's own position
      {"98 48 0 5", "4294901760"},
      {"102 49 -1 5", "4279246896"},
      {"102 49 0 5", "4279246896"},
      {"102 49 1 5", "0"},   // the state shows no picture
      {"102 49 2 5", "0"},   // past the last state
      {"102 49 -1 99", "0"}, // no such spot
      {"97 48 0 5", "0"},    // left of the picture
      {"102 51 0 5", "2147548928"},
      {std::to_string(kMin) + " 50 0 5", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(runScript(c.operands + " GETPICPIXEL ITOA SAY"), std::string("talk ") + c.value) << c.operands;
  // Operands far from the picture do not overflow its placing.
  spot->x = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(runScript(std::to_string(kMin) + " 50 0 5 GETPICPIXEL ITOA SAY"), "talk 0");
}

TEST_F(PictureImages, ImageToPropHandsAMediaPictureToTheImportAfterTheStep) {
  media.Write("Srv/Pictures/hat.png", Png(4, 4, 0xFF00FF00));
  run("\"hat.png\" IMAGETOPROP STACKDEPTH R =", {});
  EXPECT_NE(errorText().find("This function is for room scripting only and will not function in cyborgs."),
            std::string::npos)
      << errorText();
  for (const char* name : {"../a.png", "/a.png", "missing.png"}) run(std::string("\"") + name + "\" IMAGETOPROP", {}, "R", true);
  auto depth = run("\"hat.png\" IMAGETOPROP STACKDEPTH R =", {}, "R", true);
  EXPECT_EQ(depth->toString(), "0");
  EXPECT_TRUE(mediaHooks->imported.empty()) << "nothing opens inside the script's step";
  ASSERT_TRUE(RunLoopUntil([&] { return !mediaHooks->imported.empty(); }, 10000));
  EXPECT_EQ(mediaHooks->imported, std::vector<std::string> {media.Path("Srv/Pictures/hat.png").string()});
}

}  // namespace
