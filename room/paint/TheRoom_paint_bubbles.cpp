// Chat bubbles: creation and placement, the admission pass, dimming, hiding, removal.
#include <algorithm>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "graphics/MyGraphics.h"
#include "room/EmoticonTextHooks.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/paint/Bubbles.h"

namespace {
constexpr const char* kGroupPM = "[Group PM] ";

bool StartsGroupPM(const std::string& s) {
  // Eleven is the length of kGroupPM with its closing space; BUBBLEcreate erases the same number.
  return s.size() >= 11 && fw::String::Equals(std::string_view(s).substr(0, 11), kGroupPM);
}

// A bubble holds no more than this: some two hundred lines at its width, taller than rooms'
// pictures are; laying out a longer text (a script may hand a megabyte) only holds the loop.
constexpr int64_t kBubbleTextBytes = 4 << 10;

// One line of bubble text: no line breaks (at most four lines joined), odd spaces plain,
// invisible break hints gone.
std::string CleanBubbleText(std::string text) {
  // Cutting first keeps the replacements below from running over a huge text.
  if (int64_t(text.size()) > kBubbleTextBytes) text = StringUtils::trunkUnicode(text, kBubbleTextBytes);
  text = StringUtils::ChatBreakToSpace(text);
  // Pairs go before single returns, or one Windows line break would count as two lines.
  text = fw::String::ReplaceAllB(text, "\r\n", "\n");
  text = fw::String::ReplaceAllB(text, "\r", "\n");
  auto lines = fw::String::Split(text, "\n");
  if (lines.size() > 4) lines.resize(4);
  text = fw::String::Join(lines, " ");
  for (const char* space : { "\u00A0", "\u2002", "\u2003", "\u2009", "\u202F" })
    text = fw::String::ReplaceAllB(text, space, " ");
  for (const char* gone : { "\u00AD", "\u200B" }) text = fw::String::ReplaceAllB(text, gone, "");
  return text;
}
}  // namespace

void TheRoom::BUBBLEcreate(bool isPrivate, const std::string& text, const std::shared_ptr<UserInfo>& user,
                           int64_t x, int64_t y, int64_t style, int64_t kind) {
  if (mDestroyed) return;
  if (user)
    Globals::DebugLogCat(Globals::USR, std::string(isPrivate ? "whisper" : "chat") + " from " + user->name,
                         fw::Color::RGB(0, 255, 0));
  std::string said = text;
  if (isPrivate && StartsGroupPM(said)) said.erase(0, 11);
  // Hidden bubbles are still spoken. This one never joins the list; it carries the text, kind and
  // owner that SpeakAloud checks, then lets go of the room.
  if (hideBubbles) {
    auto b = std::make_shared<Bubbles>();
    b->parentroom = this;
    b->whisper = isPrivate;
    b->kind = kind;
    b->chatstr = said;
    b->owner = user;
    b->SpeakAloud();
    b->Detach();
    return;
  }
  // Both texts travel along: said is what gets shown, while text keeps the group prefix that
  // LayOutBubble checks for the colour.
  PendingBubble p { isPrivate, said, text, user, x, y, style, kind };
  // The position is read now, so a queued bubble appears where the user stood when the line
  // arrived. With kPlaced the given x and y hold.
  if (user && !(style & Bubbles::kPlaced)) {
    p.x0 = user->x;
    p.y0 = user->y;
  }
  // Outside a read the bubble is laid out at once; during one it waits for Event_MessagesHandled.
  if (!ReceivingMessages()) {
    LayOutBubble(p);
    return;
  }
  mPendingBubbles.push_back(std::move(p));
  // The room's list has the same limit, so the oldest queued line gives way here.
  if (mPendingBubbles.size() > kMaxBubbles) mPendingBubbles.pop_front();
}

