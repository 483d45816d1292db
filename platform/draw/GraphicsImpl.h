#pragma once
// The native side of a Graphics, shared by its .cpp files. Internal to platform/.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/DrawTarget.h"
#include "platform/draw/Graphics.h"

namespace fw {

struct FontEntry;  // a font's description, metrics and measured widths (Graphics_text.cpp)

// Lets go of the bidi runs kept of lines drawn lately (Graphics_lines.cpp).
void ForgetLineRuns();

struct Graphics::Impl {
  Impl(std::shared_ptr<DrawTarget> t, cairo_t* c) : target(std::move(t)), cr(cairo_reference(c)) {}
  ~Impl();

  // Before an operation that changes pixels: tells the target and applies the switches.
  cairo_t* begin(const Graphics& g);
  // The fore colour faded by the surface transparency; false when nothing would show.
  bool setColor(const Graphics& g);
  // The current path filled in the fore colour (even-odd).
  void fillPath(const Graphics& g);
  // A shape in a rectangle filled, or as an outline the ring between it and the same
  // shape inset by the pen. add(cr, rect, insetX, insetY) adds the shape's path; the
  // insets are 0 for the outer edge and the pen's for the inner one.
  using AddShape = void (*)(cairo_t*, const Rect&, double insetX, double insetY, double arcWidth, double arcHeight);
  void shape(const Graphics& g, const Rect& r, bool outline, AddShape add, double arcWidth = 0, double arcHeight = 0);
  // A layout of the text in the current font, laid out for this context; unwrapped
  // lines stay shaped for the next surface drawing in the same state.
  PangoLayout* layoutFor(const Graphics& g, std::string_view text, double wrapWidth, bool condense);
  // What of an unwrapped line is laid out: its text (a view into the line or into one of the
  // strings here), drawn dx right of where the line is drawn.
  struct ShownPart {
    std::string_view text;
    double dx = 0;
    std::string valid, joined, capped;
  };
  // The layout of an unwrapped line drawn from x, of what of it can show in the clip and a
  // margin around it: a head of a line that reads left to right and starts near the clip,
  // otherwise the part the clip shows, found from the line's runs of each direction in the
  // order they show; the whole of a line of several (a line separator in it). Clusters keep
  // at most kMaxClusterMarks marks (LineHead.h).
  PangoLayout* unwrappedLayout(const Graphics& g, std::string_view line, double x, ShownPart& shown);
  // Once the layout of this text is drawn: a text too long to keep is let go of.
  void letGo(PangoLayout* layout, std::string_view text);
  // The entry of the surface's current font; remembered while the settings stay.
  FontEntry& font(const Graphics& g);

  std::shared_ptr<DrawTarget> target;
  cairo_t* cr;

  struct Saved : DrawingState {
    bool native;  // with a cairo_save (not while recording)
  };
  std::vector<Saved> saved;

  // While recording: writes one call (its code, the drawing state, the transform and the
  // numbers) and answers true, so that the caller draws nothing.
  bool note(const Graphics& g, char op, std::initializer_list<double> numbers);
  void noteText(std::string_view text);
  void notePicture(const Picture& picture);
  void notePath(const GraphicsPath& path);
  std::string* record = nullptr;

  std::shared_ptr<FontEntry> fontEntry;
  std::string fontName;
  double fontSize = 0;
  bool fontBold = false, fontItalic = false;
};

}  // namespace fw
