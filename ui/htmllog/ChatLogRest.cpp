// The HTML chat log at rest. A page of chat costs a web process of some 150 MB for as long
// as it lives, though at rest it only shows the same lines. Once the log has been quiet for
// a while, the window keeps a still picture of the page in the viewer's place and the web
// process ends; anything that may need the page brings it back: the page is loaded again
// and refilled from the room buffers (the path of a page that loads late), calls made
// meanwhile wait in order in the viewer, and the picture stays until the page has drawn.
#include <string>

#include "core/Globals.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Mouse.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

constexpr fw::Color kTrace = fw::Color::RGB(0x00, 0xCC, 0xFF);
// The page that came back tells when it has drawn; one that does not within this long is
// shown all the same, so the picture never hides a live page for good.
constexpr double kDrawnAtTheLatestUs = 3e6;
// A page that did not come back is loaded again after this long, for as long as it fails:
// a log that gave up would show no new line for the rest of the run.
constexpr double kWakeAgainUs = 10e6;

}  // namespace

void ChatLogPrototype::SetRestAfter(int64_t milliseconds) {
  mRestAfterMs = milliseconds > 0 ? milliseconds : 0;
  mLastActivity = fw::Microseconds();
  if (!mStill) {
    mStill = std::make_shared<fw::Canvas>();
    mStill->SetBounds(mViewer->Left(), mViewer->Top(), mViewer->Width(), mViewer->Height());
    mStill->SetLocks(true, true, true, true);
    mStill->SetVisible(false);
    // Added after the viewer, so drawn over it.
    AddControl(mStill, "still");
    mStill->OnMouseEnter = [this](fw::Canvas&) { NoteActivity(); };
    mStill->OnMouseMove = [this](fw::Canvas&, int64_t, int64_t) { NoteActivity(); };
    // A click on the picture is not lost: the page that comes back gets it where it was.
    mStill->OnMouseDown = [this](fw::Canvas&, int64_t x, int64_t y) {
      mStillClickX = x;
      mStillClickY = y;
      NoteActivity();
      return false;
    };
    mStill->OnMouseWheel = [this](fw::Canvas&, int64_t, int64_t, int64_t, int64_t) {
      NoteActivity();
      return true;
    };
    // A call for the page that waits (a page script's reader, the Edit menu's command)
    // brings it back.
    mViewer->OnScriptHeld = [this](fw::HTMLViewer&) { NoteActivity(); };
    mRestTimer.Action = [this](fw::Timer&) { restTick(); };
  }
  // Checked once a second: cheap, and quick enough for focus, which raises no event here.
  mRestTimer.SetPeriod(1000);
  mRestTimer.SetRunMode(mRestAfterMs > 0 ? fw::Timer::Mode::Multiple : fw::Timer::Mode::Off);
}

void ChatLogPrototype::NoteActivity() {
  mLastActivity = fw::Microseconds();
  if (mRest == Rest::Resting) wake();
  else if (mRest == Rest::Probing) mRest = Rest::Awake;  // the probe's answer finds it changed
}

void ChatLogPrototype::Event_Activate() {
  fw::Window::Event_Activate();
  mWindowActive = true;
  NoteActivity();
}

void ChatLogPrototype::Event_Deactivate() {
  fw::Window::Event_Deactivate();
  mWindowActive = false;
}

bool ChatLogPrototype::quietNow() {
  if (mWindowActive || DetailsPending()) return false;
  const int64_t x = fw::Mouse::X(), y = fw::Mouse::Y();
  return x < Left() || y < Top() || x >= Left() + Width() || y >= Top() + Height();
}