void TheRoom::LayOutBubble(const PendingBubble& p) {
  const bool isPrivate = p.isPrivate;
  const std::string& text = p.text;
  const std::shared_ptr<UserInfo>& user = p.user;
  if (!CurrentBG || !g) resetBufferGraphics();
  auto b = std::make_shared<Bubbles>();
  bubble.push_back(b);
  if (bubble.size() > kMaxBubbles) {
    // The oldest leaves with its timer stopped, so none of its ticks outlives its place.
    auto old = bubble.front();
    // Marked before Detach, which clears the parentroom that BUBBLEdrawPrep needs.
    old->BUBBLEdrawPrep();
    old->Detach();
    bubble.erase(bubble.begin());
  }
  b->parentroom = this;
  b->type = p.style;
  b->whisper = isPrivate;
  b->kind = p.kind;
  b->chatstr = CleanBubbleText(p.said);
  b->owner = user;

  const int64_t speed = Pref::speechBubbleSpeed;
  // Ten characters at speed 100 give 1000, raised to the least of 3500 - 17 * 33 = 2939. The
  // length is that of the text as received, before cleaning.
  int64_t period = fw::String::Len(text) * speed;
  const int64_t least = 3500 - 17 * (133 - speed);
  if (period < least) period = least;
  if (period > 17000) period = 17000;
  b->SetPeriod(period);

  const int64_t W = CurrentBG->Width(), H = CurrentBG->Height();
  Bubbles::ApplyBubbleTextSettings(*g, isPrivate);
  const auto& emoticons = EmoticonTextHooks::Current();
  const auto size = emoticons.MeasureChatWithEmoticons ? emoticons.MeasureChatWithEmoticons(*g, b->chatstr, 120.0f, float(H))
                                                       : g->StringSize(b->chatstr, 120.0f, float(H));
  b->GDIwidth = size.size() > 0 ? size[0] : 0;
  b->GDIheight = size.size() > 1 ? size[1] : 0;
  int64_t w = int64_t(double(b->GDIwidth) - 2), h = int64_t(double(b->GDIheight) - 4);
  const bool shout = b->Has(Bubbles::kShout), persistent = b->Has(Bubbles::kPersistent);
  if (!shout) {
    if (w < 6) w = 6;
    h -= 5;
  }

  int64_t x0 = p.x0, y0 = p.y0;
  if (x0 < -22) x0 = -22;
  if (y0 < 0) y0 = 0;
  if (x0 > W + 22) x0 = W + 22;
  if (y0 > H) y0 = H;
  if (b->Has(Bubbles::kThought)) {
    x0 -= 6;
    y0 -= 16;
  }
  // The clamped, shifted speaker position is kept for BUBBLEdrawPrep, which marks the thought
  // trail beside it.
  b->originx = x0;
  b->originy = y0;
  if (shout) {
    b->width = w + 51;
    b->height = h + 45;
    // A persistent bubble starts near the speaker and is held inside the right edge; others stand
    // off to the right and may change sides below.
    b->x = persistent ? b->Xbounds(x0 - 10, w + 22) : x0 + 18;
    b->y = b->Ybounds(y0 - 10, h - 10);
  } else {
    b->width = w + 18;
    b->height = h + 22;
    b->x = persistent ? b->Xbounds(x0, w + 22) : x0 + 35;
    b->y = b->Ybounds(y0, h - 10);
  }

  // Backwards, so an erase does not upset the indexes still to come. Meeting a shown bubble sends
  // the new one to the left, and a new bubble replaces its owner's persistent one. A null user
  // matches ownerless bubbles.
  for (int64_t i = int64_t(bubble.size()) - 1; i >= 0; --i) {
    auto o = bubble[size_t(i)];
    if (o == b) continue;
    if (o->image && !o->Has(Bubbles::kPersistent) &&
        b->x < o->x + o->width && o->x < b->x + b->width && b->y < o->y + o->height - 3 &&
        o->y < b->y + b->height - 3)
      b->left = true;
    if (o->owner == user && o->Has(Bubbles::kPersistent)) {
      if (o->image) paintrect(o->x, o->y, o->width, o->height, false);
      o->Detach();
      bubble.erase(bubble.begin() + i);
    }
  }
  // The edges overrule the choice made in the loop: past the right edge goes left, and too little
  // space on the left goes back to the right.
  if (W < b->x + b->width - 5) {
    b->left = true;
  } else if (b->x - b->width - 65 < 0) {
    b->left = false;
  }
  // Mirrors the bubble around the speaker, as 70 is twice the 35 added above and 36 twice the
  // shout's 18. With speaker 385 and width 100, x 420 becomes 250 and the right edge lies at 350.
  if (b->left && !persistent) b->x -= b->width + (shout ? 36 : 70);

  if (!user) {
    b->bcolor = fw::Color::RGB(255, 255, 255);
  } else if ((isPrivate && user->userid == currentUserId && whisperIds.size() >= 2) ||
             (isPrivate && StartsGroupPM(text))) {
    b->bcolor = fw::Color::RGB(216, 200, 240);
  } else if (Pref::customcolor) {
    b->bcolor = Pref::thecustomcolor;
  } else {
    // The server's face colour is not checked: out of range takes entry 0, as name tags do.
    const size_t c = user->facecolor < Globals::bubblecolors.size() ? user->facecolor : 0;
    b->bcolor = Globals::bubblecolors[c];
  }

  if (!b->Has(Bubbles::kPersistent | Bubbles::kThought | Bubbles::kShout)) {
    // Three x, y pairs: a base 8 high on the body's near edge and a tip 17 from the speaker's x.
    if (!b->left)
      b->tailPoly = { b->x + 5, y0 + 8, b->x + 5, y0 + 16, x0 + 17, y0 + 5 };
    else
      b->tailPoly = { b->x + b->width - 5, y0 + 8, b->x + b->width - 5, y0 + 16, x0 - 17, y0 + 5 };
  }
  // If refused, the bubble stays in the list without an image and BubbleAdmissionPass tries it
  // again later.
  b->BUBBLEdrawOK();
  StartPaintFlushTimer();
}

