#pragma once
// The framework's drawing surface, over a picture or a native context handed in by a
// paint event. Coordinates are doubles in pixels of the target; whole numbers address
// pixel edges, so FillRect(0, 0, 1, 1) is exactly the top-left pixel.
//
// Outlines hang below and to the right of their geometry, as a pen of PenWidth by
// PenHeight dragged along it: a line from (x1, y) to (x2, y) covers the pixels x1..x2
// of row y with a 1 × 1 pen, and DrawRect covers the same outer pixels as FillRect.
//
// Colours carry their own transparency; Transparency() (percent) fades everything
// drawn on top of that. The state (colour, pen, font, transparency, anti-aliasing)
// stays set between calls; SaveState/RestoreState also keep transforms and clips.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"

namespace fw {

class GraphicsPath;
class Picture;
struct DrawTarget;

class Graphics {
public:
  // DrawPicture's "the picture's own" value for any of its four sizes.
  static constexpr double kWhole = -10000;

  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
  };

  // A surface over a native cairo_t* (a paint event's) of the given size. It keeps a
  // reference on the context, but is only good during the paint event that handed the
  // context over.
  static std::unique_ptr<Graphics> ForNativeContext(void* cairoContext, int64_t width, int64_t height);

  // For pictures and sub-surfaces: a cairo_t* on the target's surface (referenced).
  Graphics(std::shared_ptr<DrawTarget> target, void* cairoContext, double width, double height);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  double Width() const { return width_; }
  double Height() const { return height_; }

