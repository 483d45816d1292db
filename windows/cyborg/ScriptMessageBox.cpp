/*
 * Shows a script's message in a modal box sized to its text and reports whether OK was chosen. Ask
 * drives it: it fills the text area, has fit size and place the window, blocks in ShowModal and
 * returns mResult, which the button actions set before closing. FitToText is pure arithmetic on a
 * screen area and a measuring function, so it needs no window.
 */
#include "windows/cyborg/ScriptMessageBox.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextAreaMeasure.h"
#include "platform/loop/Loop.h"
#include "ui/Declares.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"

std::string ScriptMessageBox::Normalised(std::string_view text) { return StringUtils::UnifyLineEndings(text); }

// A longest line of 500 on a screen 1920 wide gives w = 544, a wrap width of 500 and a window 576
// wide. One line of height 16 needs 36 + 72 = 108, which the minimum raises to 140.
ScriptMessageBox::Frame ScriptMessageBox::FitToText(std::string_view text, const Area& screen, double lineHeight,
                                                    const std::function<double(std::string_view)>& measure) {
  const int64_t maxW = std::max<int64_t>(300, std::min<int64_t>(900, screen.width - 60));
  const int64_t maxH = std::max<int64_t>(140, screen.height - 60);
  const std::string lines = Normalised(text);
  std::vector<double> widths;
  size_t from = 0;
  while (true) {
    const size_t to = lines.find('\n', from);
    widths.push_back(measure(std::string_view(lines).substr(from, to == std::string::npos ? std::string::npos : to - from)));
    if (to == std::string::npos) break;
    from = to + 1;
  }
  const double longest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  int64_t w = static_cast<int64_t>(std::ceil(longest) + 44);
  if (w < 360) w = 360;
  // The cap comes after the 360 minimum, so a narrow screen wins: at a width of 400, maxW is 340
  // and w becomes 308.
  if (w > maxW - 32) w = maxW - 32;
  const int64_t wrapW = std::max<int64_t>(40, w - 44);
  int64_t visual = 0;
  // An empty line measures 0 but still takes up one row, hence the minimum of 1.
  for (double lw : widths) visual += std::max<int64_t>(1, static_cast<int64_t>(std::ceil(lw / double(wrapW))));
  const int64_t block = static_cast<int64_t>(std::ceil((lineHeight + 2) * double(visual))) + 18;
  int64_t h = block + 72;
  if (h > maxH) h = maxH;
  if (h < 140) h = 140;
  Frame f;
  // w is the text area's width; the window adds 32, the same difference as between 480 and 448 in
  // the constructor.
  f.width = w + 32;
  f.height = h;
  f.left = screen.left + (screen.width - f.width) / 2;
  f.top = screen.top + (screen.height - h) / 2;
  return f;
}

ScriptMessageBox::ScriptMessageBox() : fw::Window(Kind::MovableModal, Placement::OverParent, 480, 222) {
  SetMinimumSize(300, 140);
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, false);

  txtMsg = std::make_shared<fw::TextArea>();
  txtMsg->SetBounds(16, 14, 448, 156);
  txtMsg->SetLocks(true, true, true, true);
  txtMsg->SetReadOnly(true);
  txtMsg->SetHideSelection(true);
  txtMsg->SetTabIndex(0);
  // Keys typed in the text area go to the same handler as those the window gets in Event_KeyDown.
  txtMsg->OnKeyDown = [this](fw::TextArea&, const std::string& key) { return Globals::DialogKey(this, key); };
  AddControl(txtMsg, "txtMsg");

  btnOK = std::make_shared<ThemedButton>();
  btnOK->SetCaption("OK");
  btnOK->SetBounds(376, 182, 88, 26);
  btnOK->SetLocks(false, false, true, true);
  btnOK->SetDefault(true);
  btnOK->SetTabStop(false);
  btnOK->OnAction = [this](ThemedButton&) {
    mResult = true;
    Close();
  };
  AddControl(btnOK, "btnOK");

  btnCancel = std::make_shared<ThemedButton>();
  btnCancel->SetCaption(Strings::cancel());
  btnCancel->SetBounds(280, 182, 88, 26);
  btnCancel->SetLocks(false, false, true, true);
  btnCancel->SetCancel(true);
  btnCancel->SetTabStop(false);
  btnCancel->OnAction = [this](ThemedButton&) {
    mResult = false;
    Close();
  };
  AddControl(btnCancel, "btnCancel");
}

void ScriptMessageBox::fit(const std::string& text) {
  std::optional<fw::Screen> screen;
  // The box goes on the main window's screen while that window is there, otherwise on screen 0.
  if (!Globals::MainClosed)
    if (auto main = MainIfOpen()) screen = Declares::ScreenForWindow(main.get());
  if (!screen) screen = fw::ScreenAt(0);
  // Measured in the font the area draws in, so that the lines wrap where the fit counted.
  const Frame f = FitToText(text, {screen->AvailableLeft, screen->AvailableTop, screen->AvailableWidth, screen->AvailableHeight},
                            fw::TextAreaLineHeight(*txtMsg),
                            [&](std::string_view line) { return fw::TextAreaLineWidth(*txtMsg, line); });
  Resize(f.width, f.height);
  Move(f.left, f.top);
}

bool ScriptMessageBox::Ask(const std::string& title, const std::string& message, bool showCancel) {
  SetTitle(title);
  // A word with nowhere to break is wrapped at a cost that grows with its square.
  txtMsg->SetTextBreakingLongWords(Normalised(message), kLongestUnbrokenRun);
  btnCancel->SetVisible(showCancel);
  // The area's own text is measured rather than the message, since breaking long runs may have
  // changed its lines. That is why the text is set first.
  fit(txtMsg->Text());
  // Cleared before the modal loop, so that closing the box without a button counts as not
  // confirmed, and an earlier answer cannot carry over.
  mResult = false;
  ShowModal();
  return mResult;
}

void ScriptMessageBox::Event_Open() {
  try {
    Theme::Apply(this);
  } catch (...) {
    // The box shows in its design colours.
  }
}

// The time is in microseconds, so the limit lies 250 ms after closing.
void ScriptMessageBox::Event_Close() { Globals::suppressBgClickUntil = double(fw::Microseconds()) + 250000; }

bool ScriptMessageBox::Event_KeyDown(const std::string& key) { return Globals::DialogKey(this, key); }
