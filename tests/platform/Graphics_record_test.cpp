// A surface that records draws nothing and keeps its transform and clip; two runs of the
// same calls record the same bytes, and any change in what would be drawn shows in the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"

namespace {

using fw::Color;
using fw::Graphics;
using fw::Picture;

struct Inputs {
  std::shared_ptr<Picture> picture = Picture::New(8, 8, 32);
  Color colour = Color::RGB(200, 10, 10);
  double x = 3;
  std::string text = "hello";
  bool turned = false;
};

// Every kind of call, drawn from the inputs.
void DrawAll(Graphics& g, const Inputs& in) {
  g.SetForeColor(in.colour);
  g.FillRect(in.x, 2, 10, 10);
  g.DrawOval(1, 1, 20, 12);
  g.DrawLine(0, 0, 30, in.x);
  fw::GraphicsPath path;
  path.MoveTo(1, 1);
  path.LineTo(in.x, 20);
  path.Close();
  g.FillPath(path);
  g.SaveState();
  g.ClipToRect(0, 0, 15, 15);
  if (in.turned) g.Rotate(0.5);
  g.DrawPicture(*in.picture, in.x, 4);
  g.RestoreState();
  g.DrawString(in.text, 2, 20);
  g.ReplaceWithPicture(*in.picture, 20, 20);
}

std::string Record(Graphics& g, const Inputs& in) {
  std::string record;
  g.Record(&record);
  DrawAll(g, in);
  g.Record(nullptr);
  return record;
}

TEST(GraphicsRecord, EqualCallsRecordEqualBytesAndEveryChangeShows) {
  auto target = Picture::New(40, 30, 32);
  auto g = target->Graphics();
  Inputs in;
  const std::string first = Record(*g, in);
  EXPECT_EQ(Record(*g, in), first) << "the same calls again";
  const uint32_t* px = target->Pixels();
  EXPECT_TRUE(std::all_of(px, px + 40 * 30, [](uint32_t w) { return w == 0; })) << "nothing drawn while recording";

  // A surface can record again after drawing: the picture's own state is unchanged.
  DrawAll(*g, in);
  EXPECT_NE(target->Pixels()[5 * 40 + 5], 0u) << "drawn once the record ended";

  struct Case {
    const char* what;
    std::function<void(Inputs&)> change;
  } cases[] = {
    { "another colour", [](Inputs& i) { i.colour = Color::RGB(200, 10, 11); } },
    { "another place", [](Inputs& i) { i.x = 3.5; } },
    { "another text", [](Inputs& i) { i.text = "hellO"; } },
    { "turned", [](Inputs& i) { i.turned = true; } },
    { "another picture of the same pixels", [](Inputs& i) { i.picture = i.picture->Copy(); } },
    { "the picture's pixels drawn in place", [](Inputs& i) { i.picture->Graphics()->FillRect(0, 0, 1, 1); } },
    { "the picture given a mask", [](Inputs& i) { i.picture->Mask(true); } },
  };
  for (const auto& c : cases) {
    Inputs changed = in;  // the same picture
    const std::string before = Record(*g, changed);
    c.change(changed);
    EXPECT_NE(Record(*g, changed), before) << c.what;
  }

  // Drawing through the native context or a sub-surface cannot be told: never equal.
  for (const auto& through : { std::function<void(Graphics&)>([](Graphics& s) { s.NativeContext(); }),
                               std::function<void(Graphics&)>([](Graphics& s) { s.Clip(0, 0, 5, 5); }) }) {
    std::string a, b;
    for (std::string* r : { &a, &b }) {
      g->Record(r);
      through(*g);
      g->Record(nullptr);
    }
    EXPECT_NE(a, b);
  }
}

// A long path is recorded as what it is, not segment by segment: a room's outlines may hold
// millions of corners. The same path object records alike; a change to it, or another path
// object, shows.
TEST(GraphicsRecord, ALongPathIsRecordedByItsIdentity) {
  auto target = Picture::New(40, 30, 32);
  auto g = target->Graphics();
  fw::GraphicsPath path;
  path.MoveTo(0, 0);
  for (int k = 1; k <= 100000; ++k) path.LineTo(k % 40, k % 30);
  auto record = [&](const fw::GraphicsPath& p) {
    std::string r;
    g->Record(&r);
    g->FillPath(p);
    g->DrawPath(p);
    g->Record(nullptr);
    return r;
  };
  const std::string first = record(path);
  EXPECT_LT(first.size(), 1024u);
  // (Compared, not printed: a record of every segment runs to megabytes.)
  EXPECT_TRUE(record(path) == first);
  const fw::GraphicsPath copy = path;
  EXPECT_TRUE(record(copy) != first) << "another path object";
  path.LineTo(3, 3);
  EXPECT_TRUE(record(path) != first) << "a segment added";
}

}  // namespace
