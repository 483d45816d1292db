// The pre-cache dialog in a real X display, following a real run over a temporary bag:
// its count while the run goes, "Done!" with the count reached after Cancel, and its
// hiding eleven polls later; a second showing starts from the running state again.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/ProgressBar.h"
#include "platform/loop/Loop.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "tests/support/TestEnv.h"
#include "ui/ThemedButton.h"
#include "windows/small/PreCacheProgressDialog.h"

namespace {

// Checks the pre-cache dialog against a real thumbnail run. The fixture fills a catalogue in
// memory and installs the hook through which the run opens the dialog. Because PreCacheStart then
// blocks until the dialog hides, the test acts from inside that wait, by a timer or a call queued
// beforehand, and reads the end state once the start returns. BarValue needs no window: it cuts
// 0.999 down to 99 and holds results within 0 to 100.
TEST(PreCacheBar, TheFractionIsClampedAndTruncated) {
  EXPECT_EQ(PreCacheProgressDialog::BarValue(0.999), 99);
  EXPECT_EQ(PreCacheProgressDialog::BarValue(-0.5), 0);
  EXPECT_EQ(PreCacheProgressDialog::BarValue(1.5), 100);
  EXPECT_EQ(PreCacheProgressDialog::BarValue(1.0), 100);
}

class PreCacheDialog : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    saved = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(kc_test::FreshFolder("precache").string());
    BagThumbCache::Reset();
    auto cat = std::make_shared<PropM::PropCatagory>();
    // Five thousand entries keep the run far from its end when the test cancels it at three or a
    // little more.
    for (int32_t i = 1; i <= 5000; ++i) {
      cat->catID.push_back(i);
      cat->catCRC.push_back(1);
      cat->catStart.push_back(0);
      cat->catLen.push_back(100);
    }
    PropM::PropCatagories = {cat};
    BagThumbCache::ShowPreCacheDialog = [] { PreCacheProgressDialog::ShowForRun(); };
  }
  void TearDown() override {
    // The run is cancelled before its dialog closes, and the folder is put back last, after
    // pending events have run.
    BagThumbCache::PreCacheCancel();
    if (auto d = PreCacheProgressDialog::IfOpen()) d->Close();
    BagThumbCache::Reset();
    PropM::PropCatagories.clear();
    fw::DoEvents(1);
    Globals::App.UserSupport = saved;
  }
  fw::FolderItem saved;
};

TEST_F(PreCacheDialog, CancelShowsTheCountReachedThenHides) {
  std::string runningHeader, doneHeader, doneCount, doneCaption;
  int64_t cancelledAt = -1, ticksWhenHidden = -1;
  fw::Timer watch;
  watch.SetPeriod(5);
  watch.Action = [&](fw::Timer&) {
    auto d = PreCacheProgressDialog::IfOpen();
    if (!d) return;
    // The negative start value lets Cancel be pushed only once. The count is read after the push,
    // so it can be compared with the one the finished dialog shows.
    if (cancelledAt < 0 && BagThumbCache::PreCacheDone() >= 3) {
      runningHeader = d->lblHeader->Text();
      d->btnCancel->Push();
      cancelledAt = BagThumbCache::PreCacheDone();
    }
    if (d->mDoneTickCount == 1 && doneHeader.empty()) {
      doneHeader = d->lblHeader->Text();
      doneCount = d->lblProgress->Text();
      doneCaption = d->btnCancel->Caption();
    }
  };
  watch.SetRunMode(fw::Timer::Mode::Multiple);
  BagThumbCache::PreCacheStart();  // shows the dialog modally until it hides
  watch.SetRunMode(fw::Timer::Mode::Off);
  auto d = PreCacheProgressDialog::IfOpen();
  ASSERT_TRUE(d) << "hidden, not closed";
  ticksWhenHidden = d->mDoneTickCount;
  EXPECT_FALSE(d->Visible());
  EXPECT_EQ(runningHeader, "Pre-caching your bag thumbnails...");
  ASSERT_GE(cancelledAt, 3);
  EXPECT_EQ(doneHeader, "Done!");
  EXPECT_EQ(doneCount, std::to_string(cancelledAt) + " / 5000");
  EXPECT_EQ(doneCaption, "Close");
  EXPECT_EQ(d->pbProgress->Value(), 100);
  // The tick count is 1 at the first finished poll and 12 once hidden, so 12 - 1 = 11 polls lie
  // between.
  EXPECT_EQ(ticksWhenHidden, 12) << "the finished state stays eleven polls";

  // The next run shows the same dialog from its running state.
  bool resetSeen = false;
  // Queued before the start because the start blocks; the cancel inside it ends the second run so
  // that the start can return.
  fw::CallLater(0, [&] {
    resetSeen = d->Visible() && d->mDoneTickCount == 0 && d->btnCancel->Caption() == "Cancel";
    BagThumbCache::PreCacheCancel();
  });
  BagThumbCache::PreCacheStart();
  EXPECT_TRUE(resetSeen);
}

}  // namespace
