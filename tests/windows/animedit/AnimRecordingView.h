/*
 * Stands in for the editor's window in tests. What the model tells its view lands in maps,
 * counters and strings that a test reads back, while panes and the colour chooser answer at once
 * from fields set beforehand. Editor joins the model to such a view in its constructor, so a test
 * calls the model's methods on it and checks the outcome through rec. The timer is only noted, so
 * ticks and events come from the test itself. Solid and Solids make one-coloured frames, and At
 * reads back a single pixel.
 */
#pragma once
// The animation editor's model with a view that records what it is told: control values,
// texts, visibility, messages, timer settings, and panes answered from set choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "tests/support/TestEnv.h"
#include "windows/animedit/AnimFramesState.h"

namespace animtest {

struct RecordingView : AnimFramesView {
  std::map<std::string, int64_t, std::less<>> values, maxima;
  std::map<std::string, bool, std::less<>> checked, enabled, visible;
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::vector<int64_t>, std::less<>> places;
  std::vector<AnimListRow> listRows;
  int64_t listSelected = -1;
  std::vector<std::string> messages;
  std::vector<std::string> infoHistory;
  // The panes' picture passes: keying clears the picture; the mask keeps it.
  int64_t chromaCalls = 0, maskCalls = 0;
  ShapeCropChoice maskArgs;
  std::string title;
  int64_t width = 0, height = 0;
  int64_t beeps = 0, closes = 0, previewRepaints = 0, timelineRepaints = 0, windowRepaints = 0;
  // Stays -1 until the model passes a real period.
  int64_t timerPeriod = -1;
  bool timerRunning = false;
  bool contextual = false;
  int64_t timelineWidth = 640;
  // Panes
  ColorAdjustChoice colorChoice;
  BgRemoveChoice bgChoice;
  ShapeCropChoice shapeChoice;
  int64_t panesShown = 0;
  bool paintPaneOpen = false, paintPaneAllFrames = false;
  int64_t paintPaneShows = 0, paintPaneRefreshes = 0;
  // Runs while the modal paint pane counts as open, so a test can act as the user would before the
  // call returns.
  std::function<void()> duringPaintPane;
  std::function<void()> duringPump;
  int64_t pumps = 0;
  // Empty stands for a cancelled chooser.
  std::optional<fw::Color> chosenColour;

