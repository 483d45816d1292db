#include "app/DecorationsSide.h"

#include <memory>

#include "app/StartupServices.h"
#include "mainwindow/Main.h"
#include "props/decorations/DecorationManager.h"
#include "room/TheRoom.h"

namespace {

class DecorationsStartup : public StartupServices::Decorations {
public:
  void Init() override { DecorationManager::Init(); }
};

}  // namespace

void InstallDecorations() {
  StartupServices::Install(std::shared_ptr<StartupServices::Decorations>(std::make_shared<DecorationsStartup>()));
  DecorationManager::ShownRoom = []() -> std::shared_ptr<DecorationLink> {
    auto main = MainIfOpen();
    if (!main || !main->currentroom) return nullptr;
    return main->currentroom->mDecoLink;
  };
}
