/*
 * Routes bag requests from the menus, the toolbar, the room view, the prop store and the uploads
 * to BagPanel, or straight to PropM where no panel is involved. BagMenus wraps the menu services
 * already installed and overrides the bag's own entries. In an import, a Choose method returns a
 * path or nothing, and the matching Import method takes that path and reports a file error in a
 * message box. The remaining slots are lambdas that capture nothing, so they hold no window alive
 * and look up their target at each call.
 */
#include "app/BagPanelSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/base/Exceptions.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageDialog.h"
#include "props/BagThumbCache.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "props/WebPropService.h"
#include "room/model/PropDragRecord.h"
#include "windows/bag/BagPanel.h"
#include "windows/bag/BagWindow.h"
#include "windows/propwindow/PropWindow.h"

namespace {

class BagMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void TogglePropBag() override { BagPanel::Toggle(); }
  void SwitchClassicPropBag() override { BagPanel::SwitchClassic(); }
  void PasteImageAsProps() override { BagPanel::PasteImage(); }
  std::optional<std::string> ChooseOldPropFile() override {
    fw::FileDialog d(fw::FileDialog::Kind::Open);
    d.Title = Strings::selectakeldarprp();
    d.Filter = {{"Keldar/prp", {"prp"}}};
    const std::string path = d.ShowModal();
    // An empty path means that no file was chosen; it becomes nullopt, so the caller needs one
    // test and never gets an empty path.
    if (path.empty()) return std::nullopt;
    return path;
  }
  std::optional<std::string> ChoosePropBundleFolder() override {
    fw::FileDialog d(fw::FileDialog::Kind::SelectFolder);
    d.Title = Strings::importkchatpropfile();
    d.Prompt = Strings::selectapropbundle();
    // The start folder is set only when there is a user data folder; otherwise the dialog keeps
    // its own default.
    if (!Globals::App.UserSupport.IsNil()) d.InitialFolder = Globals::App.UserSupport.NativePath();
    const std::string path = d.ShowModal();
    if (path.empty()) return std::nullopt;
    return path;
  }
  void ImportOldProps(const std::string& path) override {
    // Declared outside the try so that the catch covers the opening alone. An IOException thrown
    // later by the import itself is not reported as an unreadable file.
    std::shared_ptr<fw::BinaryStream> stream;
    try {
      stream = fw::BinaryStream::Open(fw::FolderItem(path), false);
    } catch (const fw::IOException& e) {
      // The older client holds its file open while it runs.
      fw::MessageBox(Strings::error() + ": (" + std::to_string(e.ErrorNumber()) + ") " + e.Message() +
                     "\nFile is not readable!\n\nIf 'The Keldar' client is open you must close it before importing its "
                     "prop bag!");
      return;
    }
    // Reached only with an open stream, so a file that can't be opened leaves the bag window as it
    // was.
    StartupServices::Get<StartupServices::PropBag>().ShowBag();
    BagPanel::ImportOldProps(*stream);
  }
  void ImportPropBundle(const std::string& path) override {
    // Here the whole import is inside the try: an IOException at any point of it ends in the
    // message box, while other exception types pass on to the caller.
    try {
      BagPanel::ImportKChatBag(fw::FolderItem(path));
    } catch (const fw::IOException& e) {
      fw::MessageBox(e.Message());
    }
  }
};

}  // namespace

void InstallBagPanelSide() {
  BagPanel::WindowMakers().NewDefault = []() -> std::shared_ptr<fw::Window> { return std::make_shared<BagWindow>(); };
  BagPanel::WindowMakers().ClassicInstance = []() -> std::shared_ptr<fw::Window> { return PropWindow::Instance(); };
  AppMenuServices::Install(std::make_shared<BagMenus>(AppMenuServices::Slot()));
  PropM::StoreHooks().RefreshBag = [](bool drop) { BagPanel::RefreshBag(drop); };
  BagThumbCache::ThumbsRebuilt = [] { BagPanel::ThumbsRebuilt(); };
  auto& bar = UploadBar();
  bar.UploadStart = [] { BagPanel::UploadStart(); };
  bar.UploadValue = [](int64_t value, bool show) { BagPanel::UploadValue(value, show); };
  bar.UploadDoneSoon = [] { BagPanel::UploadDoneSoon(); };
  bar.UploadHide = [] { BagPanel::UploadHide(); };
  // The bag counts as open when either kind of window exists, the new one or the classic one.
  Pref::PropBagOpen = [] { return BagPanel::NewWindow() != nullptr || BagPanel::ClassicWindow() != nullptr; };
  Pref::SetBagBackColor = [](fw::Color colour) { BagPanel::SetBackColor(colour); };
  MainWindowServices::Current().ToolbarTogglePropBag = [] { BagPanel::ToolbarToggle(); };
  ChatBarServices::Current().LocateProps = [](const std::vector<std::shared_ptr<PropInfo>>& props) {
    BagPanel::LocateProps(props);
  };

  auto& room = RoomViewHooks::Current();
  room.BagEntry = [](int64_t index) -> std::pair<int32_t, uint32_t> {
    // An index outside the bag gives {0, 0}. With three entries, 2 is the last valid index, and
    // both 3 and -1 give the zero pair. Only PBid's size is tested, so PBcrc must stay as long as
    // PBid.
    if (index < 0 || index >= int64_t(PropM::PBid.size())) return {0, 0};
    return {PropM::PBid[size_t(index)], PropM::PBcrc[size_t(index)]};
  };
  room.WearDragged = [](UserInfo& own, const PropDragRecord& drag) { return BagPanel::WearDragged(&own, drag); };
  room.PropBagSaveFav = [](int32_t id, uint32_t crc, bool flush) { return PropM::PropBagSaveFav(id, crc, flush); };
  room.updatepropwindow = [] { PropM::updatepropwindow(); };
  room.makepasteprops = [](const std::shared_ptr<fw::Picture>& picture) {
    // This return stands before KeldarClutOpen, so a missing picture or a busy prop editor leaves
    // the open and close calls paired.
    if (!picture || PropM::PropEditorInUse()) return;
    PropM::KeldarClutOpen();
    PropM::makepasteprops(std::make_shared<MyPicture>(picture, GdiPlus::Format32bppARGB), true, 0);
    PropM::KeldarClutClose();
  };
  room.CreateAvatarFromFile = [](const std::string& path) {
    PropM::CreateAvatarFromFile(true, fw::FolderItem(path), false, false);
  };
}
