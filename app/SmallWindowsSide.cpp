/*
 * Routes progress reports, menu entries and chat bar requests to the small windows. The menu
 * services, the prop store's hooks and the chat bar's hooks all report progress through one
 * ProgressDisplay, so they share a single headline, maximum and value, and a close from one of
 * them closes it for the others. Showing a window goes through Instance and closing goes through
 * IfOpen, so that a close request does not make a window first. The menu services wrap those
 * installed before, so this has to run after them.
 */
#include "app/SmallWindowsSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MenuState.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "room/model/RoomModelHooks.h"
#include "ui/ProgressDisplay.h"
#include "ui/emoticons/SeasonalEmojis.h"
#include "windows/small/EmojiPicker.h"
#include "windows/small/PreCacheProgressDialog.h"
#include "windows/small/TranslatorComposer.h"
#include "windows/small/about.h"
#include "windows/small/progresswindow.h"
#include "windows/small/smileys.h"
#include "windows/small/sounds.h"

namespace {

// The one progress window behind every way in.
class WindowProgress : public ProgressDisplay {
public:
  void Message(const std::string& headline, const std::string& detail) override {
    progresswindow::Instance()->SetMsg(headline, detail);
  }
  void Maximum(int64_t maximum) override { progresswindow::Instance()->SetMaximum(maximum); }
  void Value(int64_t value) override { progresswindow::Instance()->SetProgress(value); }
  // Reads 0 while no window is open, so a store step taken then sets the value to 0 + 1 = 1.
  int64_t CurrentValue() const override {
    auto w = progresswindow::IfOpen();
    return w ? w->value : 0;
  }
  void Close() override {
    if (auto w = progresswindow::IfOpen()) w->Close();
  }
};
// Asked for at each call and not kept, so the hooks below reach whichever display is installed at
// that moment.
ProgressDisplay& progress() { return ProgressDisplay::Get(); }

// The menu services installed before, with the small windows' entries answered here.
class SmallWindowMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ShowAbout() override { about::Instance()->Show(); }
  void ShowSoundsWindow() override { sounds::Instance()->Show(); }
  void CloseSoundsWindow() override {
    if (auto w = sounds::IfOpen()) w->Close();
  }
  void ProgressShow(const std::string& headline) override { progress().Message(headline, ""); }
  void ProgressMaximum(int64_t maximum) override { progress().Maximum(maximum); }
  // Counts up from the value the window holds: at 3, a step shows the detail and sets 4. The
  // caller gives no number, and nothing here limits the result to the maximum.
  void ProgressStep(const std::string& detail) override {
    progress().Message("", detail);
    progress().Value(progress().CurrentValue() + 1);
  }
  void ProgressClose() override { progress().Close(); }
};

}  // namespace

void InstallSmallWindows() {
  AppMenuServices::Install(std::make_shared<SmallWindowMenus>(AppMenuServices::Slot()));
  ProgressDisplay::Install(std::make_shared<WindowProgress>());
  auto& store = PropM::StoreHooks();
  store.ProgressMessage = [](const std::string& title, const std::string& detail) { progress().Message(title, detail); };
  store.ProgressMaximum = [](int64_t maximum) { progress().Maximum(maximum); };
  // The same count as the menu services' step, but without a message, so the text last set is left
  // alone.
  store.ProgressStep = [] { progress().Value(progress().CurrentValue() + 1); };
  store.ProgressValue = [](int64_t value) { progress().Value(value); };
  store.ProgressClose = [] { progress().Close(); };

  auto& bar = ChatBarServices::Current();
  // Sets the text and the maximum only; the value comes separately through SetProgress.
  bar.ShowProgress = [](const std::string& message, int64_t maximum) {
    progress().Message(message, "");
    progress().Maximum(maximum);
  };
  bar.SetProgress = [](int64_t value) { progress().Value(value); };
  bar.CloseProgress = [] { progress().Close(); };
  bar.ShowSmileys = [] { smileys::Instance()->Show(); };
  bar.CloseSmileys = [] {
    if (auto w = smileys::IfOpen()) w->Close();
  };
  bar.ShowEmojiPicker = [](int64_t x, int64_t y) { EmojiPicker::Instance()->ShowNear(x, y); };
  bar.CloseEmojiPicker = [] {
    if (auto w = EmojiPicker::IfOpen()) w->Close();
  };
  // The sounds window follows the shown tab's server while its menu item is checked.
  auto relist = [] {
    // Both tests matter: an unticked item skips the work, and IfOpen keeps a change of server from
    // opening the window.
    if (!MenuState::Checked("OptionsSoundsWindow")) return;
    if (auto w = sounds::IfOpen()) w->listsounds();
  };
  MainWindowServices::Current().ListSounds = relist;
  // The model is ignored, since the list is rebuilt as a whole whichever room the news came from.
  RoomModelHooks::Current().ServerMediaKnown = [relist](TheRoomModel&) { relist(); };
  BagThumbCache::ShowPreCacheDialog = [] { PreCacheProgressDialog::ShowForRun(); };
  bar.ShowTranslatorComposer = [](int64_t x, int64_t y) { TranslatorComposer::Instance()->ShowNear(x, y); };
  bar.CloseTranslatorComposer = [] {
    if (auto w = TranslatorComposer::IfOpen()) w->Close();
  };
  // A new seasonal pack reaches an open picker; none is made for it.
  SeasonalEmojis::RefreshPicker = [] {
    if (auto w = EmojiPicker::IfOpen()) w->RebuildSeasonal();
  };
}
