#include "app/TranslationSide.h"

#include <memory>

#include "app/AppMenuServices.h"
#include "app/ForwardingAppMenuServices.h"
#include "app/StartupServices.h"
#include "mainwindow/MainAccessor.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorConfig.h"
#include "services/translation/TranslatorDelivery.h"
#include "services/translation/TranslatorEngineOpenAI.h"
#include "services/translation/TranslatorEntry.h"
#include "services/translation/TranslatorFallback.h"
#include "services/translation/TranslatorState.h"
#include "windows/prefs/PrefsServices.h"
#include "windows/small/TranslatorComposer.h"

namespace {

// The main window owns its tabs' rooms; the request keeps only a weak hold on its own.
std::shared_ptr<TheRoom> Owned(TheRoom& room) {
  auto w = MainIfOpen();
  if (!w) return nullptr;
  for (const auto& r : w->roomarray)
    if (r.get() == &room) return r;
  return nullptr;
}

struct TranslatorChat : ForwardingChatHooks {
  using ForwardingChatHooks::ForwardingChatHooks;
  bool TranslatorIsReady() override { return TranslatorModule::IsReady(); }
  std::string ResolveTargetLang() override { return TranslatorModule::ResolveTargetLang(); }
  void Translate(const std::string& text, const std::string& source, const std::string& target,
                 const std::string& purpose, TheRoom& room, bool isPrivate, const std::string& speaker) override {
    TranslatorModule::Translate(text, source, target, purpose, Owned(room), isPrivate, speaker);
  }
  std::string LookupCached(const std::string& text, const std::string& source, const std::string& target) override {
    return TranslatorModule::LookupCached(text, source, target);
  }
};

class TranslatorMenus : public ForwardingAppMenuServices {
public:
  using ForwardingAppMenuServices::ForwardingAppMenuServices;
  void ResetTranslationFailures() override { TranslatorModule::ResetFailureCounter(); }
  // The code as stored: the menu caption upper-cases it for itself.
  std::string TranslationTarget() override { return TranslatorModule::ResolveTargetLang(); }
};

// The room hooks installed before, with the own-key reminder at the end of a connect.
class TranslatorRoomHooks : public SessionHooks::Room {
public:
  explicit TranslatorRoomHooks(std::shared_ptr<SessionHooks::Room> inner) : inner_(std::move(inner)) {}
  void ConnectReset(TheRoom& room) override { inner_->ConnectReset(room); }
  void Connected(TheRoom& room) override {
    inner_->Connected(room);
    TranslatorModule::ShowByoReminderIfNeeded(room);
  }
  void DisconnectReset(TheRoom& room) override { inner_->DisconnectReset(room); }
  void TearDown(TheRoom& room) override { inner_->TearDown(room); }
  void SignedOn(TheRoom& room) override { inner_->SignedOn(room); }

private:
  std::shared_ptr<SessionHooks::Room> inner_;
};

struct TranslatorStartup : StartupServices::Translation {
  void Init() override { TranslatorModule::Init(); }
  void CacheInit() override { TranslatorCache::Init(); }
  void CacheClear() override { TranslatorCache::Clear(); }
};

}  // namespace

void InstallTranslationSide() {
  TranslatorModule::CurrentRoom = []() -> std::shared_ptr<TheRoom> {
    auto w = MainIfOpen();
    return w ? w->currentroom : nullptr;
  };
  ChatHooks::Install(std::make_shared<TranslatorChat>(ChatHooks::Slot()));
  AppMenuServices::Install(std::make_shared<TranslatorMenus>(AppMenuServices::Slot()));
  SessionHooks::Install(std::shared_ptr<SessionHooks::Room>(
      std::make_shared<TranslatorRoomHooks>(SessionHooks::Slot<SessionHooks::Room>())));
  StartupServices::Install(std::shared_ptr<StartupServices::Translation>(std::make_shared<TranslatorStartup>()));
  RoomModelHooks::Current().TranslatorResetFailureCounter = [] { TranslatorModule::ResetFailureCounter(); };

  auto& prefs = PrefsServices::Current();
  prefs.TranslatorCacheEntryCount = [] { return TranslatorCache::EntryCount(); };
  prefs.TranslatorCacheClear = [] { TranslatorCache::Clear(); };
  prefs.OpenAIModelList = [] { return TranslatorModule::OpenAIModelList(); };

  // The composer's line goes to the module as an "outgoing" request, which sends the line
  // itself (translated, or as typed when the translation fails), so done is never called:
  // the composer sends the line only when the module did not take it.
  TranslatorComposer::Translate = [](const std::string& text, const std::string& target, TranslatorComposer::Done) {
    auto room = TranslatorComposer::ShownRoomForTests ? TranslatorComposer::ShownRoomForTests()
                                                      : TranslatorModule::CurrentRoomOrNull();
    if (!room) return false;
    return TranslatorModule::Translate(text, "auto", target, "outgoing", room, false, "") >= 0;
  };
}
