// The animation editor's frame set: its sources, title, summary and trim handlers.
#include <algorithm>
#include <cstring>

#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/String.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "windows/animedit/AnimFramesState.h"

// Fills the editor's frame set from pictures, a prop record or blank frames, and keeps the trim
// range, sliders, title and summary in line with it. A loader replaces allFrames and allDelays,
// raises frameSetGeneration, sets the range to the whole set and only then moves the sliders,
// because their handlers may run at once and read that state. Control values are mirrored in ctl,
// so operations read the mirror, not the window. With no view attached, a shared do-nothing view
// takes the calls.
AnimFramesView& AnimFramesState::View() {
  static AnimFramesView none;
  return view ? *view : none;
}

// The mirror is written before the control, so a change handler that runs inside the call already
// finds the new value.
void AnimFramesState::setSlider(int64_t& mirror, std::string_view control, int64_t value) {
  mirror = value;
  View().SetControlValue(control, value);
}

void AnimFramesState::setCheck(bool& mirror, std::string_view control, bool on) {
  mirror = on;
  View().SetControlChecked(control, on);
}

void AnimFramesState::setInfo(const std::string& text) {
  ctl.lblInfo = text;
  View().SetControlText("lblInfo", text);
}

// Answers true when the caller must stop; the beep has then been given already.
bool AnimFramesState::refusedWhileTracking() {
  if (!trackingRun) return false;
  View().SystemBeep();
  return true;
}

// During a tracking run the window may not close yet, so the wish is noted in closeAfterTracking
// and the close is refused for now.
bool AnimFramesState::MayClose() {
  if (!trackingRun) return true;
  closeAfterTracking = true;
  return false;
}

// The delay list may be shorter than the frame list; an index it does not cover counts as 100 ms.
int64_t AnimFramesState::DelayAt(int64_t i) const {
  return i >= 0 && i < int64_t(allDelays.size()) ? allDelays[size_t(i)] : 100;
}

int64_t AnimFramesState::SumIntArray(const std::vector<int64_t>& values) {
  int64_t sum = 0;
  for (int64_t v : values) sum += v;
  return sum;
}

void AnimFramesState::setTrimSlidersToRange() {
  const int64_t last = int64_t(allFrames.size()) - 1;
  // The start goes to 0 before its range narrows: a slider standing past the new last
  // frame would otherwise be pulled down to it, and its handler would move the position
  // up to that frame.
  setSlider(ctl.sldTrimStart, "sldTrimStart", 0);
  ctl.sldTrimStartMax = last;
  View().SetControlMaximum("sldTrimStart", last);
  ctl.sldTrimEndMax = last;
  View().SetControlMaximum("sldTrimEnd", last);
  setSlider(ctl.sldTrimEnd, "sldTrimEnd", last);
}

// With no frames the range stays empty (0 to -1): a slider cannot stand at -1, and the
// value it clamps to would name a frame that is not there.
void AnimFramesState::TrimStartSliderChanged(int64_t value) {
  ctl.sldTrimStart = value;
  if (allFrames.empty()) return;
  trimStart = value;
  // Moving the start past the end pushes the end along: with a range of 2 to 5, a start of 7 gives
  // 7 to 7. The end slider's handler may run from this call, but it finds start and end equal and
  // pushes nothing back.
  if (trimStart > trimEnd) {
    trimEnd = trimStart;
    setSlider(ctl.sldTrimEnd, "sldTrimEnd", trimEnd);
  }
  if (currentFrame < trimStart) currentFrame = trimStart;
  updateInfo();
  showFrame();
}

void AnimFramesState::TrimEndSliderChanged(int64_t value) {
  ctl.sldTrimEnd = value;
  if (allFrames.empty()) return;
  trimEnd = value;
  // The mirror case: with a range of 4 to 8, an end of 2 pulls the start down to 2, so start never
  // exceeds end.
  if (trimStart > trimEnd) {
    trimStart = trimEnd;
    setSlider(ctl.sldTrimStart, "sldTrimStart", trimStart);
  }
  if (currentFrame > trimEnd) currentFrame = trimEnd;
  updateInfo();
  showFrame();
}

void AnimFramesState::updatePropIDTitle() {
  if (editPindex >= 0) {
    // An edited prop's id takes precedence. With no prop but a video path set, neither branch
    // applies and the title stands as it is.
    View().SetWindowTitle("Animated Prop Editor - " + Strings::propid() + " " + std::to_string(editPropID));
  } else if (videoFilePath.empty()) {
    View().SetWindowTitle("Animated Prop Editor");
  }
}

