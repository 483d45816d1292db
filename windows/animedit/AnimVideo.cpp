// The animation editor's video source: opening a video, the video step's picture and
// layout, the segment text, the segment preview and the frame extraction.
#include <algorithm>
#include <cmath>

#include "graphics/AnimFrames.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/VideoCodec.h"
#include "graphics/libmf.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "windows/animedit/AnimFramesState.h"

namespace {
std::string oneDecimal(double v) { return fw::String::Format(v, "0.0"); }

// The plain background for the 220 by 220 preview. It is shown as it is when extraction fails and
// lies behind a frame that does not fill the square.
std::shared_ptr<MyPicture> silver() {
  auto pic = MyPicture::New(220, 220, GdiPlus::Format32bppARGB);
  auto g = pic->Graphics();
  g->FillColor(255, fw::Color::RGB(192, 192, 192));
  g->FillRect(0, 0, 220, 220);
  return pic;
}
}  // namespace

// Uses the video step's own zoom and pan sliders. The preview picture, the segment preview and the
// final extraction go through here, so what is shown and what is extracted are cut alike.
std::shared_ptr<MyPicture> AnimFramesState::cropFrame(const std::shared_ptr<MyPicture>& picture) const {
  return AnimFrames::CropFrame(picture, ctl.sldZoom, ctl.sldPanX, ctl.sldPanY);
}

int64_t AnimFramesState::VideoSourceSide() const { return AnimFrames::VideoSourceSide(ctl.sldZoom); }

double AnimFramesState::VideoExtractFps(int64_t lengthMs) const {
  return AnimFrames::VideoExtractFps(lengthMs, videoFps);
}

std::string AnimFramesState::VideoSizeRefusal(int64_t bytes) {
  // The limit is 500 times 1048576 bytes, and a file of exactly that size is accepted. The message
  // shows whole megabytes, so 629145600 bytes reads as 600 MB.
  if (bytes <= 524288000) return {};
  return "Video too large (" + std::to_string(bytes / 1048576) +
         " MB).\nMaximum supported size is 500 MB.\n\nPlease trim or re-encode the video first.";
}

std::string AnimFramesState::VideoLengthRefusal(int64_t durationMs) {
  // The limit is 15 minutes in milliseconds and is itself allowed. A video of 930000 ms is refused
  // and reported as 15.5 min.
  if (durationMs <= 900000) return {};
  return "Video too long (" + oneDecimal(double(durationMs) / 60000.0) +
         " min).\nMaximum supported length is 15 min.\n\nPlease trim the video first.";
}

int64_t AnimFramesState::VideoDurationMs(int64_t bridgeMs, double openSeconds) {
  // Prefers the separately queried duration and falls back to the one from opening the file when
  // the first is below 1: 0 and 12.5 seconds give 12500.
  return bridgeMs >= 1 ? bridgeMs : int64_t(openSeconds * 1000);
}

AnimFramesState::VideoSliders AnimFramesState::VideoSlidersFor(int64_t durationMs) {
  VideoSliders s{};
  // The longest segment is the video's whole seconds, held between 3 and 15, with 10 as the
  // highest default. The start slider counts tenths of a second. A video of 60000 ms gives 15, 10
  // and 500; one of 8400 ms gives 8, 8 and 4; one of 2000 ms gives 3, 3 and 0.
  s.lengthMax = std::max<int64_t>(3, std::min<int64_t>(15, int64_t(double(durationMs) / 1000.0)));
  s.lengthValue = std::min<int64_t>(10, s.lengthMax);
  s.startMax = std::max<int64_t>(0, (durationMs - s.lengthValue * 1000) / 100);
  return s;
}

