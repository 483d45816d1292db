#include "app/Splash.h"

#include "core/Globals.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/base/Exceptions.h"
#include "platform/draw/Picture.h"

namespace Pref {
namespace {
constexpr fw::Color kProgress = fw::Color::RGB(0x00, 0x88, 0x00);
constexpr fw::Color kFailure = fw::Color::RGB(0xAA, 0x00, 0x00);

std::string number(double v) { return std::to_string(int64_t(v)); }
void log(const std::string& text, fw::Color colour) { Globals::DebugLogCat(Globals::BOO, text, colour); }
}  // namespace

std::string SplashText() {
  const auto& app = Globals::App;
  // The year the program was built, the last four characters of the compiler's date.
  const std::string year = std::string(__DATE__).substr(7);
  return Strings::copyright() + " \xC2\xA9 " + year + " " + app.PackageName + ". " + Strings::allrightsreserved() +
         " [Linux " + Globals::BuildArch() + "]";
}

SplashOrigin SplashTextOrigin(double W, double H, double w, double h) { return {W - w, H - (h + 2)}; }

std::shared_ptr<fw::Picture> getSplash(bool graphicsToggle) {
  (void)graphicsToggle;
  const fw::FolderItem resources = Globals::App.ResourceFiles;
  if (resources.IsNil()) return nullptr;
  fw::FolderItem file = resources.Child("startupwinsplash-replacer.png");
  if (file.IsNil()) return nullptr;
  if (!file.Exists()) file = resources.Child("startupwinsplash.png");
  if (file.IsNil() || !file.Exists()) {
    log("[getSplash] neither startupwinsplash-replacer.png nor startupwinsplash.png exist under ResourceFiles=" +
            resources.NativePath(),
        kFailure);
    return nullptr;
  }
  log("[getSplash] found " + file.Name() + " path=" + file.NativePath(), kProgress);
  // A decoded picture of ours is always a fresh drawable surface of its own.
  std::shared_ptr<fw::Picture> picture;
  try {
    picture = fw::Picture::Open(file.NativePath());
  } catch (const fw::RuntimeException&) {
    picture = nullptr;
  }
  if (!picture) {
    // An empty or damaged file: the tab shows a plain background instead.
    log("[getSplash] MyPicture(f) failed: p.mNativePic is nil after load", kFailure);
    return nullptr;
  }
  const double W = double(picture->Width()), H = double(picture->Height());
  log("[getSplash] loaded ok W=" + number(W) + " H=" + number(H), kProgress);

  auto g = picture->Graphics();
  g->SetForeColor(fw::Color::RGB(0xFF, 0xFF, 0xFF));
  g->SetTextFont("Helvetica");
  g->SetTextSize(15);
  g->SetAntiAlias(true);
  const std::string text = SplashText();
  if (!text.empty()) {
    const double w = g->TextWidth(text), h = g->TextHeight();
    const SplashOrigin at = SplashTextOrigin(W, H, w, h);
    log("[getSplash] text='" + text + "' StringSize=" + number(w) + "x" + number(h) + " -> drawn at (" + number(at.x) +
            "," + number(at.y) + ") on an image of " + number(W) + "x" + number(H),
        kProgress);
    // Our surface draws at the baseline; the origin is the line's top left.
    g->DrawString(text, at.x, at.y + g->TextAscent());
  }
  log("[getSplash] MakeCopy ok W=" + number(W) + " H=" + number(H), kProgress);
  return picture;
}

}  // namespace Pref