void AnimFramesState::updateInfo() {
  // Sums the delays in the trim range, then scales by speed: 4 frames of 100 ms at 200% give 400 /
  // 2 / 1000 = 0.2 s. An empty range, 0 to -1, adds nothing. The speed is a divisor, so it must
  // not be 0; the loaders keep it at 10 or more.
  double total = 0;
  for (int64_t i = trimStart; i <= trimEnd; ++i) total += double(DelayAt(i));
  const double seconds = total / (double(ctl.sldSpeed) / 100.0) / 1000.0;
  setInfo("Frames: " + std::to_string(trimEnd - trimStart + 1) + "/" + std::to_string(allFrames.size()) +
          "   Duration: " + fw::String::Format(seconds, "0.0") + "s");
  View().SetControlText("lblTrimStartVal", std::to_string(trimStart));
  View().SetControlText("lblTrimEndVal", std::to_string(trimEnd));
  View().SetControlText("lblSpeedVal", std::to_string(ctl.sldSpeed) + "%");
  View().RepaintControl("canvasTimeline", true);
}

namespace {
// Shrinks to fit 220 by 220 in proportion and never enlarges. Width goes first and height is
// tested on the result: 440 by 880 becomes 220 by 440, then 110 by 220. A picture that already
// fits is returned as the same object, not a copy.
std::shared_ptr<MyPicture> fitTo220(const std::shared_ptr<MyPicture>& pic) {
  int64_t w = pic->Width, h = pic->Height;
  if (w <= 220 && h <= 220) return pic;
  if (w > 220) {
    const double k = 220.0 / double(w);
    h = int64_t(double(h) * k);
    w = 220;
  }
  if (h > 220) {
    const double k = 220.0 / double(h);
    w = int64_t(double(w) * k);
    h = 220;
  }
  // A very thin picture can round down to 0: 1 by 1000 gives a width of 0.22, so each side is held
  // at 1 or more.
  return pic->Resize(std::max<int64_t>(1, w), std::max<int64_t>(1, h), 7, true);
}

// Changes the state alone, not the window's check box, which is why the loaders call setCheck
// before it.
void resetBaseMove(AnimFramesState& s) {
  s.ctl.chkFreeMoveBase = false;
  s.mBaseOffsetX = 0;
  s.mBaseOffsetY = 0;
  s.isDraggingBase = false;
}
}  // namespace

void AnimFramesState::LoadFrames(const std::vector<std::shared_ptr<MyPicture>>& pictures,
                                 const std::vector<int64_t>& delays, bool savetobagFlag, int64_t speed) {
  if (windowClosed || refusedWhileTracking()) return;
  setVideoMode(false);
  savetobag = savetobagFlag;
  allFrames.clear();
  allDelays.clear();
  ++frameSetGeneration;
  editPindex = -1;
  editPropID = -1;
  updatePropIDTitle();
  editPropFlag = 0;
  setCheck(ctl.chkFreeMoveBase, "chkFreeMoveBase", false);
  resetBaseMove(*this);
  for (const auto& p : pictures) {
    if (p) allFrames.push_back(fitTo220(p));
  }
  allDelays = delays;
  trimStart = 0;
  trimEnd = int64_t(allFrames.size()) - 1;
  currentFrame = 0;
  setTrimSlidersToRange();
  // A speed outside 10 to 200 is brought to the nearer limit, so 0 becomes 10.
  setSlider(ctl.sldSpeed, "sldSpeed", std::clamp<int64_t>(speed, 10, 200));
  updateInfo();
  showFrame();
  View().SetAnimTimer(100, true);
}

void AnimFramesState::LoadFromPropBag(int64_t pindex, int64_t propID) {
  if (windowClosed || refusedWhileTracking()) return;
  // Only what the bag's reader accepts: an open bag, a position inside the index, a
  // record that lies wholly inside the data file.
  std::optional<std::string> record;
  if (PropM::BagIsOpen()) record = PropM::ReadBagRecord(pindex);
  if (!record || !LoadFromPropRecord(*record, pindex, propID)) {
    // A record that cannot be loaded ends the editor. windowClosed is set before CloseWindow, so
    // an operation that runs during the close returns at once.
    if (!windowClosed) {
      View().ShowMessage("Failed to decode prop frames");
      windowClosed = true;
      View().CloseWindow();
    }
  }
}

namespace {
// Reads a signed big-endian value: bytes FF FE give -2. The casts to uint8_t stop a negative char
// from spreading its sign into the other byte. There is no bounds check, so the caller must have
// tested the record's size.
int64_t be16(const std::string& r, size_t at) {
  return int16_t(uint16_t(uint8_t(r[at]) << 8 | uint8_t(r[at + 1])));
}
int64_t be32(const std::string& r, size_t at) {
  return int32_t(uint32_t(uint8_t(r[at])) << 24 | uint32_t(uint8_t(r[at + 1])) << 16 |
                 uint32_t(uint8_t(r[at + 2])) << 8 | uint32_t(uint8_t(r[at + 3])));
}
}  // namespace

