// The animated import dialog's preview: the size rule, the frame composed on a silver
// square (the user's face over it for props that are no head props), and the timer that
// shows each frame for its own delay.
#include <algorithm>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "mainwindow/Main.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Label.h"
#include "props/PropInfo.h"
#include "props/PropSmileys.h"
#include "room/TheRoom.h"
#include "windows/avatar/ImportDialogs.h"
#include "windows/avatar/animavatarimport.h"

namespace {
// The 110.0 in showFrame is half of kSquare, and SizeRule's 220 is the same side again, so a
// change to one needs the others. kLeft and kTop place the square in the window for both the
// refresh and the paint.
constexpr int64_t kSquare = 220, kLeft = 46, kTop = 14;

std::string replaced(std::string text, const std::string& value) {
  // The search resumes after the inserted value, so a value that itself held "%1" would not be
  // replaced again and loop for ever.
  for (size_t at = 0; (at = text.find("%1", at)) != std::string::npos; at += value.size()) text.replace(at, 2, value);
  return text;
}
}  // namespace

void animavatarimport::SizeRule(int64_t pref, int64_t& w, int64_t& h) { ImportDialogs::SizeFor(pref, 220, w, h); }

// An index outside the list, or an empty list, gives 100; a stored delay below 20 is raised to 20,
// so a frame with delay 0 never sets the timer to a zero period.
int64_t animavatarimport::FrameDelay(const std::vector<int64_t>& delays, int64_t index) {
  const int64_t d = index >= 0 && index < int64_t(delays.size()) ? delays[size_t(index)] : 100;
  return std::max<int64_t>(d, 20);
}

void animavatarimport::updatePreview() {
  if (allFrames.empty() || !allFrames[0]) return;
  int64_t w = allFrames[0]->Width, h = allFrames[0]->Height;
  // w and h go in as the first frame's size and come back as the preview size. Every later frame
  // is scaled to that same size.
  SizeRule(uint16_t(Pref::importavatarsize), w, h);
  previewW = w, previewH = h;
  lblSize()->SetText(std::to_string(w) + "x" + std::to_string(h));
  lblFrames()->SetText(allFrames.size() > 1 ? replaced(Strings::animImportFrameCount(), std::to_string(allFrames.size()))
                                            : Strings::animImportOneFrame());
  showFrame();
}

void animavatarimport::showFrame() {
  if (allFrames.empty()) return;
  if (currentFrame >= int64_t(allFrames.size())) currentFrame = 0;
  const auto& frame = allFrames[size_t(currentFrame)];
  if (!frame) return;
  auto scaled = frame->Resize(std::max<int64_t>(previewW, 1), std::max<int64_t>(previewH, 1), 7, true);
  auto square = fw::Picture::New(kSquare, kSquare, 32);
  auto g = square->Graphics();
  g->SetAntiAlias(false);
  g->SetForeColor(fw::Color::RGB(192, 192, 192));
  g->FillRect(0, 0, kSquare, kSquare);
  // Centres the frame: a width of 100 gives x = 60, and 101 gives 59.5, cut to 59. The outline
  // starts one pixel further out and is one larger, so the picture does not cover it.
  const int64_t x = int64_t(110.0 - double(previewW) / 2), y = int64_t(110.0 - double(previewH) / 2);
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  g->DrawRect(double(x - 1), double(y - 1), double(previewW + 1), double(previewH + 1));
  if (auto pic = scaled->RBPicture(true)) g->DrawPicture(*pic, double(x), double(y));
  if (!mHeadFlag) {
    // The 44 pixel face at 88 has its middle at 110, the centre of the square.
    auto face = CurrentSmiley();
    if (auto pic = face ? face->RBPicture(true) : nullptr; pic && pic->Width() >= 1 && pic->Height() >= 1)
      g->DrawPicture(*pic, 88, 88, 44, 44);
  }
  displaypic = MyPicture::New(square, GdiPlus::Format32bppARGB);
  RefreshRect(kLeft, kTop, kSquare, kSquare);
}

std::shared_ptr<MyPicture> animavatarimport::CurrentSmiley() {
  auto m = Globals::MainClosed ? nullptr : MainIfOpen();
  if (m && m->currentroom && m->currentroom->currentUser) {
    const auto& face = m->currentroom->currentUser->Smiley;
    if (face && face->PROP) return MyPicture::New(face->PROP, GdiPlus::Format32bppARGB);
  }
  // Without a room, a user or a face picture, the stock face serves; if that is missing or has no
  // width, a new 44 by 44 picture stands in.
  if (auto stock = PropM::GetSmiley(0, 0); stock && stock->Width != 0) return stock;
  return MyPicture::New(44, 44, GdiPlus::Format32bppARGB);
}

void animavatarimport::tmrAnim_Action() {
  ++currentFrame;
  if (currentFrame >= int64_t(allFrames.size())) currentFrame = 0;
  // The period is set after the step, so it belongs to the frame about to be shown, not to the one
  // just left.
  mTimer.SetPeriod(FrameDelay(allDelays, currentFrame));
  showFrame();
}

void animavatarimport::Event_Paint(fw::Graphics& g) {
  if (!displaypic) return;
  if (auto pic = displaypic->RBPicture(true)) g.DrawPicture(*pic, kLeft, kTop);
}
