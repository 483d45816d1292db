// OK of the animated import dialog: one frame as a lossless WebP prop, every frame as
// still props in the chosen format (Classic), or all frames as one animated WebP prop kept
// within the bag's limit by dropping frames evenly.
#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/avatar/animavatarimport.h"
#include "windows/avatar/avatarimport.h"

namespace {
void log(const std::string& text) { Globals::DebugLogCat(Globals::WEB, text, fw::Color::RGB(0, 136, 0)); }
}  // namespace

int64_t animavatarimport::webpFlags() const {
  return PropM::PropFormatWebP | (mHeadFlag ? PropM::PropFlagHead : 0) | (mGhostFlag ? PropM::PropFlagGhost : 0);
}

bool animavatarimport::stillProp() {
  auto r = allFrames[0]->Resize(std::max<int64_t>(previewW, 1), std::max<int64_t>(previewH, 1), 7, true);
  const std::string data = PropM::EncodeWebP ? PropM::EncodeWebP(*r, 100, true) : std::string();
  if (data.empty() || !PropM::makepasteLARGEprops(r, webpFlags(), savetobag, data, 100, 0, 0, "").filed) return false;
  log("[import] static WebP " + std::to_string(previewW) + "x" + std::to_string(previewH) + " \u2192 " +
      std::to_string(data.size()) + "B");
  return true;
}

bool animavatarimport::animatedProp() {
  return PropM::SaveAnimatedProp(allFrames, allDelays, std::max<int64_t>(previewW, 1), std::max<int64_t>(previewH, 1),
                                 webpFlags(), savetobag)
      .filed;
}

void animavatarimport::btnOK_Action() {
  mTimer.SetRunMode(fw::Timer::Mode::Off);
  if (allFrames.size() == 1) {
    if (!stillProp()) {
      fw::MessageBox(Strings::animImportNotSaved());
      return;
    }
  } else if (popMode()->SelectedRowIndex() != 0) {
    const int64_t extra = avatarimport::ExtraFlags(int64_t(allFrames.size()), Pref::importavatarsize, Pref::propformat);
    for (auto it = allFrames.rbegin(); it != allFrames.rend(); ++it)
      if (*it) PropM::makepasteprops(*it, savetobag, extra);
  } else if (!allFrames.empty() && !animatedProp()) {
    // Nothing the bag would take: say so, and leave the frames, still playing, for another size.
    fw::MessageBox(Strings::animImportNotSaved());
    mTimer.SetRunMode(fw::Timer::Mode::Multiple);
    return;
  }
  Close();
}
