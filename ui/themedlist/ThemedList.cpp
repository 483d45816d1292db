// Construction, the properties and the failure log.
#include "ui/themedlist/ThemedList.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

#include "core/Globals.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/base/StringSearch.h"

ThemedList::ThemedList(std::shared_ptr<ThemedListPlatform> platform) : mPlatform(std::move(platform)) {
  // The tick comes through the list's own timer, which dies with the list.
  mTimer = mPlatform->MakeTimer([this] { TimerTick(); });
  mTimer->Stop();
}

ThemedList::~ThemedList() = default;

void ThemedList::SetEmptyText(const std::string& v) {
  if (fw::String::Equals(v, mEmptyText)) return;
  mEmptyText = v;
  RepaintAll();
}

void ThemedList::SetFilterColumn(int64_t v) {
  if (v == mFilterCol) return;
  mFilterCol = v;
  mViewDirty = true;
  RepaintAll();
}

void ThemedList::SetFilterText(const std::string& v) {
  if (fw::String::Equals(v, mFilter)) return;
  mFilter = v;
  mViewDirty = true;
  mTop = 0;
  RepaintAll();
}

void ThemedList::SetFontName(const std::string& v) {
  mFontName = v;
  RepaintAll();
}

void ThemedList::SetFontSize(int64_t v) {
  mFontSize = v;
  RepaintAll();
}

void ThemedList::SetHeaderVisible(bool v) {
  if (v == mHeaderVisible) return;
  mHeaderVisible = v;
  RepaintAll();
}

void ThemedList::SetRowHeight(int64_t v) {
  const int64_t h = std::max<int64_t>(12, v);
  if (h == mRowH) return;
  mRowH = h;
  RepaintAll();
}

template <class F>
bool ThemedList::Guarded(const char* place, F&& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    Fail(e, place);
    return false;
  }
}

namespace {

std::string TypeNameOf(const std::exception& e) {
  if (auto* rt = dynamic_cast<const fw::RuntimeException*>(&e)) return rt->TypeName();
  const char* raw = typeid(e).name();
  int status = 0;
  char* pretty = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && pretty ? pretty : raw;
  std::free(pretty);
  return out;
}

// The framework's failures note the frames where they were made; for any other exception
// the stack where the list caught it is the best description left of where it came from.
std::vector<std::string> CatchFrames() {
  std::vector<std::string> frames;
  void* addrs[32];
  const int n = backtrace(addrs, 32);
  if (char** names = backtrace_symbols(addrs, n)) {
    for (int i = 1; i < n; ++i) frames.emplace_back(names[i]);
    std::free(names);
  }
  return frames;
}

}  // namespace

std::string ThemedList::FailLine(const std::string& name, const std::string& place, const std::string& typeName,
                                 const std::string& message, const std::vector<std::string>& frames) {
  std::string joined = fw::String::Join(frames, " < ");
  joined.resize(fw::String::detail::CharOffset(joined, 1500));  // on a character boundary
  return "[TLIST] " + name + " failed in " + place + ": " + typeName + " " + message + " | " + joined;
}

void ThemedList::Fail(const std::exception& error, const std::string& place) {
  if (mFailed) return;
  mFailed = true;
  std::vector<std::string> frames;
  try {
    const auto* raised = dynamic_cast<const fw::RuntimeException*>(&error);
    const std::string stack = raised ? raised->Stack() : std::string();
    frames = stack.empty() ? CatchFrames() : fw::String::Split(stack, "\n");
  } catch (const std::exception&) {
    frames.clear();
  }
  Globals::DebugLogCat(Globals::UI, FailLine(Name(), place, TypeNameOf(error), error.what(), frames),
                       fw::Color::RGB(0, 255, 0));
}

// ------------------------------------------------------------------ canvas events

void ThemedList::Event_GotFocus() {
  mFocused = true;
  RepaintAll();
  ThemedCanvas::Event_GotFocus();
}

void ThemedList::Event_LostFocus() {
  mFocused = false;
  RepaintAll();
  ThemedCanvas::Event_LostFocus();
}

bool ThemedList::Event_KeyDown(const std::string& key) {
  auto keep = Hold();
  bool handled = false;
  if (!Guarded("KeyDown", [&] { handled = HandleKey(key); })) return false;
  return handled;
}

bool ThemedList::Event_MouseDown(int64_t x, int64_t y) {
  auto keep = Hold();
  Guarded("MouseDown", [&] { HandleMouseDown(x, y); });
  return true;
}

void ThemedList::Event_MouseDrag(int64_t x, int64_t y) {
  auto keep = Hold();
  Guarded("MouseDrag", [&] { HandleMouseDrag(x, y); });
}

void ThemedList::Event_MouseUp(int64_t x, int64_t y) {
  auto keep = Hold();
  Guarded("MouseUp", [&] { HandleMouseUp(x, y); });
}

void ThemedList::Event_MouseMove(int64_t x, int64_t y) {
  auto keep = Hold();
  Guarded("MouseMove", [&] {
    mMouseIn = true;
    UpdateHover(x, y);
  });
}

void ThemedList::Event_MouseExit() {
  auto keep = Hold();
  Guarded("MouseExit", [&] {
    mMouseIn = false;
    const int64_t old = mHoverRow;
    mHoverRow = -1;
    mHoverCol = -1;
    if (old >= 0) InvalidateRowAt(old);
    if (mHeaderHover >= 0 || mBarHover || mArrowOver != 0) {
      mHeaderHover = -1;
      mBarHover = false;
      mArrowOver = 0;
      RepaintAll();
    }
    if (mOverCellSaid) {
      mOverCellSaid = false;
      if (MouseOverCell) MouseOverCell(*this, -1, -1, 0, 0);
    }
  });
}

bool ThemedList::Event_MouseWheel(int64_t x, int64_t y, int64_t, int64_t dy) {
  auto keep = Hold();
  bool handled = false;
  if (!Guarded("MouseWheel", [&] {
        if (dy == 0) return;
        handled = true;
        ScrollTo(mTop + dy * 3 * mRowH);
        if (mMouseIn) UpdateHover(x, y);
      }))
    return true;
  return handled;
}

void ThemedList::Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) {
  auto keep = Hold();
  Globals::StallMark("list " + Name() + " paint in");
  Guarded("Paint", [&] { PaintAll(g, areas); });
  Globals::StallMark("list " + Name() + " paint out");
}

void ThemedList::TimerTick() {
  auto keep = Hold();
  try {
    TimerStep();
  } catch (const std::exception& e) {
    StopTimer();
    Fail(e, "TimerTick");
  }
}