  void SetControlValue(std::string_view c, int64_t v) override { values[std::string(c)] = v; }
  void SetControlMaximum(std::string_view c, int64_t v) override { maxima[std::string(c)] = v; }
  void SetControlChecked(std::string_view c, bool on) override { checked[std::string(c)] = on; }
  void SetControlText(std::string_view c, const std::string& t) override {
    texts[std::string(c)] = t;
    // The map holds just the latest text, so a progress line overwritten before the tested call
    // returns can be found only here.
    if (c == "lblInfo") infoHistory.push_back(t);
  }
  void SetControlEnabled(std::string_view c, bool on) override { enabled[std::string(c)] = on; }
  void SetControlVisible(std::string_view c, bool on) override { visible[std::string(c)] = on; }
  void PlaceControl(std::string_view c, int64_t l, int64_t t, int64_t w) override {
    places[std::string(c)] = {l, t, w};
  }
  void SetListRows(std::string_view, const std::vector<AnimListRow>& rows) override {
    listRows = rows;
    // Filling the list drops the selection, so the model has to select a row again after each
    // refill for a test to see one.
    listSelected = -1;
  }
  void SelectListRow(std::string_view, int64_t row) override { listSelected = row; }
  void RepaintControl(std::string_view c, bool) override {
    if (c == "canvasPreview") ++previewRepaints;
    if (c == "canvasTimeline") ++timelineRepaints;
  }
  int64_t TimelineWidth() override { return timelineWidth; }
  void SetWindowTitle(const std::string& t) override { title = t; }
  void SetWindowSize(int64_t w, int64_t h) override {
    width = w;
    height = h;
  }
  void RepaintWindowNow() override { ++windowRepaints; }
  void CloseWindow() override { ++closes; }
  void ShowMessage(const std::string& t) override { messages.push_back(t); }
  void SystemBeep() override { ++beeps; }
  void SetAnimTimer(int64_t period, bool running) override {
    // With kKeep the last real period stays readable, while the running flag is taken either way.
    if (period != kKeep) timerPeriod = period;
    timerRunning = running;
  }
  bool IsContextualClick() override { return contextual; }
  void PumpEvents(int64_t) override {
    // Counted before the hook runs, so the hook can tell from pumps which round it is in.
    ++pumps;
    if (duringPump) duringPump();
  }
  std::optional<fw::Color> ChooseColor(const std::string&, fw::Color) override { return chosenColour; }
  ColorAdjustChoice RunColorAdjustPane(const std::shared_ptr<MyPicture>&) override {
    ++panesShown;
    return colorChoice;
  }
  BgRemoveChoice RunBgRemovePane(const std::shared_ptr<MyPicture>&) override {
    ++panesShown;
    return bgChoice;
  }
  ShapeCropChoice RunShapeCropPane(const std::shared_ptr<MyPicture>&) override {
    ++panesShown;
    return shapeChoice;
  }
  std::shared_ptr<MyPicture> BakeChromaKey(const std::shared_ptr<MyPicture>& p, int64_t, int64_t, int64_t, int64_t,
                                           int64_t) override {
    ++chromaCalls;
    return MyPicture::New(p->Width, p->Height, GdiPlus::Format32bppARGB);
  }
  std::shared_ptr<MyPicture> ApplyShapeMask(const std::shared_ptr<MyPicture>& p, int64_t type, int64_t x1, int64_t y1,
                                            int64_t x2, int64_t y2, float rotation) override {
    ++maskCalls;
    // Filled in the field order of ShapeCropChoice; the three true values are fixed and don't come
    // from the call.
    maskArgs = {true, type, true, x1, y1, x2, y2, rotation, true};
    return p;
  }
  void ShowPaintPaneModal() override {
    ++paintPaneShows;
    // The pane stays open after this returns, until HidePaintPane or the test clears the flag.
    paintPaneOpen = true;
    if (duringPaintPane) duringPaintPane();
  }
  void HidePaintPane() override { paintPaneOpen = false; }
  bool PaintPaneOpen() override { return paintPaneOpen; }
  bool PaintPaneAllFrames() override { return paintPaneAllFrames; }
  void RefreshPaintPane() override { ++paintPaneRefreshes; }

  // A control never written gives the same empty text as one that was cleared.
  std::string Text(std::string_view c) const {
    auto it = texts.find(c);
    return it == texts.end() ? std::string() : it->second;
  }
  bool Visible(std::string_view c) const {
    auto it = visible.find(c);
    return it != visible.end() && it->second;
  }
  // A control the model never mentioned reads as disabled, so expecting false doesn't prove that
  // it was switched off.
  bool Enabled(std::string_view c) const {
    auto it = enabled.find(c);
    return it != enabled.end() && it->second;
  }
};

// The model with its recording view.
struct Editor : AnimFramesState {
  RecordingView rec;
  // The view pointer leads into this same object, which is why copying is deleted: a copy would
  // report to the first editor's rec.
  Editor() { view = &rec; }
  Editor(const Editor&) = delete;
};

// A picture of one straight 0xAARRGGBB word.
inline std::shared_ptr<MyPicture> Solid(int64_t w, int64_t h, uint32_t word) {
  auto p = MyPicture::New(w, h, GdiPlus::Format32bppARGB);
  uint32_t* px = p->mNativePic->PixelsForOverwrite();
  // Fills the pixels as one run of w * h words, with no padding between rows.
  for (int64_t i = 0; i < w * h; ++i) px[i] = word;
  return p;
}
inline uint32_t At(const std::shared_ptr<MyPicture>& p, int64_t x, int64_t y) {
  // No bounds check. On a picture 40 wide, x 5 and y 2 read word 2 * 40 + 5 = 85.
  return p->mNativePic->Pixels()[y * p->mNativePic->Width() + x];
}
inline std::vector<std::shared_ptr<MyPicture>> Solids(std::vector<uint32_t> words, int64_t w = 40, int64_t h = 40) {
  std::vector<std::shared_ptr<MyPicture>> out;
  for (uint32_t c : words) out.push_back(Solid(w, h, c));
  return out;
}

}  // namespace animtest
