// The grid's bag side: the view built from the category, names and flags read once per
// prop, thumbnails made in timer steps, the failure reports and the canvas events.
#include "windows/bag/PropGrid.h"

#include <algorithm>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/files/BinaryStream.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Mouse.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "windows/bag/BagFailure.h"

namespace {

// Reads one bag category for the grid and passes canvas events on to the state half. A new
// category, a new filter or a reload only marks the view dirty; EnsureView rebuilds it when it is
// next needed. Names and flags are cached by prop index and so are dropped with the category,
// while thumbnails are keyed by id and CRC and outlive it. LoadTick works through mWant in steps
// limited by this budget, which is in microseconds. Read errors go to ReadFailed, errors that
// escape a handler to Fail.
constexpr double kLoadBudgetUS = 25000;
constexpr int64_t kLoadPeriodMs = 15;

// A record must lie inside the data file for its name and flags to be read; a start past
// the end is a damaged entry, not an empty name.
void requireInside(fw::BinaryStream& file, int64_t at, int64_t bytes) {
  // The end may touch the file's end: 44 bytes at 100 fit a file of 144 but not one of 143.
  if (at < 0 || at + bytes > file.Length()) throw fw::IOException("the record lies outside the bag's data file");
}

}  // namespace

PropGrid::PropGrid() {
  SetAcceptFocus(true);
  mLoader.Action = [this](fw::Timer&) { LoadTick(); };
  // A tick that throws stops the timer, or it would fail again each period. LoadTick needs no such
  // wrapper because it catches its own errors.
  mRepeat.Action = [this](fw::Timer&) {
    try {
      RepeatTick();
    } catch (const std::exception& e) {
      StopRepeat();
      Fail(e, "RepeatTick");
    }
  };
}

// Both actions capture this, so the timers are turned off before the members go.
PropGrid::~PropGrid() {
  mLoader.SetRunMode(fw::Timer::Mode::Off);
  mRepeat.SetRunMode(fw::Timer::Mode::Off);
}

// Borrowed from the store and null when the category is unusable. Fetch it again after anything
// that may change the bag.
PropM::PropCatagory* PropGrid::category() const {
  if (!CatIsValid()) return nullptr;
  return PropM::PropCatagories[size_t(mCatIndex)].get();
}

// Asks for an open stream as well as a filled slot, because the readers below dereference the
// stream without a further test.
bool PropGrid::CatIsValid() const {
  return PropM::PropBagStream && !PropM::PropBagStream->IsClosed() && mCatIndex >= 0 &&
         mCatIndex < int64_t(PropM::PropCatagories.size()) && PropM::PropCatagories[size_t(mCatIndex)];
}

// ---------------------------------------------------------------- view

void PropGrid::EnsureView() {
  if (!mViewDirty) return;
  // Cleared before the work: a read failure can call out through BagReadFailed, and a call back
  // into EnsureView then returns instead of rebuilding again.
  mViewDirty = false;
  mView.clear();
  auto* cat = category();
  if (!cat) return;
  // Remembered so that Reload can tell whether props were added or removed since this view was
  // built.
  mLastCount = cat->propCount();
  // Folded, not just lowered: a final sigma or a dotless i meets its capital.
  const std::string filter = fw::String::CaseFold(mFilter);
  // propCount() is the highest index, so 2 gives the view 2, 1, 0 and -1 gives an empty one.
  for (int64_t n = mLastCount; n >= 0; --n) {
    if (filter.empty()) {
      mView.push_back(n);
      continue;
    }
    const std::string name = PropName(n);
    // A prop without a name, or whose name could not be read, shows up only while there is no
    // filter.
    if (!name.empty() && fw::String::CaseFold(name).find(filter) != std::string::npos) mView.push_back(n);
  }
  PruneAfterRebuild();
}

// Drops whatever is tied to the old category's indexes or positions. mThumbs stays, since its keys
// do not depend on the category. SelectionChanged is raised even when nothing was selected.
void PropGrid::SetCategory(int64_t number) {
  mCatIndex = number;
  mSel.clear();
  mPicks.clear();
  mDropPos = -1;
  mNames.clear();
  mFlags.clear();
  mWant.clear();
  mTop = 0;
  mHover = mCursor = mAnchor = -1;
  mViewDirty = true;
  RepaintAll();
  if (SelectionChanged) SelectionChanged();
}

void PropGrid::Reload(bool keepSelection) {
  mNames.clear();
  mFlags.clear();
  mViewDirty = true;
  const bool wasEmpty = mSel.empty();
  bool keep = keepSelection;
  if (keep) {
    // The selection is held by prop index, and after an insertion or removal the same index can
    // mean another prop. A changed count therefore overrides the wish to keep it.
    if (auto* cat = category(); cat && cat->propCount() != mLastCount) keep = false;
  }
  if (!keep) {
    mSel.clear();
    mPicks.clear();
    mAnchor = mCursor = -1;
  }
  RepaintAll();
  // Raised only when a selection was really lost.
  if (!wasEmpty && !keep && SelectionChanged) SelectionChanged();
}

