#include "platform/gui/Application.h"

#include "platform/gui/Controls.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, QuitAsksEveryWindowAndStopsWhenOneRefuses) {
  auto a = std::make_shared<fw::Window>();
  auto b = std::make_shared<fw::Window>();
  std::vector<std::string> log;
  bool refuse = true;
  a->OnCancelClose = [&](fw::Window&, bool quitting) { log.push_back(quitting ? "a quitting" : "a"); return false; };
  b->OnCancelClose = [&](fw::Window&, bool quitting) { log.push_back(quitting ? "b quitting" : "b"); return refuse; };
  a->OnClose = [&](fw::Window&) { log.push_back("a closed"); };
  b->OnClose = [&](fw::Window&) { log.push_back("b closed"); };
  bool appClosed = false;
  fw::App().OnClose = [&](fw::Application&) { appClosed = true; };
  kc_test::ShowAndSettle(*a);
  kc_test::ShowAndSettle(*b);  // b is in front
  EXPECT_FALSE(fw::App().Quit());
  EXPECT_EQ(log, (std::vector<std::string> {"b quitting"}));
  EXPECT_FALSE(a->IsClosed());
  log.clear();
  refuse = false;
  EXPECT_TRUE(fw::App().Quit());
  EXPECT_EQ(log, (std::vector<std::string> {"b quitting", "a quitting", "b closed", "a closed"}));
  EXPECT_TRUE(appClosed);
  fw::App().OnClose = nullptr;
}

// A late callback can ask for the application between two tests that each make their own:
// the stand-in it gets must not keep the next real application from being the current one.
TEST_F(GuiTest, ARealApplicationTakesOverFromTheStandInAndTheStandInComesBack) {
  fw::Application& standIn = fw::Application::StartForTests();
  ASSERT_EQ(fw::Application::Current(), &standIn);
  {
    fw::Application real;
    EXPECT_EQ(fw::Application::Current(), &real);
    EXPECT_EQ(&fw::App(), &real);
  }
  EXPECT_EQ(fw::Application::Current(), nullptr);
  EXPECT_EQ(&fw::App(), &standIn) << "asked again, the same stand-in";
  EXPECT_EQ(fw::Application::Current(), &standIn);
}

TEST_F(GuiTest, ExceptionsFromHandlersReachUnhandledExceptionAndTheProgramGoesOn) {
  std::vector<std::string> caught;
  kc_test::CollectUnhandledMessages(caught);
  auto w = std::make_shared<fw::Window>();
  auto button = std::make_shared<fw::PushButton>();
  button->OnAction = [](fw::PushButton&) { throw fw::NilObjectException("from a click"); };
  w->AddControl(button, "b");
  kc_test::ShowAndSettle(*w);
  button->Push();
  fw::CallLater(0, [] { throw fw::OutOfBoundsException("from a call later"); });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return caught.size() == 2; }));
  EXPECT_EQ(caught, (std::vector<std::string> {"from a click", "from a call later"}));
  fw::App().OnUnhandledException = nullptr;
  w->Close();
}

TEST_F(GuiTest, ReturnPressesTheDefaultButtonAndEscTheCancelButton) {
  auto w = std::make_shared<fw::Window>();
  std::vector<std::string> pressed;
  for (const char* name : {"ok", "cancel"}) {
    auto b = std::make_shared<fw::PushButton>();
    b->SetCaption(name);
    if (std::string(name) == "ok") b->SetDefault(true);
    else b->SetCancel(true);
    b->OnAction = [&, name](fw::PushButton&) { pressed.push_back(name); };
    w->AddControl(b, name);
  }
  kc_test::ShowAndSettle(*w);
  kc_test::SendKey(*w, GDK_KEY_Escape, true);
  kc_test::SendKey(*w, GDK_KEY_Return, true);
  EXPECT_EQ(pressed, (std::vector<std::string> {"cancel", "ok"}));
  w->Close();
}

}  // namespace

namespace {
using kc_test::GuiTest;
// The application taking over from the stand-in is told of the focus leaving a window that
// took it before: it is active while one of its windows holds the focus all the same, and not
// once none does.
TEST_F(GuiTest, TheApplicationIsActiveWhileOneOfItsWindowsHoldsTheFocus) {
  fw::Application::StartForTests();
  auto first = std::make_shared<fw::Window>();
  kc_test::ShowAndSettle(*first);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return gtk_window_is_active(GTK_WINDOW(first->Handle())); }));
  fw::DoEvents(0);
  {
    fw::Application real;
    bool active = false;
    real.OnActivate = [&](fw::Application&) { active = true; };
    real.OnDeactivate = [&](fw::Application&) { active = false; };
    auto second = std::make_shared<fw::Window>();
    kc_test::ShowAndSettle(*second);  // the focus goes over from the first
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return gtk_window_is_active(GTK_WINDOW(second->Handle())); }));
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return active; }));
    second->Close();
    first->Close();
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !active; }));
  }
}
}  // namespace
