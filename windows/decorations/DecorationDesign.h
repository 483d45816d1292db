#pragma once
// The decoration editor's work apart from its window, on its state: composing a frame
// at 1024 × 256 (twice the 512 × 128 model), fitting the model into a canvas, the effects'
// keyframes and the animation's frames, the background import with its gates, and the
// project file. Everything runs on the event loop, inside the user's action.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/files/FolderItem.h"
#include "windows/decorations/DecorationEditorState.h"

class MyGraphics;
class MyPicture;
class OverlayItem;
namespace fw {
class Picture;
}

namespace DecorationDesign {

inline constexpr int64_t kModelW = 512, kModelH = 128;
inline constexpr int64_t kComposeW = 1024, kComposeH = 256;
inline constexpr int64_t kMaxBgFrames = 48;
inline constexpr int64_t kMaxBgSide = 1024;
inline constexpr int64_t kMaxEffectFrames = 24;
// Files whose picture size the header does not tell are refused above this length.
inline constexpr int64_t kMaxUnpeekedBytes = 12582912;
inline constexpr double kMaxPixels = 40000000.0;
inline constexpr int64_t kMaxVideoSide = 1920;

// ---- composition and geometry (DecorationDesign_compose.cpp)
// The model fitted centred into a canvas of cw × ch (a side below 1 counts as the model's).
void fitRect(int64_t cw, int64_t ch, double& offsetX, double& offsetY, double& scale);
bool canvasToModel(int64_t cw, int64_t ch, int64_t x, int64_t y, double& mx, double& my);
void bgDestRect(const DecorationEditorState& s, const MyPicture* pic, double& x, double& y, double& w, double& h);
fw::Color blendColor(fw::Color from, fw::Color to, double t);
fw::Color rainbowColor(double hue);
int64_t mapBgFrame(const DecorationEditorState& s, int64_t frameIndex, int64_t frameCount);
// framesRow: the selected row of the frame-count popup (-1 for none).
int64_t frameCountVal(const DecorationEditorState& s, int64_t framesRow);
void DrawBackground(const DecorationEditorState& s, MyGraphics& g, int64_t bgFrameIndex);
std::shared_ptr<MyPicture> composeFrame(const DecorationEditorState& s, int64_t frameIndex, int64_t frameCount);
std::shared_ptr<MyPicture> ComposeStatic(const DecorationEditorState& s);
std::shared_ptr<fw::Picture> highQualityFit(const std::shared_ptr<MyPicture>& pic, int64_t w, int64_t h);

// ---- effects and frames (DecorationDesign_effects.cpp)
void applyEffectKeyframes(OverlayItem* layer, int64_t frameCount);
// speedRow: the selected row of the speed popup.
int64_t effectSpeedDelay(int64_t speedRow);
bool hasAnyEffect(const DecorationEditorState& s);
void buildAnimatedFrames(const DecorationEditorState& s, int64_t framesRow, int64_t speedRow,
                         std::vector<std::shared_ptr<MyPicture>>& frames, std::vector<int64_t>& delays);
// The preview's frames at composition size (the layers' keyframes rebuilt first) and its
// timer period.
std::vector<std::shared_ptr<MyPicture>> previewFrames(const DecorationEditorState& s, int64_t framesRow);
int64_t previewPeriod(const DecorationEditorState& s, int64_t speedRow);

// ---- background import (DecorationDesign_import.cpp)
bool peekImageDims(const fw::FolderItem& file, int64_t& width, int64_t& height);
// The frames and delays of a picture, animation or video file within the gates; some
// refusals show their own message first.
// busy(true) and busy(false) frame the video extraction (the wait cursor).
bool extractBaseFrames(const fw::FolderItem& file, std::vector<std::shared_ptr<MyPicture>>& frames,
                       std::vector<int64_t>& delays, const std::function<void(bool)>& busy = {});
bool finalizeFrames(std::vector<std::shared_ptr<MyPicture>>& frames, std::vector<int64_t>& delays);
std::shared_ptr<MyPicture> downscaleToFit(const std::shared_ptr<MyPicture>& pic, int64_t maxSide);
bool loadBakedAsBackground(DecorationEditorState& s, int64_t id);
// Puts imported frames in as the background (mode 3, zoom 1, centred).
void useImportedFrames(DecorationEditorState& s, std::vector<std::shared_ptr<MyPicture>> frames,
                       std::vector<int64_t> delays);
// An animated WebP's frames, at most maxFrames (evenly sampled, the skipped frames' time
// summed into the kept ones) and each reduced to maxSide as it is decoded; false when the
// bytes do not open as an animation.
bool decodeSampledWebP(std::string bytes, int64_t maxFrames, int64_t maxSide,
                       std::vector<std::shared_ptr<MyPicture>>& frames, std::vector<int64_t>& delays);

// ---- the project file (DecorationDesign_project.cpp)
int64_t packColor(fw::Color c);
fw::Color unpackColor(int64_t value, fw::Color fallback);
std::shared_ptr<MyPicture> decodePngB64(const std::string& text);
std::string SerializeProject(const DecorationEditorState& s);
bool DeserializeProject(DecorationEditorState& s, const std::string& text);
// "decorations/<id>.kcdeco" in the data folder (the folder made when missing); nil when
// there is no data folder or the folder cannot be made.
fw::FolderItem projectFileFor(int64_t id);
// Replaces the project file of the id; a failure keeps the old one and is not reported.
void writeProjectFile(const DecorationEditorState& s, int64_t id);
// The project file's text; empty when it is missing or unreadable.
std::string readProjectFile(int64_t id);

}  // namespace DecorationDesign
