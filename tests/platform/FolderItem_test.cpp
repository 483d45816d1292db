/*
 * Tests file and folder items on a real directory: path arithmetic, error codes, moving and
 * copying, listing, locks and links. An item is mostly a path, and building one needs nothing on
 * disk; operations answer true or false and leave the reason in LastErrorCode. Copies of an item
 * share that code, which the table of failures relies on. Contents are written and read with plain
 * streams, so that the class under test does not vouch for itself.
 */
#include "platform/files/FolderItem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include "platform/base/Exceptions.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

using fw::FolderItem;
namespace FileError = fw::FileError;

namespace {

class FolderItemTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so this is set up again each time. The listing
  // test counts on finding it empty.
  FolderItem dir { kc_test::FreshFolder("folderitem").string() };
};
}  // namespace

TEST_F(FolderItemTest, PathsNamesAndChildrenNeverTouchTheDisk) {
  FolderItem a = dir.Child("a b").Child("c.txt");
  EXPECT_EQ(a.NativePath(), dir.NativePath() + "/a b/c.txt");
  EXPECT_EQ(a.Name(), "c.txt");
  EXPECT_EQ(a.Parent().Parent().NativePath(), dir.NativePath());
  EXPECT_FALSE(a.Exists());
  EXPECT_EQ(FolderItem("/tmp/cfg/").Child("KeldarChat 5").NativePath(), "/tmp/cfg/KeldarChat 5");
  // The root has no parent, and the answer is a nil item instead of an exception.
  EXPECT_TRUE(FolderItem("/").Parent().IsNil());
  EXPECT_EQ(FolderItem("/x").Parent().NativePath(), "/");

  // A child name may not leave its folder.
  for (const char* bad : {"", ".", "..", "a/b", "../x"}) EXPECT_TRUE(dir.Child(bad).IsNil()) << bad;
  // An empty path throws at once, whereas the default constructor gives a nil item that throws
  // only when it is used.
  EXPECT_THROW(FolderItem(""), fw::InvalidArgumentException);
  EXPECT_THROW(FolderItem().Exists(), fw::NilObjectException);

  FolderItem odd("/tmp/a b%c#d");
  // The percent sign has to be encoded itself, or "%c#" would be taken for an escape on the way
  // back; a bare # would begin a fragment.
  EXPECT_EQ(odd.URLPath(), "file:///tmp/a%20b%25c%23d");
  EXPECT_EQ(FolderItem::FromURLPath(odd.URLPath()).NativePath(), odd.NativePath());
  EXPECT_TRUE(FolderItem::FromURLPath("http://example.invalid/x").IsNil());
}

TEST_F(FolderItemTest, CopiesShareTheLastErrorCode) {
  FolderItem f = dir.Child("missing").Child("sub");
  FolderItem same = f;
  // CreateFolder makes one level only, so it fails while the parent is missing.
  EXPECT_FALSE(f.CreateFolder());
  EXPECT_EQ(same.LastErrorCode(), FileError::kDestinationDoesNotExist);
  EXPECT_TRUE(f.Parent().CreateFolder());
  EXPECT_TRUE(f.CreateFolder());
  // A success sets the code back to 0, and the copy sees that too.
  EXPECT_EQ(same.LastErrorCode(), 0);
  EXPECT_TRUE(f.CreateFolder());  // already there as a folder is fine
  EXPECT_TRUE(f.IsFolder());
}

TEST_F(FolderItemTest, ErrorCodesOfFailedOperations) {
  FolderItem file = dir.Child("file");
  kc_test::WriteFileBytes(file, "abc");
  FolderItem full = dir.Child("full");
  ASSERT_TRUE(full.CreateFolder());
  kc_test::WriteFileBytes(full.Child("x"), "1");

  struct Case {
    const char* what;
    std::function<bool()> op;
    // A copy of the item that the operation works on; it can report the code because copies share
    // it.
    FolderItem item;
    int64_t code;
  };
  FolderItem gone = dir.Child("gone");
  // Its parent is a regular file, which counts as a missing destination.
  FolderItem under = file.Child("sub");
  FolderItem renamed = dir.Child("r");
  kc_test::WriteFileBytes(renamed, "r");
  Case cases[] = {
      {"delete missing", [&] { return gone.Delete(); }, gone, FileError::kFileNotFound},
      {"delete full folder", [&] { return full.Delete(); }, full, FileError::kFileInUse},
      {"create over file", [&] { return file.CreateFolder(); }, file, FileError::kFileInUse},
      {"create under file", [&] { return under.CreateFolder(); }, under, FileError::kDestinationDoesNotExist},
      {"move missing", [&] { return gone.MoveTo(dir.Child("z")); }, gone, FileError::kFileNotFound},
      {"move into missing folder", [&] { return file.MoveTo(gone.Child("z")); }, file, FileError::kDestinationDoesNotExist},
      {"copy missing", [&] { return gone.CopyTo(dir.Child("z")); }, gone, FileError::kFileNotFound},
      {"rename onto a taken name", [&] { return renamed.Rename("file"); }, renamed, FileError::kFileInUse},
      {"rename with a slash", [&] { return renamed.Rename("a/b"); }, renamed, FileError::kInvalidName},
  };
  for (Case& c : cases) {
    EXPECT_FALSE(c.op()) << c.what;
    // Read straight after its own operation, because gone, file and renamed each serve in more
    // than one case and the next call overwrites the code.
    EXPECT_EQ(c.item.LastErrorCode(), c.code) << c.what;
  }
  // The refused operations must have left the contents alone, also those of the file whose name
  // was wanted.
  EXPECT_EQ(kc_test::ReadFileBytes(file), "abc");
  EXPECT_EQ(kc_test::ReadFileBytes(renamed), "r");
}

