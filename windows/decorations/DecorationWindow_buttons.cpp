// The picker's buttons: import, none, save, create, close and the show-nick check box.
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/VideoCodec.h"
#include "mainwindow/Main.h"
#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/MessageDialog.h"
#include "props/decorations/DecorationManager.h"
#include "room/TheRoom.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

const char* kImportFailed =
    "Could not import this file. Make sure it is a valid image (PNG, JPG, GIF, WebP) or video (MP4, MOV).";

// The line goes to the log of the room now shown. With no main window or no room it is dropped
// without a sign.
void roomLine(const std::string& text, fw::Color colour) {
  auto main = MainIfOpen();
  if (main && main->currentroom) main->currentroom->logmsg(text, colour);
}

}  // namespace

void DecorationWindow::btnImport_Action() {
  const std::string path = fw::GetOpenFile(DecorationGrid::ImageFileTypes(), "Select decoration image (PNG, WebP, GIF, JPG, MP4, etc)", this);
  if (path.empty()) return;
  fw::FolderItem file(path);
  if (!file.Exists()) return;
  const std::string name = DecorationGrid::ImportName(file.Name());
  // Only videos are measured, and only while the codec is available. Both sides may reach 1920:
  // 1920 x 1920 passes, 1921 x 1080 is refused. If PeekInfo fails, the import is still tried and
  // its id decides.
  if (VideoCodec::IsVideoFile(file) && VideoCodec::IsAvailable()) {
    int64_t w = 0, h = 0;
    if (VideoCodec::PeekInfo(file, w, h) && (w > 1920 || h > 1920)) {
      fw::MessageBox(Strings::decoVideoResTooHigh());
      return;
    }
  }
  int64_t id = 0;
  try {
    id = DecorationManager::ImportFromFile(file, name);
  } catch (const fw::IOException&) {
    // A file that cannot be read is a failed import, not a crash.
    id = 0;
  }
  // An exception and an id of 0 end in the same message, before anything is worn or uploaded.
  if (id == 0) {
    fw::MessageBox(kImportFailed);
    return;
  }
  wear(id);
  DecorationManager::RequestUpload(id);
  // The grid paints from the kept id list, so the list must be fetched again before a new import
  // can have a cell.
  refreshList();
}

void DecorationWindow::btnNone_Action() {
  wear(0);
  repaintGrid();
}

void DecorationWindow::btnSave_Action() {
  if (Pref::currentDecorationID <= 0) return roomLine("No decoration is currently being worn.", fw::Color::RGB(0, 0, 0xFF));
  // A worn decoration that already has its file is not saved a second time; only one without a
  // file gets as far as the save below.
  if (auto deco = DecorationManager::GetByID(Pref::currentDecorationID); deco && deco->hasDiskFile)
    return roomLine("This decoration is already in your bag.", fw::Color::RGB(0, 0, 0xFF));
  if (DecorationManager::SaveCurrentlyWornToDisk()) {
    roomLine("Decoration saved.", fw::Color::RGB(0, 0xCC, 0));
    computeLayout();
    repaintGrid();
  } else {
    roomLine("Could not save decoration (no image data cached yet).", fw::Color::RGB(0xCC, 0, 0));
  }
}

void DecorationWindow::btnCreate_Action() {
  if (ShowEditor) ShowEditor();
}

void DecorationWindow::btnClose_Action() { Close(); }

// paintCell reads the check box for every cell it draws, so a repaint is enough and no state is
// kept here.
void DecorationWindow::chkShowNick_Action() { repaintGrid(); }
