#pragma once
// The splash picture that a tab without a room shows as its background: the resource
// folder's "startupwinsplash-replacer.png", else "startupwinsplash.png", read afresh on
// every call, with a one-line notice in its bottom-right corner.
#include <memory>
#include <string>

namespace fw {
class Picture;
}

namespace Pref {

// None when neither file is there. The argument has no effect (callers pass their tab's
// graphics toggle). Failures to read or draw reach the caller.
std::shared_ptr<fw::Picture> getSplash(bool graphicsToggle);
// The notice: the program and its version, then " [Linux x64]".
std::string SplashText();
// Where the text of width w and height h goes on a W x H picture: its top left, so that
// the line ends at the right edge and its bottom is 2 pixels above the bottom edge.
struct SplashOrigin {
  double x, y;
};
SplashOrigin SplashTextOrigin(double W, double H, double w, double h);

}  // namespace Pref
