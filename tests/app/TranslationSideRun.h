#pragma once
// The translator side installed as the program installs it, and taken away again after a
// test so that the next one starts without its hooks, state or cache file.
#include "app/StartupServices.h"
#include "app/TranslationSide.h"
#include "room/model/RoomModelHooks.h"
#include "services/translation/TranslatorCache.h"
#include "services/translation/TranslatorState.h"

namespace kc_test {

inline void InstallFreshTranslationSide() {
  TranslatorModule::ResetStateForTesting();
  InstallTranslationSide();
}

inline void RemoveTranslationSide() {
  TranslatorModule::ResetStateForTesting();
  TranslatorCache::CloseForTesting();
  TranslatorModule::CurrentRoom = nullptr;
  StartupServices::ResetAll();
  RoomModelHooks::Current().TranslatorResetFailureCounter = nullptr;
}

}  // namespace kc_test
