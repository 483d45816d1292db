#include "app/EmoticonsInstall.h"

#include <memory>

#include "app/StartupServices.h"
#include "graphics/MyPicture.h"
#include "props/PropSmileys.h"
#include "room/model/RoomModelHooks.h"

namespace {
struct EmoticonsSide : StartupServices::Emoticons {
  void CacheSmileys(bool force) override { Pref::Cachesmileys(force); }
};
}  // namespace

void InstallEmoticons() {
  StartupServices::Install(std::shared_ptr<StartupServices::Emoticons>(std::make_shared<EmoticonsSide>()));
  RoomModelHooks::Current().BuildSmileyFromSet = [](int64_t face, int64_t colour) -> std::shared_ptr<fw::Picture> {
    auto pic = PropM::BuildSmileyFromSet(face, colour);
    return pic ? pic->RBPicture(true) : nullptr;
  };
}