  // --- state
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }
  double Transparency() const { return transparency_; }  // percent: 0 opaque, 100 invisible
  void SetTransparency(double percent) { transparency_ = percent; }
  bool AntiAlias() const { return antiAlias_; }
  void SetAntiAlias(bool on) { antiAlias_ = on; }
  double PenWidth() const { return penWidth_; }
  double PenHeight() const { return penHeight_; }
  void SetPenWidth(double w) { penWidth_ = w; }
  void SetPenHeight(double h) { penHeight_ = h; }
  void SetPenSize(double size) { penWidth_ = penHeight_ = size; }

  // The drawing state alone (what SaveState keeps besides transforms and clips), to put
  // back as it was.
  struct DrawingState {
    Color foreColor;
    double transparency;
    bool antiAlias;
    double penWidth, penHeight;
    std::string textFont;
    double textSize;
    bool bold, italic, underline;
  };
  DrawingState State() const;
  void SetState(const DrawingState& state);

  // --- fonts and text. Font names go through Fonts::Resolve; size 0 is the default
  // size; sizes are in pixels (one point per pixel).
  const std::string& TextFont() const { return textFont_; }
  void SetTextFont(std::string name) { textFont_ = std::move(name); }
  double TextSize() const { return textSize_; }
  void SetTextSize(double size) { textSize_ = size; }
  bool Bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }
  bool Italic() const { return italic_; }
  void SetItalic(bool on) { italic_ = on; }
  bool Underline() const { return underline_; }
  void SetUnderline(bool on) { underline_ = on; }

  double TextWidth(std::string_view text) const;  // widest line; cached
  // The fonts (name, size, bold, italic) kept measured; the least recently asked go past
  // kMaxFonts.
  static constexpr size_t kMaxFonts = 256;
  static size_t CachedFonts();
  // What the lines kept shaped for drawing are charged, in bytes: at most 8 MiB, a line
  // charged 256 bytes a byte of its text; a longer text is shaped anew when drawn.
  static size_t ShapedLineBytes();
  // Lets every kept line go, as when the room whose texts they were is left.
  static void ForgetShapedLines();
  double TextAscent() const;                      // baseline below a line's top
  double TextHeight() const;                      // one line's height
  // Text with its first baseline at (x, y). wrapWidth > 0 wraps at words (a word longer
  // than the width breaks between characters); with condense it instead stays one line
  // per paragraph, cut with an ellipsis to wrapWidth. Of a long unwrapped line only the part
  // the clip shows is laid out, found from its runs of each direction (these and the calls
  // below): what shows is what the whole line draws, but marks past 30 on one character.
  void DrawString(std::string_view text, double x, double y, double wrapWidth = 0, bool condense = false);

  // --- text a line at a time (Graphics_lines.cpp). One layout of a long text costs more
  // than its length (a text of many lines, a long word wrapped), so these lay out one line
  // at a time, and only as far down as the clip reaches: lines above it are measured to be
  // stepped over, lines below it are never laid out. What they draw is what one layout of
  // the same lines draws there.
  // The lines a caller has cut, handed one at a time to the sink given to `cut`; the sink
  // answers false once no later line can show, and `cut` then stops.
  using LineSink = std::function<bool(std::string_view line)>;
  using LineCutter = std::function<void(const LineSink& sink)>;
  // What DrawString(text, x, y) draws, the text's lines (paragraphs) laid out each on its
  // own. Answers the box the drawn lines reach (empty when none showed).
  Rect DrawStringLines(std::string_view text, double x, double y);
  // The lines `cut` gives of text, each drawn as DrawString(line, ..., wrapWidth) would
  // draw it and placed under the one before as one layout of them all places them; the
  // first baseline at (x, y). The text is only noted while recording.
  Rect DrawCutLines(std::string_view text, const LineCutter& cut, double x, double y, double wrapWidth);
  // TextWidth(text), measured a line (paragraph) at a time; once a line is wider than
  // enough, that line's width (the text is at least as wide).
  double TextWidthOfLines(std::string_view text, double enough = kNoLimit) const;
  static constexpr double kNoLimit = 1e300;
  // The text's lines as one layout breaks them at its paragraph ends, in order, while
  // `line` answers true. The text is taken as UTF-8, each bad byte as one character.
  static void EachParagraph(std::string_view text, const LineSink& line);

  // --- shapes. Round rectangles take their corner arcs as diameters.
  void FillRect(double x, double y, double width, double height);
  void DrawRect(double x, double y, double width, double height);
  void FillRoundRect(double x, double y, double width, double height, double arcWidth, double arcHeight);
  void DrawRoundRect(double x, double y, double width, double height, double arcWidth, double arcHeight);
  void FillOval(double x, double y, double width, double height);
  void DrawOval(double x, double y, double width, double height);
  void DrawLine(double x1, double y1, double x2, double y2);
  void FillPath(const GraphicsPath& path);  // even-odd
  void DrawPath(const GraphicsPath& path);  // centred on the path, PenWidth wide
  // The rectangle becomes fully clear (transforms and clips apply).
  void ClearRect(double x, double y, double width, double height);
  void ClearRectangle(double x, double y, double width, double height) { ClearRect(x, y, width, height); }

  // --- pictures. The source rectangle (sourceX, sourceY, sourceWidth, sourceHeight)
  // scaled into (x, y, destWidth, destHeight), blended by transparency. kWhole for a
  // source size is the rest of the picture from the source origin; for a destination
  // size, the source size. Scaled edges repeat the edge pixels instead of fading out.
  void DrawPicture(const Picture& picture, double x, double y, double destWidth = kWhole, double destHeight = kWhole,
                   double sourceX = 0, double sourceY = 0, double sourceWidth = kWhole,
                   double sourceHeight = kWhole);
  // The whole picture at (x, y) in place of what lies under it, its see-through pixels
  // included: what clearing that area and drawing the picture gives, in one pass.
  void ReplaceWithPicture(const Picture& picture, double x, double y);

  // --- transforms and clipping
  void SaveState();
  void RestoreState();  // without a matching SaveState, does nothing
  void Translate(double dx, double dy);
  void Rotate(double radians);  // positive turns clockwise on the screen
  void ClipToRect(double x, double y, double width, double height);
  void ClipToRects(const std::vector<Rect>& rects);  // the union of the rectangles
  // A surface whose origin is (x, y) here and which cannot draw outside
  // (x, y, width, height) (nor outside this surface's clip); it starts with this
  // surface's drawing state.
  std::shared_ptr<Graphics> Clip(double x, double y, double width, double height);
  // The box, in this surface's coordinates, that drawing can still reach: the clip within
  // the surface. Work for what lies wholly outside it can be left undone.
  Rect ClipBounds() const;

  // The native cairo_t*, for platform code that draws with cairo itself: ask for it
  // right before drawing, so that a picture knows its pixels change. Kind 1 of Handle
  // is the same context as a number, without that notice.
  void* NativeContext();
  int64_t Handle(int64_t kind) const;

  // While a record is given, drawing, transforms and clips change nothing: each call is
  // written to the record instead, with the state it would draw with and the identity and
  // change count of every picture it would draw (the drawing state still changes, and
  // text is still measured). The same calls in the same state write the same bytes, so
  // equal records mean equal pixels. A sub-surface or the native context asked for
  // meanwhile are real (what they draw cannot be told) and make the record unlike any
  // other. nullptr ends the recording.
  void Record(std::string* record);

private:
  struct Impl;

  std::unique_ptr<Impl> impl_;
  double width_ = 0, height_ = 0;
  Color foreColor_{};  // opaque black
  double transparency_ = 0;
  bool antiAlias_ = true;
  double penWidth_ = 1, penHeight_ = 1;
  std::string textFont_ = "System";
  double textSize_ = 0;
  bool bold_ = false, italic_ = false, underline_ = false;
};

}  // namespace fw
