#include "app/SmallWindowsSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "windows/small/smileys.h"

namespace {

// The menu services installed before, with the small windows' entries answered here.
class SmallWindowMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
};

}  // namespace

void InstallSmallWindows() {
  AppMenuServices::Install(std::make_shared<SmallWindowMenus>(AppMenuServices::Slot()));
  auto& bar = ChatBarServices::Current();
  bar.ShowSmileys = [] { smileys::Instance()->Show(); };
  bar.CloseSmileys = [] {
    if (auto w = smileys::IfOpen()) w->Close();
  };
}