bool AnimFramesState::LoadVideo(const fw::FolderItem& videoFile) {
  if (windowClosed || refusedWhileTracking()) return false;
  if (!videoFile || !videoFile.Exists()) return false;
  // The size is checked before any state is touched, so a refused file leaves an earlier video as
  // it was. Failures after this point clear videoFilePath instead.
  const std::string tooLarge = VideoSizeRefusal(videoFile.Length());
  if (!tooLarge.empty()) {
    View().ShowMessage(tooLarge);
    return false;
  }
  videoFilePath = videoFile.NativePath();
  savetobag = true;
  editPindex = -1;
  editPropID = -1;
  editPropFlag = 0;
  setCheck(ctl.chkFreeMoveBase, "chkFreeMoveBase", false);
  mBaseOffsetX = mBaseOffsetY = 0;
  isDraggingBase = false;
  int64_t w = 0, h = 0;
  double seconds = 0, fps = 0;
  // The file is opened here just to read its size, length and rate. The handle is closed before
  // the duration checks, so their early returns do not leave it open.
  void* handle = libmf::MFOpen(videoFilePath, w, h, seconds, fps);
  if (!handle) {
    View().ShowMessage("Failed to open video: " + videoFile.Name());
    videoFilePath.clear();
    return false;
  }
  videoWidth = w;
  videoHeight = h;
  videoFps = fps;
  videoDurationMs = VideoDurationMs(libmf::MFGetDuration(handle), seconds);
  libmf::MFClose(handle);
  if (videoDurationMs < 1) {
    View().ShowMessage("Could not determine video duration");
    videoFilePath.clear();
    return false;
  }
  const std::string tooLong = VideoLengthRefusal(videoDurationMs);
  if (!tooLong.empty()) {
    View().ShowMessage(tooLong);
    videoFilePath.clear();
    return false;
  }
  const VideoSliders sliders = VideoSlidersFor(videoDurationMs);
  ctl.sldVideoDurMax = sliders.lengthMax;
  // The maximum goes in before the value, so the value is not set while an older range still
  // applies.
  View().SetControlMaximum("sldVideoDur", sliders.lengthMax);
  setSlider(ctl.sldVideoDur, "sldVideoDur", sliders.lengthValue);
  // The segment length in milliseconds follows the slider; the info text, the preview and the
  // extraction read this field.
  videoWindowMs = ctl.sldVideoDur * 1000;
  View().SetControlText("lblVideoDurVal", std::to_string(ctl.sldVideoDur) + "s");
  setVideoMode(true);
  ctl.sldVideoWindowMax = sliders.startMax;
  View().SetControlMaximum("sldVideoWindow", ctl.sldVideoWindowMax);
  setSlider(ctl.sldVideoWindow, "sldVideoWindow", 0);
  updateVideoInfo();
  updateVideoPreview();
  // Must come after updateVideoInfo, which writes the segment's range to the same status line.
  setInfo("Video: " + oneDecimal(double(videoDurationMs) / 1000.0) + "s total");
  View().RepaintControl("canvasTimeline", false);
  return true;
}

void AnimFramesState::updateVideoPreview() {
  if (videoFilePath.empty() || windowClosed) return;
  const fw::FolderItem file(videoFilePath);
  if (!file.Exists()) return;
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  // Asks for a single frame at the segment's start. The slider counts tenths of a second, so 25
  // means 2500 ms.
  if (!VideoCodec::ExtractFrames(file, frames, delays, 1, 1000, 0, ctl.sldVideoWindow * 100, VideoSourceSide())) {
    // A failed extraction shows the plain square, while a success without a usable frame keeps the
    // picture already on screen.
    displaypic = silver();
    View().RepaintWindowRect(10, 10, 220, 220);
    return;
  }
  if (frames.empty() || !frames.front()) return;
  auto cropped = cropFrame(frames.front());
  int64_t w = cropped->Width, h = cropped->Height;
  // Shrinks to fit 220 by 220 and keeps the proportions, first by width and then by height. A 440
  // by 880 picture becomes 220 by 440 and then 110 by 220. Smaller pictures are not enlarged.
  if (w > 220) {
    h = h * 220 / w;
    w = 220;
  }
  if (h > 220) {
    w = 220 * w / h;
    h = 220;
  }
  auto pic = silver();
  // A very flat picture can come out with a height of 0: 1000 by 2 gives 2 * 220 / 1000 = 0. The
  // lower limit of 1 keeps the resize valid.
  auto fitted = cropped->Resize(std::max<int64_t>(1, w), std::max<int64_t>(1, h), 7, true);
  // Centres the picture on the square: a height of 165 leaves 27 pixels above it.
  pic->Graphics()->DrawPicture(false, fitted, (220 - w) / 2, (220 - h) / 2, 0, 0, 0, 0, 0, 0);
  displaypic = pic;
  View().RepaintWindowRect(10, 10, 220, 220);
}

