#pragma once
// What the room's bubbles and chat need of the emoticon table above the room: chat text
// measured and drawn with emoticon pictures inline, and the test for a line that is one
// emoticon alone. The emoticon layer installs them at start-up; left empty, bubbles
// measure and draw plain text and no line counts as an emoticon.
#include <functional>
#include <string>
#include <vector>

class MyGraphics;

struct EmoticonTextHooks {
  // (width, height) of the text laid out at the wrap width.
  std::function<std::vector<float>(MyGraphics&, const std::string& text, float wrapWidth, float boxHeight)>
      MeasureChatWithEmoticons;
  std::function<void(MyGraphics&, const std::string& text, float x, float y, float wrapWidth, float boxHeight)>
      DrawChatWithEmoticons;
  std::function<bool(const std::string& text)> IsWholeEmoticon;
  // One line (the status band) with pictures of the given size (0: from the font).
  std::function<bool(const std::string& text)> HasEmoticons;
  std::function<std::vector<float>(MyGraphics&, const std::string& text, float emoticonSize)> MeasureLineWithEmoticons;
  std::function<void(MyGraphics&, const std::string& text, float x, float y, float emoticonSize)> DrawLineWithEmoticons;

  static EmoticonTextHooks& Current() {
    static EmoticonTextHooks hooks;
    return hooks;
  }
};
