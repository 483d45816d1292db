#include "graphics/libwebp.h"

#include "core/Globals.h"
#include "platform/draw/WebP.h"

namespace libwebp {

bool IsAvailable() {
  bool ok = fw::WebP::Available();
  for (const std::string& line : fw::WebP::TakeLoadNotes())
    Globals::DebugLogCat(Globals::WEB, line, fw::Color::RGB(0, 0xFF, 0));
  return ok;
}

}  // namespace libwebp
