#pragma once
// One piece of tokenized chat: a run of plain text, one tab, or an emoticon with its
// picture (shared with the emoticon table) and the shortcode that named it.
#include <memory>
#include <string>

class MyPicture;

struct EmoticonToken {
  bool isEmoticon = false;
  std::string text;
  std::shared_ptr<MyPicture> image;
  std::string shortcode;
};