namespace {
// One row of the two steps' layout; kKeep leaves a coordinate as it is.
struct StepPlace {
  const char* control;
  int64_t left, top, width;
};
// A short name that keeps the tables readable. It may stand for the left, the top or the width.
constexpr int64_t K = AnimFramesView::kKeep;

// The table only moves controls; whether they show is decided by the lists further down. A control
// that both steps use needs a row in each table for every coordinate that differs, or it stays
// where the other step put it.
const StepPlace kVideoPlaces[] = {
    {"lblStep", 10, 382, 175},         {"btnPlayPause", 240, 12, K},  {"lblCurrentFrame", 285, 14, K},
    {"sldVideoWindow", K, K, 320},     {"lblVideoSegVal", 415, K, K}, {"sldVideoDur", K, K, 320},
    {"lblVideoDurVal", 415, K, K},     {"chkFitToDuration", 240, 160, 210}, {"btnExtract", 188, 380, K},
    {"btnPreview", 240, 125, 210},     {"lblInfo", 10, 231, 440},     {"canvasTimeline", K, 250, 440},
    {"btnCancel", 372, 380, K},
    // Under the Duration row, clear of the step label and Extract: the rows take its place.
    {"chkFreeMoveBase", 10, 408, K},
};

const StepPlace kEditPlaces[] = {
    {"lblInfo", 10, 490, 560},          {"canvasTimeline", K, 260, 220},   {"btnPreview", 185, 512, 80},
    {"chkFreeMoveBase", 10, 332, K},
    {"btnCancel", 372, 547, K},         {"btnOK", 477, 547, K},            {"btnExport", 10, 545, 93},
    {"txtPropName", 10, 512, 170},      {"chkShowNametag", 275, 514, 110}, {"chkHead", 395, 514, 60},
    {"chkReverse", 465, 514, 75},       {"chkBounce", 465, 532, 85},       {"lblOpacityBase", 10, 386, K},
    {"sldOpacityBase", 100, 386, K},    {"lblOpacityBaseVal", 223, 386, K}, {"lblTrimStart", K, 410, K},
    {"sldTrimStart", K, 408, 430},      {"lblTrimStartVal", 525, 410, K},  {"lblTrimEnd", K, 438, K},
    {"sldTrimEnd", K, 436, 430},        {"lblTrimEndVal", 525, 438, K},    {"lblSpeed", K, 466, K},
    {"sldSpeed", K, 464, 430},          {"lblSpeedVal", 525, 466, K},      {"lblZoom2", K, 358, K},
    {"sldZoom2", K, 358, K},            {"lblZoom2Val", K, 358, K},        {"btnZoom2Reset", K, 357, K},
    {"lblPanX2", K, 358, K},            {"sldPanX2", K, 358, K},           {"lblPanY2", K, 358, K},
    {"sldPanY2", K, 358, K},
};

// Shown only in the video step.
const char* const kVideoOnly[] = {"lblVideoSeg", "sldVideoWindow", "lblVideoSegVal", "lblVideoDur", "sldVideoDur",
                                  "lblVideoDurVal", "chkFitToDuration", "btnExtract", "lblZoom", "sldZoom",
                                  "btnZoomReset"};
// Shown only in the edit step.
const char* const kEditOnly[] = {"btnOK",         "btnExport",      "txtPropName",      "chkShowNametag",
                                 "chkHead",       "chkReverse",     "chkBounce",        "lblOpacityBase",
                                 "sldOpacityBase", "lblOpacityBaseVal", "lblTrimStart", "sldTrimStart",
                                 "lblTrimStartVal", "lblTrimEnd",    "sldTrimEnd",       "lblTrimEndVal",
                                 "lblSpeed",      "sldSpeed",       "lblSpeedVal",      "lblZoom2",
                                 "sldZoom2",      "lblZoom2Val",    "btnZoom2Reset"};
// The pan controls are kept out of the lists above because the step alone does not decide them:
// these four also need a zoom above 0.
const char* const kVideoPans[] = {"lblPanX", "sldPanX", "lblPanY", "sldPanY"};
const char* const kEditPans[] = {"lblPanX2", "sldPanX2", "lblPanY2", "sldPanY2"};
}  // namespace

