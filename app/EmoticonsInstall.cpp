/*
 * Connects the emoticon and smiley code to the start-up steps, the room model and the room's text
 * drawing, which reach it only through the services and hooks filled in here.
 */
#include "app/EmoticonsInstall.h"

#include <memory>

#include "app/StartupServices.h"
#include "graphics/MyPicture.h"
#include "props/PropSmileys.h"
#include "room/EmoticonTextHooks.h"
#include "room/model/RoomModelHooks.h"
#include "ui/emoticons/Emoticons.h"
#include "ui/emoticons/SeasonalEmojis.h"

namespace {
struct EmoticonsSide : StartupServices::Emoticons {
  void CacheSmileys(bool force) override { Pref::Cachesmileys(force); }
  // The leading "::" is needed: inside this struct plain Emoticons names the inherited
  // StartupServices::Emoticons, not the emoticon table's namespace.
  void InitEmoticons() override { ::Emoticons::InitEmoticons(); }
  void InitSeasonal() override { SeasonalEmojis::Init(); }
};
}  // namespace

void InstallEmoticons() {
  // The pointer is converted first, so Install receives the service type and not the private
  // struct.
  StartupServices::Install(std::shared_ptr<StartupServices::Emoticons>(std::make_shared<EmoticonsSide>()));
  RoomModelHooks::Current().BuildSmileyFromSet = [](int64_t face, int64_t colour) -> std::shared_ptr<fw::Picture> {
    auto pic = PropM::BuildSmileyFromSet(face, colour);
    // A face and colour without a picture give null, which is passed on to the caller.
    return pic ? pic->RBPicture(true) : nullptr;
  };
  // Bound by reference, as the assignments below must land in the shared hooks and not in a copy.
  auto& text = EmoticonTextHooks::Current();
  text.MeasureChatWithEmoticons = [](MyGraphics& g, const std::string& s, float wrap, float box) {
    return Emoticons::MeasureChatWithEmoticons(&g, s, wrap, box);
  };
  text.DrawChatWithEmoticons = [](MyGraphics& g, const std::string& s, float x, float y, float wrap, float box) {
    Emoticons::DrawChatWithEmoticons(&g, s, x, y, wrap, box);
  };
  text.IsWholeEmoticon = [](const std::string& s) { return Emoticons::IsWholeEmoticon(s); };
  text.HasEmoticons = [](const std::string& s) { return Emoticons::HasEmoticons(s); };
  text.MeasureLineWithEmoticons = [](MyGraphics& g, const std::string& s, float size) {
    return Emoticons::MeasureLineWithEmoticons(&g, s, size);
  };
  text.DrawLineWithEmoticons = [](MyGraphics& g, const std::string& s, float x, float y, float size) {
    Emoticons::DrawLineWithEmoticons(&g, s, x, y, size);
  };
}
