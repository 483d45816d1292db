// The toolbar's button set and its file.
#include "tests/core/PrefTestSupport.h"

namespace {

// Keeps the caption and id pairs it is handed in order, so the tests can check what a load put on
// the bar and where.
struct Toolbar : Pref::ToolbarTarget {
  std::vector<std::pair<std::string, std::string>> items;
  void RemoveAllItems() override { items.clear(); }
  void AppendItem(const std::string& caption, const std::string& id) override { items.emplace_back(caption, id); }
  size_t ItemCount() override { return items.size(); }
};

class PrefToolbar : public PrefTest {
protected:
  fw::FolderItem prefsFile(const std::string& name) {
    fw::FolderItem folder = Globals::PrefsFolderForApp();
    // The folder has to exist before a test can put a file into it.
    folder.CreateFolder();
    return folder.Child(name);
  }
};

TEST_F(PrefToolbar, CatalogueAndDefaultSet) {
  auto list = Pref::ToolbarButtonList();
  ASSERT_EQ(list.size(), 22u);
  EXPECT_EQ(list.back().caption, "Decoration Bag\u2026");
  EXPECT_EQ(Pref::ToolbarIconList("ZOOMIN"), "Larger");
  EXPECT_EQ(Pref::ToolbarIconList("-"), "-");
  // With no file present the load falls back to the default set of 17 items, in which a separator
  // is the caption "-" with an empty id.
  fw::FolderItem(prefsFile("Tool Bar2")).Delete();
  Toolbar t;
  Pref::ToolbarLoad(t);
  ASSERT_EQ(t.items.size(), 17u);
  EXPECT_EQ(t.items[2], (std::pair<std::string, std::string>{"-", ""}));
  EXPECT_EQ(t.items[3], (std::pair<std::string, std::string>{"User List", "userlist"}));
}

TEST_F(PrefToolbar, FileRoundTrip) {
  Pref::MainToolbarIds = [] { return std::optional<Pref::TextList>({"back", "-", "mystery"}); };
  Pref::ToolbarSave();
  // Ids are stored as a length byte and text: 1+4, 1+1 and 1+7 bytes make 15.
  EXPECT_EQ(contents(prefsFile("Tool Bar2")), std::string("\x04" "back\x01-\x07" "mystery", 15));
  Toolbar t;
  Pref::ToolbarLoad(t);
  ASSERT_EQ(t.items.size(), 3u);
  EXPECT_EQ(t.items[0].first, "Go Back");
  // An id the catalogue does not know is kept, with the id itself as its caption.
  EXPECT_EQ(t.items[2].first, "mystery");

  put(prefsFile("Tool Bar2"), "");
  Toolbar empty;
  Pref::ToolbarLoad(empty);
  EXPECT_EQ(empty.items.size(), 17u) << "an empty file brings the default set";
}

}  // namespace
