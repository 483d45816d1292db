// Zoom, fit and scroll bars of the real window's room view.
#include "mainwindow/fit/ScrollMath.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Slider.h"
#include "tests/mainwindow/MainTabsFixture.h"

namespace kc_test {
namespace {

TEST_F(TabsTest, ZoomStepsRescaleTheShownRoomAndBeepAtTheLimit) {
  auto room = w->currentroom;
  Background(room, 400, 300);
  w->mScreenFitZoom = 0.7;
  w->Zlarger();
  EXPECT_FLOAT_EQ(room->zoom, 1.05f);
  EXPECT_TRUE(room->manualZoom);
  EXPECT_EQ(w->mScreenFitZoom, 0) << "a step forgets the screen fit's zoom";
  EXPECT_NE(w->Title().find("(105%)"), std::string::npos) << w->Title();
  // 400 x the single 1.05 (just under it) is cut to 419.
  EXPECT_EQ(w->ChatEnvironment1()->bg->Width(), 419) << "the canvas takes the zoomed room";
  EXPECT_EQ(hooks->embedZooms, 1);
  room->zoom = 3.01f;
  w->mScreenFitZoom = 0.7;
  w->Zlarger();
  EXPECT_EQ(hooks->beeps, 1);
  EXPECT_FLOAT_EQ(room->zoom, 3.01f);
  EXPECT_EQ(w->mScreenFitZoom, 0) << "forgotten also when the step is refused";
  room->zoom = 0.45f;
  w->Zsmaller();
  EXPECT_FLOAT_EQ(room->zoom, 0.4f);
  w->Zsmaller();
  EXPECT_EQ(hooks->beeps, 2);
  // The menu's and the wheel's hook reach the same step.
  MainWindowServices::Current().Zlarger = [this] { w->Zlarger(); };
  w->Event_MouseWheel(0, 0, 0, -1);
  EXPECT_EQ(hooks->beeps, 2);  // without Ctrl the wheel does not zoom
}

TEST_F(TabsTest, AFitZoomDeferredWhileDraggingRescalesTheEmbedsLater) {
  auto room = w->currentroom;
  Background(room, 400, 300);
  w->ZoomToFit(0.0f, false);
  w->ZoomToFit(-1.0f, false);
  EXPECT_FLOAT_EQ(room->zoom, 1.0f);
  w->ZoomToFit(1.25f, true);
  EXPECT_FLOAT_EQ(room->zoom, 1.25f);
  EXPECT_TRUE(room->GraphicsToggle);
  EXPECT_TRUE(w->mEmbedsStale);
  EXPECT_EQ(hooks->embedZooms, 0);
  EXPECT_NE(w->Title().find("(125%)"), std::string::npos);
  EXPECT_FALSE(room->manualZoom) << "a fit is no choice by hand";
  w->ZoomToFit(1.25f, false);
  EXPECT_EQ(hooks->embedZooms, 1);
  EXPECT_FALSE(w->mEmbedsStale);
  w->ZoomToFit(1.25f, false);
  EXPECT_EQ(hooks->embedZooms, 1) << "nothing stale, nothing to do";
}

TEST_F(TabsTest, FitToWindowZoomsTheRoomIntoTheViewAndHoldsIt) {
  auto room = w->currentroom;
  Background(room, 800, 600);
  const int64_t bars = w->BarHeight();
  ASSERT_TRUE(ResizeTo(1000, 500 + bars));
  fw::DoEvents(50);
  // Turned on once the window has its size, so that no step of the resize fits first.
  Pref::roomFitWindow = 1;
  w->mFitArmed = true;
  ASSERT_FLOAT_EQ(room->zoom, 1.0f);
  w->ApplyFitZoom(false);
  EXPECT_FLOAT_EQ(room->zoom, 0.83f);
  EXPECT_TRUE(room->manualZoom);
  const auto lines = Lines("[fitwindow]");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "[fitwindow] pic 800x600  disp 800x600  view 1000x" + std::to_string(500) +
                              "  zoom 1 -> 0.83");
  // Fit to window on: the window cannot be made smaller than the room at 0.4.
  w->UpdateFitMinimums();
  EXPECT_EQ(w->MinimumWidth(), 322);
  EXPECT_EQ(w->MinimumHeight(), 242 + bars);
  Pref::roomFitWindow = 0;
  w->UpdateFitMinimums();
  EXPECT_EQ(w->MinimumWidth(), 150);
  EXPECT_EQ(w->MinimumHeight(), 200);
}

TEST_F(TabsTest, FitToScreenShrinksARoomThatDoesNotFitAndGivesTheZoomBack) {
  Pref::roomFitScreen = true;
  const int64_t bars = w->BarHeight();
  ASSERT_TRUE(ResizeTo(900, 600 + bars));
  auto room = w->currentroom;
  room->SetBackground(fw::Picture::New(1800, 1200));
  w->ApplyRoomFit();
  EXPECT_FLOAT_EQ(room->zoom, 0.5f);
  EXPECT_DOUBLE_EQ(w->mScreenFitZoom, 1.0);
  EXPECT_EQ(w->ChatEnvironment1()->bg->Width(), 900);
  EXPECT_FALSE(w->vBar()->Visible()) << "shrunk instead of scroll bars";
  // The next room fits at the user's zoom: it comes back.
  room->SetBackground(fw::Picture::New(600, 400));
  w->ApplyRoomFit();
  EXPECT_FLOAT_EQ(room->zoom, 1.0f);
  EXPECT_DOUBLE_EQ(w->mScreenFitZoom, 0);
  const auto restoring = Lines("[roomfit] restoring ");
  ASSERT_FALSE(restoring.empty());
  EXPECT_EQ(restoring.back(), "[roomfit] restoring 1 over 0.5");
  // A zoom chosen by hand is never shrunk.
  room->SetBackground(fw::Picture::New(1800, 1200));
  room->manualZoom = true;
  w->ApplyRoomFit();
  EXPECT_FLOAT_EQ(room->zoom, 1.0f);
  EXPECT_TRUE(w->vBar()->Visible());
}

TEST_F(TabsTest, ScrollBarsAndTheirSkinsFollowARoomLargerThanTheView) {
  ASSERT_TRUE(ResizeTo(900, 624));
  auto room = w->currentroom;
  Background(room, 2000, 1500);
  auto v = w->vBar();
  auto h = w->hBar();
  auto view = w->ChatEnvironment1();
  ASSERT_TRUE(v->Visible());
  ASSERT_TRUE(h->Visible());
  EXPECT_EQ(view->Width(), 900 - v->Width());
  EXPECT_EQ(v->Maximum(), 1500 - view->Height());
  EXPECT_EQ(h->Maximum(), 2000 - view->Width());
  EXPECT_EQ(v->PageStep(), view->Height());
  EXPECT_EQ(v->Left(), 900 - v->Width());
  EXPECT_EQ(h->Top(), view->Top() + view->Height());
  auto skin = w->vBarSkin();
  EXPECT_TRUE(skin->Visible());
  EXPECT_EQ(skin->Left(), v->Left());
  EXPECT_EQ(skin->Height(), v->Height());
  // A press after the thumb pages once; the room canvas moves with the value.
  const double track = double(skin->Height());
  EXPECT_TRUE(w->SkinMouseDown(*v, 1, track - 2, track));
  EXPECT_EQ(v->Value(), v->PageStep());
  EXPECT_EQ(view->bg->Top(), -v->PageStep());
  // A press on the thumb and a drag to the end reach the maximum.
  const auto thumb = ScrollMath::SkinThumb(
      {double(v->Minimum()), double(v->Maximum()), double(v->PageStep()), double(v->Value())}, track);
  ASSERT_TRUE(thumb);
  EXPECT_TRUE(w->SkinMouseDown(*v, 1, thumb->position + thumb->length / 2, track));
  EXPECT_EQ(w->mSkinDrag, 1);
  w->SkinMouseDrag(*v, track * 4, track);
  EXPECT_EQ(v->Value(), v->Maximum());
  // Hidden by preference, the room still scrolls but the bars go.
  Pref::hideRoomScrollbars = true;
  w->ApplyScrollbarPref();
  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(skin->Visible());
  EXPECT_EQ(view->Width(), 900);
  EXPECT_GT(v->Maximum(), 0);
  // A small room needs none.
  Pref::hideRoomScrollbars = false;
  Background(room, 300, 200);
  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(h->Visible());
  EXPECT_EQ(view->bg->Top(), 0);
}

TEST_F(TabsTest, TheChatFieldsFrameIsRepaintedOnlyWhenTheFieldMoved) {
  auto field = w->TextField2();
  w->UpdateFieldFrame(false);
  EXPECT_EQ(w->mFrameL, field->Left() - 2);
  EXPECT_EQ(w->mFrameT, field->Top() - 2);
  EXPECT_EQ(w->mFrameW, field->Width() + 4);
  EXPECT_EQ(w->mFrameH, field->Height() + 4);
  field->SetTop(field->Top() - 10);
  w->UpdateFieldFrame(false);
  EXPECT_EQ(w->mFrameT, field->Top() - 2);
}

}  // namespace
}  // namespace kc_test
