#pragma once
// The canvas-drawn grid of prop thumbnails over one bag category: the newest prop first, a
// name filter, 44, 66 or 88 pixel cells, a selection with ordered picks, its own scroll bar
// and a drop mark (PropGridState). It reads the bag only through the store, setting the
// data file's position before each read, and writes nothing but the thumbnail cache.
//
// Thumbnails are never made while painting: a paint draws what is held and lists the
// cells still missing; a 15 ms timer makes them, at most about 25 ms a step, from the
// disk cache or else by decoding the record (and saving the result to the cache).
//
// Edges:
// - Every handler and timer step hands an error that escapes it to Fail, which logs only
//   the first one of the grid's life; a prop that cannot be read is logged each time and
//   BagReadFailed is raised once.
// - Both timers stop with the grid; nothing fires after it is destroyed.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/Color.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "windows/bag/PropGridState.h"

namespace PropM {
class PropCatagory;
}

class PropGrid : public fw::Canvas, public PropGridState {
public:
  PropGrid();
  ~PropGrid() override;
  const char* KindName() const override { return "PropGrid"; }

  // --- the hosts' settings
  void SetCategory(int64_t number);
  int64_t CategoryIndex() const { return mCatIndex; }
  void Reload(bool keepSelection);
  const std::string& FilterText() const { return mFilter; }
  void SetFilterText(const std::string& text);
  const std::string& EmptyText() const { return mEmptyText; }
  void SetEmptyText(const std::string& text);
  bool ShowTags() const { return mShowTags; }
  void SetShowTags(bool on);

  // --- bag reads, cached per category index until a reload or category change
  virtual std::string PropName(int64_t index);
  virtual int64_t PropFlag(int64_t index);
  bool CatIsValid() const;

  // --- thumbnails
  static std::string ThumbKey(const PropM::PropCatagory& category, int64_t index);
  std::shared_ptr<fw::Picture> MakeThumb(int64_t index);
  void LoadTick();
  virtual void ForgetThumb(int64_t index);
  virtual void ForgetAllThumbs();
  int64_t HeldThumbs() const { return int64_t(mThumbs.size()); }
  const std::vector<int64_t>& Wanted() const { return mWant; }
  bool LoaderOn() const { return mLoader.Enabled(); }

  // --- painting
  void PaintAll(fw::Graphics& g);
  void PaintTags(fw::Graphics& g, int64_t index, int64_t x, int64_t y);
  static fw::Color Blend(fw::Color a, fw::Color b, double t);

  // --- failures
  void Fail(const std::exception& error, const std::string& where);
  void ReadFailed(const std::string& what, int64_t index, const std::exception& error);

  std::function<void()> BagReadFailed;
  std::function<void(fw::Graphics&, int64_t index, int64_t x, int64_t y, int64_t cell)> PaintOverlay;
  // The microsecond clock the grid reads (double clicks, load-step budget, drop scroll).
  std::function<double()> Clock;

  // --- canvas events
  void Event_Paint(fw::Graphics& g, const std::vector<Area>& areas) override;
  bool Event_MouseDown(int64_t x, int64_t y) override;
  void Event_MouseDrag(int64_t x, int64_t y) override;
  void Event_MouseUp(int64_t x, int64_t y) override;
  void Event_MouseMove(int64_t x, int64_t y) override;
  void Event_MouseExit() override;
  bool Event_MouseWheel(int64_t x, int64_t y, int64_t dx, int64_t dy) override;
  void Event_DoubleClick(int64_t x, int64_t y) override { (void)x, (void)y; }
  bool Event_KeyDown(const std::string& key) override;
  void Event_GotFocus() override;
  void Event_LostFocus() override;

  // --- PropGridState's needs
  int64_t GridWidth() const override { return Width(); }
  int64_t GridHeight() const override { return Height(); }
  void EnsureView() override;
  void RepaintAll() override { Invalidate(false); }
  void RepaintRect(int64_t x, int64_t y, int64_t w, int64_t h) override { Invalidate(x, y, w, h, false); }
  void StartRepeatTimer(int64_t periodMs) override;
  void StopRepeatTimer() override { mRepeat.SetRunMode(fw::Timer::Mode::Off); }
  bool RepeatTimerOn() const override { return mRepeat.Enabled(); }
  void SetRepeatPeriod(int64_t periodMs) override;
  bool ButtonDown() const override;
  double NowUS() const override;
  void TakeFocus() override { SetFocus(); }
  std::string TipFor(int64_t index) override { return PropName(index); }
  void SetTip(const std::string& tip) override;

  int64_t mCatIndex = -1;
  int64_t mLastCount = -2;
  std::string mFilter, mEmptyText;
  bool mShowTags = false, mFailed = false, mReadFailSaid = false;
  std::unordered_map<int64_t, std::string> mNames;
  std::unordered_map<int64_t, int64_t> mFlags;
  std::unordered_map<std::string, std::shared_ptr<fw::Picture>> mThumbs;
  std::vector<int64_t> mWant;
  double mScale = 1.0;
  fw::Color mThumbBg {};
  int64_t mThumbCell = 0;

private:
  PropM::PropCatagory* category() const;
  void guard(const char* where, const std::function<void()>& body);

  fw::Timer mLoader, mRepeat;
};
