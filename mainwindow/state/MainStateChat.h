#pragma once
// The chat input and the chat bar: sent lines, icon hovers, the whisper pill and the
// chat field's growth with its font size.
#include <cstdint>
#include <string>
#include <vector>

struct MainStateChat {
  std::vector<std::string> chathistory;
  int64_t historyindex { 0 };
  int64_t chatstyle { 0 };
  bool mTranslateHover { false }, mEmojiHover { false }, mGroupPMHover { false };
  std::string mWhisperPillText;
  bool mWhisperPillGroup { false };
  int64_t mBaselineFieldHeight { 0 };
  int64_t mAppliedInputDelta { 0 };
  bool mGeomNudging { false };
  int64_t mMuteMemory { 0 };  // the volume step the last mute put away
  int64_t mFrameL { 0 }, mFrameT { 0 }, mFrameW { 0 }, mFrameH { 0 };
};
