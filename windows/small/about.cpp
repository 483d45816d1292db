#include "windows/small/about.h"

#include <cstdio>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/TextAreaMeasure.h"
#include "ui/Theme.h"
#include "ui/chatlog/ChatLog.h"

namespace {
std::shared_ptr<about>& slot() {
  static std::shared_ptr<about> instance;
  return instance;
}

// The day this file was built, in the short form "Dec 28, 2026".
std::string buildDate() {
  const std::string d = __DATE__;  // "Dec 28 2026", the day padded with a blank
  std::string day = d.substr(4, 2);
  if (!day.empty() && day[0] == ' ') day.erase(0, 1);
  return d.substr(0, 3) + " " + day + ", " + d.substr(7);
}
}  // namespace

std::shared_ptr<about> about::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<about>();
    s->Show();
  }
  return s;
}

std::shared_ptr<about> about::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

std::string about::VersionLine() {
  return Strings::version() + ": " + Globals::AppVersionText() + " (" + buildDate() + ") - " + Globals::BuildArch();
}

std::string about::Credits() {
  const std::string site = "https://www." + Pref::kMakerDomain + "/";
  const std::string lines[] = {
      "",
      "Version 5 Updated and maintained by the KeldarChat team",
      site,
      "",
      Strings::createdby() + " the KeldarChat developers",
      Strings::codingcontributions() + " Ash, Birch, Cedar, and Dune.  " + Strings::othercontributions() + " Elm",
      "",
      Strings::iconsetby() + " Fern",
      "",
      Strings::frenchtranslationby() + " Gaston (Gris)",
      Strings::germantransby() + " the KeldarChat translators",
      "",
      "https://help." + Pref::kMakerDomain + "/",
      "\xC2\xA9 KeldarChat. " + Strings::allrightsreserved(),
  };
  std::string text;
  for (size_t i = 0; i < std::size(lines); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

about::about() : fw::Window(Kind::MovableModal, Placement::ParentScreen, 393, 391) {
  SetTitle(Strings::aboutkeldarchat());
  SetMaximumSize(393, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, false);
  ChatLog1 = std::make_shared<ChatLog>();
  ChatLog1->SetBounds(20, 144, 353, 227);
  ChatLog1->SetLocks(true, true, true, true);
  ChatLog1->SetTabStop(false);
  ChatLog1->SetReadOnly(true);
  ChatLog1->SetHideSelection(true);
  ChatLog1->SetCentered(true);
  ChatLog1->SetLogFont("Microsoft Sans Serif", 11);
  ChatLog1->hyperLinks = true;
  ChatLog1->OnOpen = [this](fw::Control&) { ChatLog1_Open(); };
  AddControl(ChatLog1, "ChatLog1");
  keepCreditsShown();
}

void about::keepCreditsShown() {
  // The credits follow the bottom edge from below the drawn heading: at its shortest the box
  // still shows their first line of text, after the empty one they begin with, and has the
  // room its scroll bar needs.
  const int64_t creditsMargin = Height() - (ChatLog1->Top() + ChatLog1->Height());
  SetMinimumSize(393, ChatLog1->Top() + fw::TextAreaLinesHeight(*ChatLog1, 2) + creditsMargin);
}

void about::ChatLog1_Open() {
  const std::string text = Credits();
  ChatLog1->SetText(text);
  ChatLog1->chatloglen = ChatLog1->Length();
  ChatLog1->scanforURL(text);
}

void about::Event_Open() {
  bg = fw::Picture::New(Width(), Height(), 32);
  auto g = bg->Graphics();
  g->ClearRectangle(0, 0, double(Width()), double(Height()));
  g->SetForeColor(Theme::GetColor("bg_window"));
  g->FillRect(0, 0, double(Width()), 128);
  g->SetForeColor(Theme::GetColor("text_primary"));
  g->SetTextFont("Microsoft Sans Serif");
  g->SetAntiAlias(false);  // the small version line stays crisp
  g->SetTextSize(11);
  g->DrawString(VersionLine(), 20, 60 + g->TextAscent());
  g->SetAntiAlias(true);
  g->SetTextSize(30);
  g->DrawString(Globals::PackageName(), 15, 20 + g->TextAscent());
  // A missing or unreadable logo leaves its place empty.
  if (Globals::App.ResourceFiles)
    if (auto logo = fw::Picture::Open(Globals::App.ResourceFiles.Child("logo.png").NativePath()))
      g->DrawPicture(*logo, double(bg->Width() - 138), 0);
  ChatLog1->ApplyDarkMode(Theme::IsDark);
  try {
    Theme::Apply(this);
  } catch (...) {
    // The box opens unthemed.
  }
  Theme::AttachScrollSkin(ChatLog1.get(), true, false);
  // The classic scroll bar the skin gives needs more room than the overlay one.
  keepCreditsShown();
  // No caret in the credits.
  ClearFocus();
  fw::Window::Event_Open();
}

bool about::Event_MouseDown(int64_t, int64_t) {
  ClearFocus();
  return false;
}

void about::Event_Paint(fw::Graphics& g) {
  if (bg) g.DrawPicture(*bg, 0, 0);
  fw::Window::Event_Paint(g);
}
