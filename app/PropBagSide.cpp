#include "app/PropBagSide.h"

#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/model/RoomModelHooks.h"
#include "windows/bag/BagPanel.h"

PropBagSide::PropBagSide() {
  PropM::InstallDiskPropBag();
  // Nothing of the user's is changed by stopping here, and going on without the bag would
  // lose every prop that arrives.
  PropM::StoreHooks().FatalMessage = [](const std::string& text, const fw::FolderItem& folderToShow) {
    if (!text.empty()) fw::MessageBox(text);
    if (folderToShow) fw::ShowURL(folderToShow.URLPath());
    std::exit(0);
  };
}

void PropBagSide::RestorePropBagIfPending() { PropM::RestorePropBagIfPending(); }

void PropBagSide::BackupPropBagIfDue() { PropM::BackupPropBagIfDue(); }

void PropBagSide::PropBagInitialize() { PropM::PropBagInitialize(); }

std::optional<int64_t> PropBagSide::IDStreamLength() {
  if (!PropM::PropBagIDStream || PropM::PropBagIDStream->IsClosed()) return std::nullopt;
  return PropM::PropBagIDStream->Length();
}

int64_t PropBagSide::FavPropLength() { return int64_t(PropM::GetFavPropLength()); }

void PropBagSide::PropBagClose() { PropM::PropBagClose(); }

void PropBagSide::PurgeProps() { PropM::purgeprops(); }

void PropBagSide::ShowBag() { BagPanel::ShowBag(); }

void InstallPropBagServices() {
  auto& s = ChatBarServices::Current();
  // The category the bag has selected; its props are read from the bag file at export.
  s.CurrentCategory = [](ChatBarServices::Category& out) {
    const int64_t at = PropM::CurrentCatagoryIndex;
    if (at < 0 || at >= int64_t(PropM::PropCatagories.size()) || !PropM::PropCatagories[size_t(at)]) return false;
    std::shared_ptr<PropM::PropCatagory> category = PropM::PropCatagories[size_t(at)];
    out.name = category->name;
    out.ids = category->catID;
    out.png = [category](int64_t position) { return category->getPropAsPNG(position); };
    return true;
  };
  // The user names a new folder as a file is named for saving.
  s.ChooseNewFolder = [](const std::string& proposedName) {
    const std::string path = fw::GetSaveFile(proposedName);
    return path.empty() ? fw::FolderItem() : fw::FolderItem(path);
  };
  // File > Export > Current Avatar asks where its picture goes.
  RoomModelHooks::Current().SavePngDialog = [](const std::string& proposedName) {
    fw::FileDialog dialog(fw::FileDialog::Kind::Save);
    dialog.Title = Strings::exportas() + " PNG";
    dialog.SuggestedFileName = proposedName;
    dialog.Filter = {{"PNG", {"png"}}};
    return dialog.ShowModal();
  };
}