void PropGrid::SetFilterText(const std::string& text) {
  // Setting the same filter again must not throw the scroll position back to the top.
  if (fw::String::Equals(text, mFilter)) return;
  mFilter = text;
  mTop = 0;
  mViewDirty = true;
  RepaintAll();
}

void PropGrid::SetEmptyText(const std::string& text) {
  mEmptyText = text;
  RepaintAll();
}

void PropGrid::SetShowTags(bool on) {
  mShowTags = on;
  RepaintAll();
}

// ---------------------------------------------------------------- names and flags

std::string PropGrid::PropName(int64_t index) {
  if (const auto it = mNames.find(index); it != mNames.end()) return it->second;
  std::string name;
  if (auto* cat = category(); cat && index >= 0 && index < int64_t(cat->catStart.size())) {
    try {
      auto& file = *PropM::PropBagStream;
      // Only the length byte is checked here; the text that follows is left to ReadPString.
      requireInside(file, cat->catStart[size_t(index)], 1);
      file.SetPosition(cat->catStart[size_t(index)]);
      std::string bytes = file.ReadPString();
      // The name field holds at most 31 bytes after its length byte.
      if (bytes.size() > 31) bytes.resize(31);
      name = fw::String::Trim(bytes);
    } catch (const fw::RuntimeException& e) {
      ReadFailed("name", index, e);
      name.clear();
    }
  }
  // An empty name is stored after a failure too, so a damaged record is read and reported once
  // until the cache is cleared, not at each use.
  mNames[index] = name;
  return name;
}

int64_t PropGrid::PropFlag(int64_t index) {
  if (const auto it = mFlags.find(index); it != mFlags.end()) return it->second;
  int64_t flags = 0;
  if (auto* cat = category(); cat && index >= 0 && index < int64_t(cat->catStart.size())) {
    try {
      auto& file = *PropM::PropBagStream;
      // The flags are the two bytes at offset 42, hence 44 bytes in all.
      requireInside(file, cat->catStart[size_t(index)], 44);
      file.SetPosition(cat->catStart[size_t(index)] + 42);
      flags = file.ReadInt16();
    } catch (const fw::RuntimeException& e) {
      ReadFailed("flags", index, e);
      flags = 0;
    }
  }
  mFlags[index] = flags;
  return flags;
}

// ---------------------------------------------------------------- failures

void PropGrid::Fail(const std::exception& error, const std::string& where) {
  // A fault in painting would otherwise add a log line at each repaint.
  if (mFailed) return;
  mFailed = true;
  Globals::DebugLogCat(Globals::UI, "[PROPGRID] " + Name() + " failed in " + where + ": " + BagFailure::Described(error),
                       fw::Color::RGB(0, 255, 0));
}

void PropGrid::ReadFailed(const std::string& what, int64_t index, const std::exception& error) {
  Globals::DebugLogCat(Globals::UI,
                       "[PROPGRID] could not read the " + what + " of prop " + fw::String::Str(index) + " in category " +
                           fw::String::Str(mCatIndex) + ": " + BagFailure::TypeName(error) + " " + error.what(),
                       fw::Color::RGB(255, 128, 0));
  if (mReadFailSaid) return;
  // Set before the callback, so a further failure inside the handler does not raise it a second
  // time.
  mReadFailSaid = true;
  if (BagReadFailed) BagReadFailed();
}

// Catches what derives from std::exception; the caller goes on with the default it set beforehand.
void PropGrid::guard(const char* where, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    Fail(e, where);
  }
}

// ---------------------------------------------------------------- thumbnails

std::string PropGrid::ThumbKey(const PropM::PropCatagory& category, int64_t index) {
  // The colon keeps pairs apart: id 1 with CRC 23 gives 1:23, id 12 with CRC 3 gives 12:3.
  return fw::String::Str(int64_t(category.catID[size_t(index)])) + ":" +
         fw::String::Str(int64_t(category.catCRC[size_t(index)]));
}

std::shared_ptr<fw::Picture> PropGrid::MakeThumb(int64_t index) {
  try {
    auto* cat = category();
    if (!cat || index < 0 || index >= int64_t(cat->catStart.size())) return nullptr;
    const int32_t id = cat->catID[size_t(index)];
    const auto crc = int32_t(cat->catCRC[size_t(index)]);
    std::shared_ptr<MyPicture> picture = BagThumbCache::Load(id, crc);
    if (!picture) {
      // The ghost bit is masked out, so the thumbnail is decoded as for a prop without it.
      const int64_t flags = PropFlag(index) & ~int64_t(PropM::PropFlagGhost);
      picture = BagThumbCache::DecodeFromBag(cat->catStart[size_t(index)], int32_t(cat->catLen[size_t(index)]), flags);
      // A picture without width is not saved, which leaves a later attempt to decode the record
      // again.
      if (picture && picture->Width >= 1) BagThumbCache::Save(id, crc, picture);
    }
    return picture && picture->Width > 0 ? picture->mNativePic : nullptr;
  } catch (const fw::RuntimeException& e) {
    ReadFailed("picture", index, e);
    return nullptr;
  }
}