// Switches the window between choosing a segment and editing frames: first visibility, then the
// enabled state, and last the size, title and positions. It can be called repeatedly, since each
// call sets both groups of controls.
void AnimFramesState::setVideoMode(bool videoStep) {
  videoMode = videoStep;
  AnimFramesView& v = View();
  for (const char* c : kVideoOnly) v.SetControlVisible(c, videoStep);
  for (const char* c : kEditOnly) v.SetControlVisible(c, !videoStep);
  for (const char* c : kVideoPans) v.SetControlVisible(c, videoStep && ctl.sldZoom > 0);
  for (const char* c : kEditPans) v.SetControlVisible(c, false);
  showOverlayPanel(!videoStep);
  v.SetControlVisible("btnPreview", true);
  v.SetControlEnabled("btnPreview", true);
  v.SetControlEnabled("btnCancel", true);
  if (videoStep) {
    // With the fit option on, extraction takes the whole video from 0, so the start slider has no
    // effect and is disabled along with its labels.
    v.SetControlEnabled("sldVideoWindow", !ctl.chkFitToDuration);
    v.SetLabelLook("lblVideoSeg", !ctl.chkFitToDuration);
    v.SetLabelLook("lblVideoSegVal", !ctl.chkFitToDuration);
    v.SetControlVisible("btnOK", false);
    v.SetControlEnabled("btnOK", false);
    v.SetWindowSize(580, 520);
    v.SetWindowTitle("Step 1: Select Video Segment");
    v.SetControlVisible("lblStep", true);
    v.SetControlText("lblStep", "Step 1 of 2");
    for (const StepPlace& p : kVideoPlaces) v.PlaceControl(p.control, p.left, p.top, p.width);
    return;
  }
  v.SetControlEnabled("btnOK", true);
  v.SetWindowSize(580, 612);
  // The default name is filled in only when the field is empty, so a name already entered survives
  // a change of step.
  if (ctl.txtPropName.empty()) {
    ctl.txtPropName = "Keldarchat Animated Prop";
    v.SetControlText("txtPropName", ctl.txtPropName);
  }
  // A stored video path means the frames come from the video step, so the window reads as step 2
  // of 2. Without one it is a plain editor and the step label is hidden.
  const bool withVideo = !videoFilePath.empty();
  if (withVideo) {
    v.SetWindowTitle("Step 2: Edit Animation");
    v.SetControlVisible("lblStep", true);
    v.SetControlText("lblStep", "Step 2 of 2");
    v.PlaceControl("lblStep", 10, 237, 85);
    v.PlaceControl("btnPlayPause", 98, 235, AnimFramesView::kKeep);
    v.PlaceControl("lblCurrentFrame", 142, 237, AnimFramesView::kKeep);
  } else {
    v.SetWindowTitle("Animated Prop Editor");
    v.SetControlText("lblStep", "");
    v.SetControlVisible("lblStep", false);
    v.PlaceControl("lblStep", AnimFramesView::kKeep, 237, AnimFramesView::kKeep);
    v.PlaceControl("btnPlayPause", 10, 235, AnimFramesView::kKeep);
    v.PlaceControl("lblCurrentFrame", 55, 237, AnimFramesView::kKeep);
  }
  // The step label, the play button and the frame label are not in this table, so the places
  // chosen for them above are kept.
  for (const StepPlace& p : kEditPlaces) v.PlaceControl(p.control, p.left, p.top, p.width);
}

void AnimFramesState::updateVideoInfo() {
  if (ctl.chkFitToDuration) {
    View().SetControlText("lblVideoSegVal", "full");
    View().SetControlText("lblVideoSeg", "Segment:");
    const int64_t target = ctl.sldVideoDur;
    // The factor is the video's length over the chosen length: 60000 ms fitted into 10 s reads as
    // 6.0x.
    setInfo("Fit: full video (" + oneDecimal(double(videoDurationMs) / 1000.0) + "s) \u2192 " +
            std::to_string(target) + "s  (" + oneDecimal(double(videoDurationMs) / (double(target) * 1000.0)) +
            "x faster)");
  } else {
    const int64_t start = ctl.sldVideoWindow * 100;
    // The end is held at the video's end. A start of 2.5 s with a 10 s window in a 12 s video
    // shows 2.5s - 12.0s and a length of 9.5s.
    const int64_t end = std::min(videoDurationMs, start + videoWindowMs);
    View().SetControlText("lblVideoSegVal", oneDecimal(double(start) / 1000.0) + "s");
    View().SetControlText("lblVideoSeg", "Segment:");
    setInfo(oneDecimal(double(start) / 1000.0) + "s - " + oneDecimal(double(end) / 1000.0) + "s  (" +
            oneDecimal(double(end - start) / 1000.0) + "s)");
  }
  View().RepaintControl("canvasTimeline", false);
}

