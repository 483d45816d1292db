// The bag's categories: finding and ordering their files, reading both record sizes,
// appending, rewriting without ever losing the file, renaming, and the trash.
#include "tests/props/PropBagStoreSupport.h"

#include "platform/draw/Picture.h"
#include "props/PropM.h"
#include "tests/props/PropTestSupport.h"

using namespace bagtest;

namespace {
// Lists the names in the order the categories are held, with the built-in Trash and Bag included.
std::vector<std::string> names() {
  std::vector<std::string> n;
  for (const auto& c : PropM::PropCatagories) n.push_back(c->name);
  return n;
}
}  // namespace

// The first case tells numeric order from text order: 2, 3, 10 gives Hats, Tails, Wings, where
// sorting the names as text would put 10 first. filesAfter names just the files that must still be
// there under their old names; what becomes of the others isn't checked.
TEST_F(BagFixture, UserCategoriesFollowTheNumbersOfTheirFileNames) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> order;
    std::vector<std::string> filesAfter;
  } cases[] = {
      { "numeric order", { "2-Hats.favs", "10-Wings.favs", "3-Tails.favs" }, { "Trash", "Bag", "Hats", "Tails", "Wings" },
        { "2-Hats.favs", "10-Wings.favs", "3-Tails.favs" } },
      { "gaps stay", { "4-Hats.favs", "9-Wings.favs" }, { "Trash", "Bag", "Hats", "Wings" }, { "4-Hats.favs", "9-Wings.favs" } },
      { "a dot in the name, an empty name, and names that are not categories",
        { "12-My.Cat.favs", "5-.favs", "Notes.txt", "x-Hats.favs", "2Hats.favs" }, { "Trash", "Bag", "", "My.Cat" },
        { "12-My.Cat.favs", "5-.favs" } },
      { "line breaks, a case, a number past 64 bits and no digits are no categories; the name runs to the last "
        "\".favs\"",
        { "1-a\n.favs", "2-b\r.favs", "3-Tab\tName.favs", "4-x.favs.favs", "5--.favs", "6-Up.FAVS",
          "99999999999999999999-Big.favs", "-Lead.favs", "0007-Seven.favs", "8-x.favs~" },
        { "Trash", "Bag", "Tab\tName", "x.favs", "-", "Seven" },
        { "3-Tab\tName.favs", "4-x.favs.favs", "5--.favs", "0007-Seven.favs" } },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no bag folder. Opening and closing the bag once makes the folder, then
    // the case's files are put in and reopen() has to find them.
    PropM::ResetBagStore();
    fs::remove_all(bag());
    PropM::PropBagInitialize();
    PropM::PropBagClose();
    for (const auto& f : c.files) Put(bag() / f, "");
    reopen();
    EXPECT_EQ(names(), c.order);
    for (const auto& f : c.filesAfter) EXPECT_TRUE(fs::exists(bag() / f)) << f;
  }
}

// "2" and "02" are the same number, so one of the two files has to move on to 3. Which one does is
// left open, and the checks accept either.
TEST_F(BagFixture, TwoCategoriesSharingANumberAreBothKeptAndRenumbered) {
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  Put(bag() / "2-Hats.favs", Entry(1, 1, 0, 44));
  Put(bag() / "02-Wings.favs", Entry(2, 2, 0, 44));
  reopen();
  ASSERT_EQ(PropM::PropCatagories.size(), 4u);
  EXPECT_TRUE(fs::exists(bag() / "2-Hats.favs") || fs::exists(bag() / "2-Wings.favs"));
  EXPECT_EQ(PropM::PropCatagories[3]->thefile.Name(), "3-" + PropM::PropCatagories[3]->name + ".favs");
  EXPECT_EQ(PropM::PropCatagories[3]->catID.size(), 1u) << "its entries came along";
  // Still open after the rename: appends reach the renamed file.
  PropM::PropBagWrite(Record("p", 0x40, "d"), 5, 5, 0);
  EXPECT_TRUE(PropM::PropCatagories[3]->SaveProp(5, 5, true));
  // Two records of 16 bytes: the one the file came with and the one just appended.
  EXPECT_EQ(fs::file_size(bag() / PropM::PropCatagories[3]->thefile.Name()), 32u);
}