bool AnimFramesState::LoadFromPropRecord(const std::string& record, int64_t pindex, int64_t propID) {
  if (windowClosed || refusedWhileTracking()) return false;
  savetobag = true;
  editPindex = pindex;
  editPropID = propID;
  setVideoMode(false);
  updatePropIDTitle();
  setCheck(ctl.chkFreeMoveBase, "chkFreeMoveBase", false);
  resetBaseMove(*this);
  // This test must come before the reads below: the fixed fields reach up to offset 4897. The prop
  // ids, title and video mode have changed by now, even when the answer is false.
  if (record.size() < 4900) return false;
  // The first byte is the name's length and is capped at 31, so a larger value cannot run into the
  // fields that follow.
  const size_t nameLen = std::min<size_t>(31, uint8_t(record[0]));
  ctl.txtPropName = Pref::DefineUTF8(std::string_view(record).substr(1, nameLen), fw::TextEncoding::UTF8());
  View().SetControlText("txtPropName", ctl.txtPropName);
  editPropFlag = be16(record, 42);
  // The flag is inverted: when it is set, the box is cleared.
  setCheck(ctl.chkHead, "chkHead", !PropM::GetFlag(editPropFlag, 2));
  setCheck(ctl.chkBounce, "chkBounce", PropM::GetFlag(editPropFlag, 32));
  setCheck(ctl.chkReverse, "chkReverse", false);
  setSlider(ctl.sldOpacityBase, "sldOpacityBase", 100);
  View().SetControlText("lblOpacityBaseVal", "100%");
  setCheck(ctl.chkShowNametag, "chkShowNametag", false);
  // The stored length is taken only when the payload it claims lies inside the record.
  const int64_t length = be32(record, 4884);
  // The length is signed, so a value with its top bit set is negative and fails the first test. A
  // record of 5000 bytes admits lengths from 1 to 100.
  if (length < 1 || length > int64_t(record.size()) - 4900) return false;
  const std::string_view payload = std::string_view(record).substr(4900, size_t(length));
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  if (WebPCodec::IsAnimated(payload)) {
    int64_t loops = 0;
    frames = WebPCodec::DecodeAnimated(payload, delays, loops);
  } else if (auto still = WebPCodec::Decode(payload)) {
    frames.push_back(still);
    delays.push_back(100);
  }
  frames.erase(std::remove(frames.begin(), frames.end(), nullptr), frames.end());
  // Tested before allFrames is replaced, so a payload that yields nothing leaves the earlier
  // frames in place.
  if (frames.empty()) return false;
  allFrames = std::move(frames);
  allDelays = std::move(delays);
  ++frameSetGeneration;
  trimStart = 0;
  trimEnd = int64_t(allFrames.size()) - 1;
  currentFrame = 0;
  setTrimSlidersToRange();
  int64_t speed = 100;
  const bool advanced = PropM::GetFlag(editPropFlag, 2048);
  // The stored speed counts only with flag 2048 set and a value above 0; otherwise the speed is
  // 100.
  if (advanced && be16(record, 4896) > 0) speed = be16(record, 4896);
  setSlider(ctl.sldSpeed, "sldSpeed", std::clamp<int64_t>(speed, 10, 200));
  if (advanced) {
    const int64_t w = be16(record, 4888), h = be16(record, 4890);
    const int64_t x = be16(record, 4892), y = be16(record, 4894);
    if (w > 0 && h > 0) {
      // Turns the stored corner into an offset from the centred place in a 44-pixel box, whose
      // middle is 22. With w = 60 the centred corner is -30 + 22 = -8, so a stored x of 2 gives an
      // offset of 10, and -8 gives 0.
      mBaseOffsetX = x - ((-w) / 2 + 22);
      mBaseOffsetY = y - ((-h) / 2 + 22);
    }
  }
  updateInfo();
  showFrame();
  View().SetAnimTimer(100, true);
  return true;
}

void AnimFramesState::StartBlankCanvas(int64_t count) {
  if (windowClosed || refusedWhileTracking()) return;
  savetobag = false;
  editPindex = -1;
  editPropID = -1;
  editPropFlag = 0;
  setVideoMode(false);
  updatePropIDTitle();
  ctl.txtPropName = "Keldarchat Animated Prop";
  View().SetControlText("txtPropName", ctl.txtPropName);
  setCheck(ctl.chkHead, "chkHead", true);
  setCheck(ctl.chkBounce, "chkBounce", false);
  setCheck(ctl.chkReverse, "chkReverse", false);
  setSlider(ctl.sldOpacityBase, "sldOpacityBase", 100);
  View().SetControlText("lblOpacityBaseVal", "100%");
  setCheck(ctl.chkShowNametag, "chkShowNametag", false);
  allFrames.clear();
  allDelays.clear();
  ++frameSetGeneration;
  // A count of 0 or less still makes one frame, and 500 makes 60, so there is a frame to paint on.
  const int64_t n = std::clamp<int64_t>(count, 1, 60);
  for (int64_t i = 0; i < n; ++i) {
    allFrames.push_back(MyPicture::New(220, 220, GdiPlus::Format32bppARGB));
    allDelays.push_back(100);
  }
  trimStart = 0;
  trimEnd = n - 1;
  currentFrame = 0;
  setTrimSlidersToRange();
  setSlider(ctl.sldSpeed, "sldSpeed", 100);
  updateInfo();
  PaintEnter();
  // The window may have closed by the time PaintEnter returns. The period is set to 100 ms but the
  // timer stays stopped.
  if (!windowClosed) View().SetAnimTimer(100, false);
}
