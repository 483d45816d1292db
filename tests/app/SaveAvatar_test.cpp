// File > Save Avatar to Bag on the real main window, through the menu services the program
// installs, over a bag on disk: the worn props join the current category once each, the
// bag window is redrawn when any of them was new, and nothing is filed while a prop editor
// is open.
#include "tests/mainwindow/MainWindowFixture.h"

#include <algorithm>

#include "app/AppMenuServices.h"
#include "app/WindowMenusSide.h"
#include "props/PropBagStore.h"
#include "props/PropInfo.h"
#include "props/PropM.h"
#include "room/model/UserInfo.h"
#include "tests/app/ProgramBagStore.h"
#include "tests/support/BagFiles.h"

namespace kc_test {
namespace {

namespace bf = bagfiles;

class SaveAvatarTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    AppMenuServices::Install(nullptr);
    InstallWindowMenus();
  }
  void TearDown() override {
    AppMenuServices::Install(nullptr);
    PropM::propEditorOpen = false;
    PropM::StoreHooks().RefreshBag = nullptr;
    MainWindowTest::TearDown();
  }
};

TEST_F(SaveAvatarTest, TheWornPropsJoinTheCategoryOnceEach) {
  const bf::Prop red("red", 404, 0x1111, 220, 20, 20), blue("blue", 505, 0x2222, 20, 20, 220);
  struct Case {
    const char* what;
    std::vector<size_t> listed;  // of red, blue, in the category before
    bool editorOpen;
    std::vector<int32_t> after;
    int refreshes;
  } cases[] = {
      {"none listed", {}, false, {404, 505}, 1},
      {"the first worn listed", {0}, false, {404, 505}, 1},  // the window still shows the second
      {"both listed", {0, 1}, false, {404, 505}, 0},
      {"an editor open", {}, true, {}, 0},
  };
  for (const auto& c : cases) {
    const auto data = FreshFolder("saveavatar");
    const auto bag = data / "PropBag.bundle";
    bf::WriteBag(bag, {red, blue}, {{"Trash.favs", {}}, {"KeldarChat.favs", c.listed}});
    int refreshes = 0;
    kc_app_test::WithBag(data, [&] {
      PropM::StoreHooks().RefreshBag = [&](bool) { ++refreshes; };
      auto me = std::make_shared<UserInfo>();
      me->props = {std::make_shared<PropInfo>(404, 0x1111u, 0, 0, 0x100, nullptr),
                   std::make_shared<PropInfo>(505, 0x2222u, 0, 0, 0x100, nullptr)};
      w->currentroom->currentUser = me;
      PropM::propEditorOpen = c.editorOpen;
      AppMenuServices::Get().SaveAvatarToBag();
      PropM::propEditorOpen = false;
      w->currentroom->currentUser = nullptr;
    });
    auto ids = bf::FavIds(bag / "KeldarChat.favs");
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.after) << c.what;
    EXPECT_EQ(refreshes, c.refreshes) << c.what;
  }
}

}  // namespace
}  // namespace kc_test