// A version 0 record has 14 bytes (id, checksum, start, 16-bit length). Version 1 widens the
// length to 32 bits, which makes 16.
TEST_F(BagFixture, CategoryFilesOfBothVersionsAreReadWholeRecordByRecord) {
  PropM::PropBagInitialize();
  const fs::path f = bag() / "7-Old.favs";
  // Version 0: a 16-bit length; the tail shorter than a record is ignored.
  std::string v0 = BE32(uint32_t(-5)) + BE32(6) + BE32(0x80000000u) + BE16(300) + BE32(8) + BE32(9) + BE32(10) + BE16(11);
  Put(f, v0);
  PropM::PropCatagory old("Old", fw::FolderItem(f.string()), 0, true);
  ASSERT_EQ(old.catID.size(), 2u);
  EXPECT_EQ(old.catID[0], -5);
  // The id is signed and the start is not: the same four-byte width gives -5 above and 2147483648
  // here, not a negative start.
  EXPECT_EQ(old.catStart[0], 2147483648LL);
  EXPECT_EQ(old.catLen[0], 300u);
  EXPECT_EQ(old.catLen[1], 11u);
  EXPECT_EQ(old.Resave(), 0);
  EXPECT_EQ(Bytes(f), Entry(-5, 6, 0x80000000u, 300) + Entry(8, 9, 10, 11)) << "written back as version 1, start unchanged";

  // 40 bytes are two whole records and half of a third, which is dropped.
  Put(f, Entry(1, 2, 3, 4) + Entry(5, 6, 7, 8) + "12345678");
  PropM::PropCatagory v1("Old", fw::FolderItem(f.string()), 1, true);
  // propCount() gives the last index, not the number of records: two records give 1, and an empty
  // file gives -1.
  EXPECT_EQ(v1.propCount(), 1);
  Put(f, "");
  PropM::PropCatagory empty("Old", fw::FolderItem(f.string()), 1, true);
  EXPECT_EQ(empty.propCount(), -1);
  EXPECT_TRUE(empty.PropStream);
}

// The file has 23 bytes, one record and 7 stray ones. Appending at the end would start the new
// record at 23, and a reader stepping by 16 would misread it; the append must therefore start at
// 16.
TEST_F(BagFixture, AnAppendAfterACutRecordDoesNotShiftTheFile) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("p", 0x40, "d"), 5, 5, 0);
  PropM::PropBagClose();
  Put(bag() / "KeldarChat.favs", Entry(1, 1, 0, 44) + "1234567");
  reopen();
  auto& cat = *PropM::PropCatagories[1];
  EXPECT_EQ(cat.catID.size(), 1u);
  EXPECT_TRUE(PropM::PropBagSaveFav(5, 5, true));
  // The length 45 is the 44-byte record header plus the single data byte "d".
  EXPECT_EQ(Bytes(bag() / "KeldarChat.favs"), Entry(1, 1, 0, 44) + Entry(5, 5, 0, 45));
  EXPECT_FALSE(PropM::PropBagSaveFav(5, 99, true)) << "the id is there already, whatever its checksum";
  EXPECT_FALSE(PropM::PropBagSaveFav(6, 6, true)) << "not in the bag";
}

TEST_F(BagFixture, ARewriteThatFailsKeepsTheOldFileAndSaysWhy) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("p", 0x40, "d"), 5, 5, 0);
  ASSERT_TRUE(PropM::PropBagSaveFav(5, 5, true));
  auto& cat = *PropM::PropCatagories[1];
  const std::string before = Bytes(bag() / "KeldarChat.favs");
  // A folder with the copy's name makes creating that file fail, whatever rights the test runs
  // with.
  fs::create_directory(bag() / "KeldarChat.favs.tmp");  // the rewrite cannot make its copy
  cat.RemoveProp(0);
  const int64_t code = cat.Resave();
  EXPECT_NE(code, 0);
  EXPECT_EQ(Bytes(bag() / "KeldarChat.favs"), before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "The prop category 'Bag' could not be saved (code " + std::to_string(code) + ").");
  EXPECT_EQ(logged("Resave of category 'Bag' failed, code " + std::to_string(code)), 1);
  EXPECT_TRUE(cat.PropStream) << "the old file is open again";
  fs::remove(bag() / "KeldarChat.favs.tmp");
  EXPECT_EQ(cat.Resave(), 0);
  // The removal stayed in memory through the failed attempt, so the second Resave writes the now
  // empty list.
  EXPECT_EQ(Bytes(bag() / "KeldarChat.favs"), "");
  EXPECT_FALSE(fs::exists(bag() / "Favs.temp"));
}

// After a failed read the list in memory is empty, and saving it would wipe out entries that are
// still on disk. Resave therefore leaves the file alone and reports 0 without a message box.
TEST_F(BagFixture, ACategoryThatCouldNotBeReadIsNeverOverwritten) {
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  fs::create_directory(bag() / "3-Locked.favs");  // exists, but opens as no file
  reopen();
  ASSERT_EQ(PropM::PropCatagories.size(), 3u);
  auto& cat = *PropM::PropCatagories[2];
  EXPECT_TRUE(cat.LoadFailed);
  EXPECT_EQ(slept, 2000) << "tried as every bag file is";
  EXPECT_EQ(cat.Resave(), 0);
  EXPECT_TRUE(fs::is_directory(bag() / "3-Locked.favs"));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(PropM::GetFavPropLength(), 0u);
}

