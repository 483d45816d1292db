#pragma once
// The room view's sizing rules as pure functions: the zoom steps of the View menu, the
// fit factor of a picture in an area, and the window's least size while fit to window
// is on. The main window reads its controls and applies what these answer.
#include <cstdint>
#include <optional>

namespace RoomFit {

constexpr float kMinZoom = 0.4f, kMaxZoom = 3.0f, kStep = 0.05f;
// The same limits for the fits, which work in double precision.
constexpr double kMinFit = 0.4, kMaxFit = 3.0;

// One step larger: none at the limit (zoom not below 3.0, or not a number). The result
// is rounded to hundredths and snapped to 2.0 from 1.999999 to 2.01.
std::optional<float> ZoomLarger(float zoom);
// One step smaller: none at the limit (zoom not above 0.4); never below 0.4.
std::optional<float> ZoomSmaller(float zoom);

// min(availW / picW, availH / picH) cut down to hundredths, held within 0.4 .. 3.0.
double FitFactor(double availW, double availH, double picW, double picH);

struct MinSize {
  int64_t width { 150 }, height { 200 };
};
// The room at zoom 1.0 shown at the least fit zoom with a 2-pixel margin, plus the bars'
// height; limited to the screen's area (when it has one) and never below 150 x 200.
// None when the zoom or the room's size is not positive (the minimums stay as they are).
std::optional<MinSize> FitMinimums(int64_t displayW, int64_t displayH, double zoom, int64_t barHeight,
                                   int64_t screenW, int64_t screenH);

}  // namespace RoomFit