void ChatLogPrototype::restTick() {
  const double now = fw::Microseconds();
  switch (mRest) {
    case Rest::Resting:
      if (!quietNow()) wake();
      return;
    case Rest::Waking:
      if (mDocEverLoaded && now - mWokenAt > kDrawnAtTheLatestUs) wokenPageDrawn();
      return;
    case Rest::Probing:
      return;
    case Rest::Awake:
      if (!mDocEverLoaded && mWakeFailedAt > 0) {
        if (now - mWakeFailedAt >= kWakeAgainUs && mLoadWatchdog.RunMode() == fw::Timer::Mode::Off) {
          mRest = Rest::Waking;
          mWokenAt = now;
          mWakeFailedAt = 0;
          mLoadRetries = 0;
          Globals::DebugLogCat(Globals::UI, "[HTMLLOG] the page did not come back: loading it again", kTrace);
          if (!loadExamples()) {
            mWakeFailedAt = now;
            wokenPageDrawn();
          }
        }
        return;
      }
      break;
  }
  if (mRestAfterMs <= 0 || now - mLastActivity < double(mRestAfterMs) * 1000) return;
  if (!mDocEverLoaded || !Visible() || IsMinimized() || mLoadWatchdog.RunMode() != fw::Timer::Mode::Off) return;
  if (!quietNow()) {
    ++mRestQuestions;
    mLastActivity = now;
    return;
  }
  // The page decides whether it can be rebuilt as it stands; a reader scrolled up keeps it.
  mRest = Rest::Probing;
  const double asked = now;
  std::weak_ptr<fw::Window> life = weak_from_this();
  mViewer->EvaluateJavaScript("window.restReady&&window.restReady()", [this, life, asked](const std::string& json,
                                                                                            const std::string&) {
    if (life.expired()) return;
    ++mRestQuestions;
    if (mRest != Rest::Probing || mLastActivity > asked) return;
    if (json != "true") {
      mRest = Rest::Awake;
      mLastActivity = fw::Microseconds();  // asked again after another quiet time
      return;
    }
    mViewer->SnapshotVisible([this, life, asked](std::shared_ptr<fw::Picture> still) {
      if (life.expired() || mRest != Rest::Probing) return;
      if (!still || mLastActivity > asked || !quietNow()) {
        mRest = Rest::Awake;
        mLastActivity = fw::Microseconds();
        return;
      }
      goToRest(still);
    });
  });
}

void ChatLogPrototype::goToRest(const std::shared_ptr<fw::Picture>& still) {
  mStill->SetBounds(mViewer->Left(), mViewer->Top(), mViewer->Width(), mViewer->Height());
  mStill->SetBackdrop(still);
  mStill->SetVisible(true);
  mStill->Refresh();
  // From here the page is as one not loaded yet: lines go to the buffers only, and other
  // calls wait in the viewer until the page is back.
  mViewer->HoldScripts();
  mDocEverLoaded = false;
  mPendingScript.clear();
  mSeededRids.clear();
  mRest = Rest::Resting;
  mViewer->TerminateWebProcess();
  Globals::DebugLogCat(Globals::UI, "[HTMLLOG] at rest: the page's web process ended, a still picture stands in", kTrace);
}

void ChatLogPrototype::wake() {
  if (mRest != Rest::Resting) return;
  mRest = Rest::Waking;
  mWokenAt = fw::Microseconds();
  Globals::DebugLogCat(Globals::UI, "[HTMLLOG] waking: the page loads again", kTrace);
  if (!loadExamples()) {
    mWakeFailedAt = mWokenAt;
    wokenPageDrawn();
  }
}

std::string ChatLogPrototype::takeStillClick() {
  if (mStillClickX < 0) return {};
  const std::string x = std::to_string(mStillClickX), y = std::to_string(mStillClickY);
  mStillClickX = mStillClickY = -1;
  return "try{(function(){var e=document.elementFromPoint(" + x + "," + y + ");if(e)e.click();})();}catch(e){}";
}

void ChatLogPrototype::wokenPageDrawn() {
  if (mRest != Rest::Waking) return;
  mRest = Rest::Awake;
  mLastActivity = fw::Microseconds();
  mStill->SetVisible(false);
  mStill->SetBackdrop(nullptr);
  if (mViewer->ScriptsHeld()) mViewer->ReleaseScripts();  // a page that never loaded
}