TEST_F(BagFixture, RenamingKeepsTheStreamAndRefusesATakenName) {
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  Put(bag() / "2-Hats.favs", "");
  Put(bag() / "3-Caps.favs", "");
  reopen();
  auto& hats = *PropM::PropCatagories[2];
  // Rename returns the name that holds afterwards, so a refusal shows as the old name.
  EXPECT_EQ(hats.Rename("Caps", 3), "Hats") << "3-Caps.favs is taken";
  EXPECT_TRUE(fs::exists(bag() / "2-Hats.favs"));
  EXPECT_EQ(hats.Rename("Bonnets", 2), "Bonnets");
  EXPECT_TRUE(fs::exists(bag() / "2-Bonnets.favs"));
  EXPECT_FALSE(fs::exists(bag() / "2-Hats.favs"));
  EXPECT_TRUE(hats.PropStream && !hats.PropStream->IsClosed());
}

TEST_F(BagFixture, EmptyingTheTrashAsksAndKeepsTheRecords) {
  PropM::PropBagInitialize();
  PropM::PropBagWrite(Record("p", 0x40, "d"), 5, 5, 0);
  // PropBagSaveFav adds to the current category, so index 0 sends the prop to the trash;
  // afterwards Bag is made current again.
  PropM::CurrentCatagoryIndex = 0;
  ASSERT_TRUE(PropM::PropBagSaveFav(5, 5, true));
  PropM::CurrentCatagoryIndex = 1;
  int refreshed = 0;
  PropM::StoreHooks().RefreshBag = [&](bool reset) { refreshed += reset ? 1 : 0; };
  // Refusing comes first, so that the 16-byte record is still there to be emptied on the second
  // pass.
  for (bool yes : { false, true }) {
    PropM::StoreHooks().ConfirmEmptyTrash = [yes] { return yes; };
    PropM::EmptyPropTrash();
    EXPECT_EQ(fs::file_size(bag() / "Trash.favs"), yes ? 0u : 16u);
    EXPECT_EQ(PropM::PropCatagories[0]->catID.empty(), yes);
  }
  EXPECT_EQ(refreshed, 1);
  // A category holds just references: emptying the trash drops the entry, while the prop itself
  // stays in the bag's index.
  EXPECT_EQ(PropM::PBid.size(), 1u);
  EXPECT_EQ(PropM::CountFavProps(), 0);
}

TEST_F(BagFixture, ACategorysPropIsGivenAsPNGBytesWhateverItsKind) {
  PropM::PropBagInitialize();
  const std::string png = proptest::Filled44(0xFF00FF00u)->toPngData();
  ASSERT_FALSE(png.empty());
  // The PNG kind follows the ordinary layout: a 44-byte header and 4840 bytes of picture data,
  // then at 4884 the PNG's length, six 16-bit fields, and the PNG itself from 4900. The filler
  // 0x11 differs from the green PNG, so the result shows which part was used.
  std::string custom = Record("png", 0x400, std::string(4840, '\x11')) + BE32(uint32_t(png.size())) + BE16(44) +
                       BE16(44) + BE16(0) + BE16(0) + BE16(0) + BE16(0x400) + png;
  PropM::PropBagWrite(custom, 1, 1, 0);
  PropM::PropBagWrite(Record("classic", 0x40, PropM::propencode20BIT(*proptest::Filled44(0xFFFF0000u))), 2, 2, 0);
  std::string damaged = custom;
  damaged.replace(4884, 4, BE32(uint32_t(png.size()) + 1));  // runs past the record
  PropM::PropBagWrite(damaged, 3, 3, 0);
  auto& cat = *PropM::PropCatagories[1];
  // Prop i lands at index i - 1, which is how the calls below address them.
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(cat.SaveProp(i, uint32_t(i), true));

  EXPECT_EQ(cat.getPropAsPNG(0), png) << "a PNG prop is passed through";
  const std::string classic = cat.getPropAsPNG(1);
  // A PNG file starts with one non-text byte followed by the letters "PNG".
  ASSERT_EQ(classic.substr(1, 3), "PNG");
  auto decoded = fw::Picture::FromData(classic);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Width(), 44);
  EXPECT_EQ(cat.getPropAsPNG(2), "");
  // Both ways: the crash ring under BAG and the debug line.
  EXPECT_EQ(logged("[BAG] getPropAsPNG: IO 0 index=2, returning empty"), 2);
  // The simulated error counts for one call. The same prop is read well right after it, so a
  // failed read leaves nothing behind that blocks the next.
  PropM::simulateGetPropAsPNGIOOnNext = true;
  EXPECT_EQ(cat.getPropAsPNG(0), "");
  EXPECT_EQ(logged("[BAG] getPropAsPNG: IO 131 index=0, returning empty"), 2);
  EXPECT_EQ(cat.getPropAsPNG(0), png);
  PropM::PropBagClose();
  // With the bag closed there is nothing to read from, and the answer is empty as for a damaged
  // record.
  EXPECT_EQ(cat.getPropAsPNG(0), "");
}
