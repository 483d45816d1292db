#include "app/WindowMenusSide.h"

#include <algorithm>
#include <memory>

#include "app/ForwardingAppMenuServices.h"
#include "host/KeldarController.h"
#include "mainwindow/Main.h"
#include "platform/gui/Application.h"
#include "platform/gui/Window.h"
#include "room/TheRoom.h"
#include "ui/webviews/WebControls.h"

namespace {

class WindowMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;

  // The front window the user sees: windows made hidden are put at the front of the list
  // too, and closing one of those would look like the item did nothing.
  void CloseFrontWindow() override {
    auto* app = fw::Application::Current();
    if (!app) return;
    for (int64_t i = 0; i < app->WindowCount(); ++i) {
      auto w = app->WindowAt(i);
      if (w && !w->IsClosed() && w->Visible()) {
        w->Close();
        return;
      }
    }
  }

  void SaveAvatarToBag() override {
    auto w = MainIfOpen();
    if (!w) return;
    // With nothing worn the save has nothing to do; the person who asked is told so.
    if (TheRoom* room = w->currentroom.get(); room && room->currentUser) {
      const auto& props = room->currentUser->props;
      if (std::none_of(props.begin(), props.end(), [](const auto& p) { return p != nullptr; })) {
        room->logLine("Your avatar wears no props: there is nothing to save to the bag.", 0x0000FF);
        return;
      }
    }
    KeldarController::Of(w->CurrentController()).SAVEAVATAR();
  }

  void ClearWebCache() override { WebControls::ClearWebView2Cache(); }

  bool ToggleFullScreen() override {
    auto w = MainIfOpen();
    if (!w) return false;
    w->SetFullScreen(!w->FullScreen());
    return w->FullScreen();
  }

  void ReloadMedia(TheRoom& room) override { room.ReloadMedia(); }
};

}  // namespace

void InstallWindowMenus() { AppMenuServices::Install(std::make_shared<WindowMenus>(AppMenuServices::Slot())); }