void AnimFramesState::doPreviewSegment() {
  if (windowClosed || refusedWhileTracking()) return;
  // Playback stops before anything else, so a timer tick does not step through frames that are
  // about to be replaced. The returns below leave it stopped.
  View().SetAnimTimer(AnimFramesView::kKeep, false);
  playing = false;
  const int64_t start = ctl.sldVideoWindow * 100, span = videoWindowMs;
  if (videoFilePath.empty()) return;
  const fw::FolderItem file(videoFilePath);
  if (!file.Exists()) return;
  setInfo("Loading preview...");
  // The button is off while the segment loads, and both the failure path and the normal end turn
  // it on again.
  View().SetControlEnabled("btnPreview", false);
  View().RepaintControl("canvasPreview", false);
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  // Takes at most 30 frames across the segment, which is enough for a look and far fewer than the
  // final extraction allows.
  const bool ok = VideoCodec::ExtractFrames(file, frames, delays, 30, span, 0, start, VideoSourceSide());
  if (!ok || frames.empty()) {
    setInfo(ok ? "No frames extracted" : "Preview failed");
    View().SetControlEnabled("btnPreview", true);
    return;
  }
  // The old frames are let go only after the extraction has succeeded, so a failed preview keeps
  // what was loaded.
  allFrames.clear();
  allDelays.clear();
  for (const auto& f : frames) allFrames.push_back(cropFrame(f));
  allDelays = delays;
  ++frameSetGeneration;
  // The trim range and the current frame belong to the old list. They are reset before showFrame,
  // so that it does not work with an index from a longer one.
  trimStart = 0;
  trimEnd = int64_t(allFrames.size()) - 1;
  currentFrame = 0;
  showFrame();
  playing = true;
  View().SetControlText("btnPlayPause", "||");
  // The timer starts with the first frame's delay, but not below 20 ms: a delay of 10 becomes 20.
  // Without delays it is 100.
  const int64_t period = allDelays.empty() ? 100 : std::max<int64_t>(20, allDelays.front());
  View().SetAnimTimer(period, true);
  View().SetControlEnabled("btnPreview", true);
  setInfo("Preview: " + oneDecimal(double(start) / 1000.0) + "s - " + oneDecimal(double(start + span) / 1000.0) +
          "s  (" + std::to_string(allFrames.size()) + " frames)");
}

void AnimFramesState::doExtractFrames() {
  if (windowClosed || refusedWhileTracking()) return;
  View().SetAnimTimer(AnimFramesView::kKeep, false);
  playing = false;
  const bool fit = ctl.chkFitToDuration;
  // Fitting takes the whole video from its beginning; otherwise the slider's start, in tenths of a
  // second, and the chosen window apply.
  const int64_t start = fit ? 0 : ctl.sldVideoWindow * 100;
  const int64_t span = fit ? videoDurationMs : videoWindowMs;
  const fw::FolderItem file = videoFilePath.empty() ? fw::FolderItem() : fw::FolderItem(videoFilePath);
  if (!file || !file.Exists()) {
    View().ShowMessage("Video file not found");
    return;
  }
  const std::string wait =
      "please wait on this screen, this can take from a few seconds up to a couple of minutes depending on the "
      "video length and content...";
  setInfo(fit ? "Compressing " + oneDecimal(double(videoDurationMs) / 1000.0) + "s into " +
                    std::to_string(ctl.sldVideoDur) + "s \u2014 " + wait
              : "Extracting frames \u2014 " + wait);
  // These stay off during the work, so a second extraction or a cancel cannot be started from
  // them. The failure path below turns them on again.
  for (const char* b : {"btnExtract", "btnPreview", "btnCancel"}) View().SetControlEnabled(b, false);
  // The extraction runs on this thread, so the wait text and the disabled buttons must be painted
  // now.
  View().RepaintWindowNow();
  // A plain segment is limited to 180 frames at a rate derived from its length. A fitted one takes
  // its frame count from the target length and leaves the rate at 0.
  int64_t most = 180;
  double fps = 0;
  if (fit) {
    most = AnimFrames::FitFrameCount(ctl.sldVideoDur);
  } else {
    fps = VideoExtractFps(span);
  }
  std::vector<std::shared_ptr<MyPicture>> frames;
  std::vector<int64_t> delays;
  if (!VideoCodec::ExtractFrames(file, frames, delays, most, span, fps, start, VideoSourceSide())) {
    for (const char* b : {"btnExtract", "btnPreview", "btnCancel"}) View().SetControlEnabled(b, true);
    View().ShowMessage("Failed to extract frames from video");
    return;
  }
  if (fit) {
    // The extracted delays are replaced by ones computed for the chosen length and the number of
    // frames actually received, which may differ from the number asked for. The loop stops at the
    // shorter list.
    const std::vector<int64_t> fitted = AnimFrames::FitDelays(int64_t(frames.size()), ctl.sldVideoDur);
    for (size_t i = 0; i < delays.size() && i < fitted.size(); ++i) delays[i] = fitted[i];
  }
  std::vector<std::shared_ptr<MyPicture>> cropped;
  cropped.reserve(frames.size());
  for (const auto& f : frames) cropped.push_back(cropFrame(f));
  // Lets go of the uncropped pictures before loading, so that both sets need not stay in memory
  // together.
  frames.clear();
  // Hands over the cropped frames as the last step, once nothing here can fail any more.
  LoadFrames(cropped, delays, true, 100);
}
