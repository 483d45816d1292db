#include "graphics/gdiplus/GdiPlusBinder.h"

namespace {
// This platform has no GDI+: nothing is ever looked up.
class NoGdiPlus final : public GdiPlusBinder {
public:
  bool IsSupported() override { return false; }
  GdiFunction Bind(std::string_view, std::string_view) override { return {}; }
};

// The installed binder. Wrappers destroyed while the program ends (statics of other
// files) still ask it, so the slot forgets the binder before it goes, and the program's
// own answer needs no object.
GdiPlusBinder* gInstalled = nullptr;
struct Slot {
  std::shared_ptr<GdiPlusBinder> binder;
  ~Slot() { gInstalled = nullptr; }
};
Slot& TheSlot() {
  static Slot slot;
  return slot;
}
NoGdiPlus gNone;  // trivially answers; holds no state
}  // namespace

namespace GdiPlusBinding {
GdiPlusBinder& Current() { return gInstalled ? *gInstalled : static_cast<GdiPlusBinder&>(gNone); }
bool IsSupported() { return gInstalled && gInstalled->IsSupported(); }
std::shared_ptr<GdiPlusBinder> Install(std::shared_ptr<GdiPlusBinder> binder) {
  auto before = std::move(TheSlot().binder);
  TheSlot().binder = std::move(binder);
  gInstalled = TheSlot().binder.get();
  return before;
}
}  // namespace GdiPlusBinding
