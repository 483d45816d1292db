#include "app/SmallWindowsSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "ui/emoticons/SeasonalEmojis.h"
#include "windows/small/EmojiPicker.h"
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
  bar.ShowEmojiPicker = [](int64_t x, int64_t y) { EmojiPicker::Instance()->ShowNear(x, y); };
  bar.CloseEmojiPicker = [] {
    if (auto w = EmojiPicker::IfOpen()) w->Close();
  };
  // A new seasonal pack reaches an open picker; none is made for it.
  SeasonalEmojis::RefreshPicker = [] {
    if (auto w = EmojiPicker::IfOpen()) w->RebuildSeasonal();
  };
}