TEST_F(FolderItemTest, MoveCopyRenameAndDelete) {
  FolderItem src = dir.Child("src.txt");
  kc_test::WriteFileBytes(src, "hello");
  FolderItem sub = dir.Child("sub");
  ASSERT_TRUE(sub.CreateFolder());

  ASSERT_TRUE(src.CopyTo(sub));  // into a folder: same name
  EXPECT_EQ(kc_test::ReadFileBytes(sub.Child("src.txt")), "hello");
  // Nothing of this name exists yet, so it becomes the name of the copy.
  ASSERT_TRUE(src.CopyTo(sub.Child("other")));
  EXPECT_EQ(sub.Child("other").Length(), 5);

  FolderItem old = dir.Child("old");
  kc_test::WriteFileBytes(old, "previous contents");
  ASSERT_TRUE(src.MoveTo(old));  // over an existing file: replaced
  EXPECT_FALSE(src.Exists());
  EXPECT_EQ(kc_test::ReadFileBytes(old), "hello");

  FolderItem item = sub.Child("other");
  ASSERT_TRUE(item.Rename("renamed"));
  // Rename changes the item itself: it now stands for the new path.
  EXPECT_EQ(item.Name(), "renamed");
  EXPECT_TRUE(item.Exists());
  EXPECT_FALSE(sub.Child("other").Exists());

  FolderItem tree = dir.Child("tree");
  // Copying a folder takes its contents along.
  ASSERT_TRUE(sub.CopyTo(tree));
  EXPECT_EQ(kc_test::ReadFileBytes(tree.Child("renamed")), "hello");

  // Replacing: a file of the new name gives way in the one rename; a folder of it stays.
  kc_test::WriteFileBytes(sub.Child("taken"), "old");
  ASSERT_TRUE(item.Rename("taken", true));
  EXPECT_EQ(item.Name(), "taken");
  EXPECT_EQ(kc_test::ReadFileBytes(sub.Child("taken")), "hello");
  EXPECT_FALSE(sub.Child("renamed").Exists());
  ASSERT_TRUE(sub.Child("box").CreateFolder());
  // Even with replacing allowed a folder is not overwritten, and the item keeps the name "taken".
  EXPECT_FALSE(item.Rename("box", true));
  EXPECT_TRUE(sub.Child("box").IsFolder());
  EXPECT_EQ(kc_test::ReadFileBytes(item), "hello");

  EXPECT_TRUE(item.Delete());
  EXPECT_FALSE(item.Exists());
}

TEST_F(FolderItemTest, EntriesByOneBasedIndexSurviveDeletingFromTheLast) {
  // Written out of order on purpose: the listing is sorted, and the dot of .hidden comes before
  // the letters.
  for (const char* n : {"c", "a", ".hidden", "b"}) kc_test::WriteFileBytes(dir.Child(n), n);
  ASSERT_EQ(dir.Count(), 4);
  EXPECT_EQ(dir.Item(1).Name(), ".hidden");
  EXPECT_FALSE(dir.Item(1).Visible());
  EXPECT_EQ(dir.Item(4).Name(), "c");
  EXPECT_THROW(dir.Item(0), fw::OutOfBoundsException);
  EXPECT_THROW(dir.Item(5), fw::OutOfBoundsException);
  // Each deletion moves the later entries down by one. Going from the last, the indexes still to
  // come stay valid; going up, deleting 1 would make the old 2 the new 1 and skip it.
  for (int64_t i = dir.Count(); i >= 1; --i) EXPECT_TRUE(dir.Item(i).Delete());
  EXPECT_EQ(dir.Count(), 0);
  FolderItem nope = dir.Child("nope");
  EXPECT_EQ(nope.Count(), 0);
  // The count of 0 alone looks like an empty folder; the code tells that the folder is missing.
  EXPECT_EQ(nope.LastErrorCode(), FileError::kFileNotFound);
}

TEST_F(FolderItemTest, LengthTimesLocksAndLinks) {
  FolderItem f = dir.Child("f");
  kc_test::WriteFileBytes(f, "12345");
  EXPECT_EQ(f.Length(), 5);
  // A folder has length 0 whatever it holds, and so does a missing file.
  EXPECT_EQ(dir.Length(), 0);
  EXPECT_EQ(dir.Child("none").Length(), 0);

  ASSERT_TRUE(f.SetModificationTime(1000000000));
  EXPECT_EQ(f.ModificationTime(), 1000000000);

  EXPECT_FALSE(f.Locked());
  ASSERT_TRUE(f.SetLocked(true));
  EXPECT_TRUE(f.Locked());
  struct stat st;
  ASSERT_EQ(::stat(f.NativePath().c_str(), &st), 0);
  // 0222 are the write bits of owner, group and others; a locked file has none of them.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_TRUE(f.SetLocked(false));
  EXPECT_FALSE(f.Locked());

  FolderItem link = dir.Child("link");
  // The link points to the test's own folder, so a Delete that followed it would take dir and f
  // along, which the last two checks would notice.
  ASSERT_EQ(::symlink(dir.NativePath().c_str(), link.NativePath().c_str()), 0);
  EXPECT_TRUE(link.IsAlias());
  EXPECT_TRUE(link.IsFolder());
  EXPECT_TRUE(link.Delete());  // the link goes, not what it points to
  EXPECT_TRUE(dir.Exists());
  EXPECT_TRUE(f.Exists());
}