void PropGrid::LoadTick() {
  try {
    auto* cat = category();
    if (!cat || mWant.empty()) {
      mLoader.SetRunMode(fw::Timer::Mode::Off);
      return;
    }
    const double began = NowUS();
    bool made = false;
    // The clock is checked before each prop, not during one, so a step can overrun. At 10 ms a
    // prop the checks at 0, 10 and 20 ms pass, and the step ends after 30.
    while (!mWant.empty() && NowUS() - began < kLoadBudgetUS) {
      const int64_t k = mWant.front();
      // Taken off before the work, so an entry that fails cannot block the queue.
      mWant.erase(mWant.begin());
      if (k < 0 || k >= int64_t(cat->catStart.size())) continue;
      const std::string key = ThumbKey(*cat, k);
      // A null picture counts as held, so a prop that failed is not tried again until its
      // thumbnail is forgotten.
      if (mThumbs.count(key)) continue;
      mThumbs[key] = MakeThumb(k);
      made = true;
      cat = category();  // a read failure's handler may have changed the bag
      if (!cat) break;
    }
    if (made) RepaintAll();
    if (mWant.empty()) mLoader.SetRunMode(fw::Timer::Mode::Off);
  } catch (const std::exception& e) {
    mLoader.SetRunMode(fw::Timer::Mode::Off);
    Fail(e, "LoadTick");
  }
}

// The key is rebuilt from the category, so this must run while the record still has the id and CRC
// its thumbnail was made under.
void PropGrid::ForgetThumb(int64_t index) {
  auto* cat = category();
  if (!cat || index < 0 || index >= int64_t(cat->catStart.size())) return;
  mThumbs.erase(ThumbKey(*cat, index));
  RepaintAll();
}

void PropGrid::ForgetAllThumbs() {
  mThumbs.clear();
  // The paint after this lists the missing cells afresh.
  mWant.clear();
  RepaintAll();
}

// ---------------------------------------------------------------- timers and clock

void PropGrid::StartRepeatTimer(int64_t periodMs) {
  mRepeat.SetPeriod(periodMs);
  mRepeat.SetRunMode(fw::Timer::Mode::Multiple);
}

void PropGrid::SetRepeatPeriod(int64_t periodMs) {
  // RepeatTick asks for the same period on tick after tick, so an unchanged one is left alone.
  if (mRepeat.Period() != periodMs) mRepeat.SetPeriod(periodMs);
}

bool PropGrid::ButtonDown() const { return fw::Mouse::Down(); }

// A replacement Clock must count in microseconds too, as the budgets and delays compare against it
// directly.
double PropGrid::NowUS() const { return Clock ? Clock() : fw::Microseconds(); }

void PropGrid::SetTip(const std::string& tip) {
  mTip = tip;
  SetHelpTag(tip);
}

// ---------------------------------------------------------------- canvas events

void PropGrid::Event_Paint(fw::Graphics& g, const std::vector<Area>&) {
  Globals::StallMark("bag grid paint in");
  // The guard sits between the two marks, so the closing one is reached even when painting throws.
  guard("Paint", [&] { PaintAll(g); });
  Globals::StallMark("bag grid paint out");
}

bool PropGrid::Event_MouseDown(int64_t x, int64_t y) {
  guard("MouseDown", [&] {
    Mods mods;
    mods.shift = fw::Keyboard::AsyncShiftKey();
    mods.cmd = fw::Keyboard::AsyncControlKey();
    // Control with the left button is our command click, not a contextual one; the right
    // button stays contextual whatever is held.
    mods.contextual = fw::Mouse::IsSecondaryClick() || (fw::Mouse::IsContextualClick() && !mods.cmd);
    HandleMouseDown(x, y, mods);
  });
  return true;
}

void PropGrid::Event_MouseDrag(int64_t x, int64_t y) {
  guard("MouseDrag", [&] { HandleMouseDrag(x, y); });
}

void PropGrid::Event_MouseUp(int64_t, int64_t) {
  guard("MouseUp", [&] { HandleMouseUp(); });
}

void PropGrid::Event_MouseMove(int64_t x, int64_t y) {
  guard("MouseMove", [&] { UpdateHover(x, y); });
}

void PropGrid::Event_MouseExit() {
  guard("MouseExit", [&] { HandleMouseExit(); });
}

bool PropGrid::Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) {
  // A handler that fails still reports the wheel as used, whereas a failed key press below is
  // reported as not consumed.
  bool used = true;
  guard("MouseWheel", [&] { used = HandleWheel(x, y, dx, dy); });
  return used;
}

bool PropGrid::Event_KeyDown(const std::string& key) {
  bool consumed = false;
  guard("KeyDown", [&] {
    Mods mods;
    mods.shift = fw::Keyboard::AsyncShiftKey();
    mods.cmd = fw::Keyboard::AsyncControlKey();
    consumed = HandleKey(key, mods);
  });
  return consumed;
}

void PropGrid::Event_GotFocus() {
  mFocused = true;
  RepaintAll();
}

void PropGrid::Event_LostFocus() {
  mFocused = false;
  RepaintAll();
}