void TheRoom::Event_MessagesHandled() {
  // Work held back during a read runs now, bubbles first and the whole paint last, so that it
  // takes in the earlier steps. Each flag is cleared before its call, so a request made during the
  // call is kept.
  FlushChatBatch();
  mBackgroundReadThisRead = false;
  if (mBackgroundAfterRead && !mDestroyed) {
    mBackgroundAfterRead = false;
    RequestEntryBackground();
  }
  if (mPointerPassAfterRead && !mDestroyed) {
    mPointerPassAfterRead = false;
    PassPointerOverRoom();
  }
  if (mWholePaintAfterRead && !mDestroyed) {
    mWholePaintAfterRead = false;
    PAINTnowAtMostOncePerPeriod();
  }
}

void TheRoom::FlushChatBatch() {
  // Moved out first, so a line queued during the layout waits for the next batch instead of
  // changing the list being walked.
  auto waiting = std::move(mPendingBubbles);
  mPendingBubbles.clear();
  for (const auto& p : waiting) {
    if (mDestroyed) break;
    LayOutBubble(p);
  }
  ChatHooks::Get().EndOfChatBatch(*this);
}

void TheRoom::BubbleAdmissionPass() {
  // List order gives the longest waiting bubble the first chance. The size is read anew each
  // round, and b holds its own reference during the call.
  for (size_t i = 0; i < bubble.size(); ++i) {
    auto b = bubble[i];
    if (b && !b->image) b->BUBBLEdrawOK();
  }
}

void TheRoom::StartBubbleAnimator() {
  if (mDestroyed) return;
  if (!mBubbleAnimator) {
    mBubbleAnimator = std::make_unique<fw::Timer>();
    mBubbleAnimator->Action = [this](fw::Timer&) { BubbleAnimatorTick(); };
  }
  // A running animator is left alone; BubbleAnimatorTick picks up newly fading bubbles by their
  // flag.
  if (!mBubbleAnimator->Enabled()) {
    mBubbleAnimator->SetPeriod(1);
    mBubbleAnimator->SetRunMode(fw::Timer::Mode::Multiple);
  }
}

void TheRoom::BubbleAnimatorTick() {
  bool stillDimming = false;
  for (int64_t i = int64_t(bubble.size()) - 1; i >= 0; --i) {
    auto& b = bubble[size_t(i)];
    if (!b->fading || !b->image) continue;
    // Marked before the opacity drops: while it is still 1 the mark takes in the tail, which later
    // marks leave out.
    b->BUBBLEdrawPrep();
    // From 1.0 a bubble goes to 0.9 and 0.8 and ends at 0.7 on the third tick.
    float o = float(double(b->image->Opacity()) - 0.1);
    if (double(o) <= 0.7) {
      o = 0.7f;
      b->fading = false;
    } else {
      stillDimming = true;
    }
    b->image->SetOpacity(o);
  }
  // A dimmed bubble no longer blocks others, so waiting ones may now fit.
  BubbleAdmissionPass();
  PAINTnow();
  if (!stillDimming && mBubbleAnimator) mBubbleAnimator->SetRunMode(fw::Timer::Mode::Off);
}

void TheRoom::SetHideBubbles(bool hide) {
  hideBubbles = hide;
  Globals::DebugLogCat(Globals::UI, std::string("HIDEBUBBLES ") + (hide ? "on" : "off") + " in " + ROOMINFOname,
                       fw::Color::RGB(0, 255, 0));
  if (!hide) return;
  DetachBubbles();
  if (mBubbleAnimator) mBubbleAnimator->SetRunMode(fw::Timer::Mode::Off);
  PAINTROOMAtMostOncePerPeriod();
}

void TheRoom::DetachBubbles() {
  // Queued lines go as well, or the next FlushChatBatch would bring them back.
  mPendingBubbles.clear();
  for (auto& b : bubble)
    if (b) b->Detach();
  bubble.clear();
}

void TheRoom::BUBBLEpopUserBubbles(UserInfo& who) {
  // The user's queued lines are dropped first, so that a later batch cannot show them after the
  // removal.
  std::erase_if(mPendingBubbles, [&](const PendingBubble& p) { return p.user.get() == &who; });
  for (int64_t i = int64_t(bubble.size()) - 1; i >= 0; --i) {
    auto b = bubble[size_t(i)];
    if (b->owner.get() != &who) continue;
    // Detach would clear parentroom, so the area is marked before it.
    b->BUBBLEdrawPrep();
    b->Detach();
    bubble.erase(bubble.begin() + i);
  }
  StartPaintFlushTimer();
  // The freed space may admit bubbles of other users.
  BubbleAdmissionPass();
}
