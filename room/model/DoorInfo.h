#pragma once
// A spot of the current room (door or hotspot): a polygon at a location, with a type,
// option flags, state pictures, a name, a script and drawing styles. The room's spot list
// owns it; parentroom is the back reference (nil only for the clipboard spot).
//
// Points is used from index 1: point k is (Points[2k-1], Points[2k]) as an offset from
// (x, y); index 0 is a placeholder every spot has. The four edges are derived by doorPrep.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "room/model/DoorStateInfo.h"

class TheRoomModel;
namespace fw {
class Graphics;
class GraphicsPath;
class Picture;
}

class DoorInfo {
public:
  // Type codes.
  enum : int64_t { kNormal = 0, kPassage = 1, kShutable = 2, kLockable = 3, kDeadBolt = 4, kNavArea = 5 };
  // Flag bits.
  static constexpr int64_t kLayerAll = 0x0001, kDontMoveHere = 0x0002, kLayerProps = 0x0004, kShowName = 0x0008,
                           kDrawFrame = 0x0010, kShadow = 0x0020, kLayerNameTags = 0x0040;

  virtual ~DoorInfo() = default;

  // The corners all the spots of one room may hold together, whether its description
  // brought them or its scripts added or reshaped them: each is kept, and drawn at every
  // frame. A description whose spots keep lists of their own holds some 41,000 at most (its
  // offsets are 16 bits); spots naming one list between them could hold hundreds of times
  // that.
  static constexpr int64_t kMaxRoomCorners = 262144;

  // ---- identity, location, shape
  int64_t id { 0 };
  std::string name;
  int64_t type { 0 };
  int64_t dest { 0 };
  int64_t flags { 0 };
  int64_t refCon { 0 };
  int64_t state { 0 };
  int64_t x { 0 }, y { 0 };
  std::vector<int64_t> Points { 0 };
  std::string script;
  std::vector<std::shared_ptr<DoorStateInfo>> stateInfos;

  // ---- drawing order, placement, shape options
  uint8_t drawlayer { 0 };
  int8_t embedLayerOverride { -1 };
  int8_t pinLayer { 0 };
  uint8_t picPosition { 0 };
  float curve { 0 };
  int8_t Clip { 0 };
  int64_t LeftEdge { 0 }, TopEdge { 0 }, RightEdge { 0 }, BottomEdge { 0 };

  // ---- background, frame, gradient (the native drawing's caches are its own business)
  int64_t mMacBackgroundARGB { 0 };
  bool brush { false };  // a solid background brush exists
  uint32_t borderColor { 0xFF000000u };
  int64_t borderSize { 1 };
  int64_t extendedGradientInfo { 0 };
  bool mMacGradientActive { false };
  int64_t mMacGradientFirst { 0 }, mMacGradientSecond { 0 }, mMacGradientAngleDeg { 0 };
  std::shared_ptr<fw::Picture> mMacGradientCache;
  int64_t mMacGradientOffsetX { 0 }, mMacGradientOffsetY { 0 };

  // ---- name tag font
  std::string fontName;
  int64_t fontSize { 0 };
  int64_t fontColor { 0 };
  bool fontBold { false }, fontItalic { false }, fontUnderline { false }, fontStrikeout { false };
  int8_t fontCenter { 0 };
  int64_t fontPad { 0 };

  // ---- script handlers: event name to the script engine's compiled handler, held
  //      opaque here. scriptHandlers holds what was installed at run time, a null value
  //      for a handler removed then; both nil until used.
  using Handlers = std::map<std::string, std::shared_ptr<void>>;
  std::shared_ptr<Handlers> ZirnEventHandlers;
  std::shared_ptr<Handlers> scriptHandlers;
  // The last reload found the server's script changed (or the spot had no base).
  bool scriptChangedBySave { false };

  // ---- origin and server copies
  TheRoomModel* parentroom { nullptr };
  bool roomGenerated { true };
  bool temp { false };
  std::shared_ptr<DoorInfo> copy;
  std::shared_ptr<DoorInfo> lastPacket;

  // ---- web embed state (room/embeds); the page settings survive a close, so a later
  //      embed on the same spot finds them as they were
  bool webEmbedDocLoaded { false };
  bool webViewerActive { false };
  int32_t webViewHandle { -1 };  // the embed's web view handle (slot + 1); -1: none
  std::string webEmbedLastURL;
  // Pages asked for the spot whose host is looked up first: the latest asked is the one opened.
  uint64_t webEmbedAsked { 0 };
  double webMediaEndedAt { 0 };
  bool webMediaSuspended { false };
  int64_t webEmbedHiddenTicks { 0 };
  bool webViewTransparent { false };
  bool webParked { false };
  bool webBgPushed { false };
  double webPageZoomApplied { 0 };
  bool webRoomBgDirty { false };
  double webRoomBgLastUs { 0 };
  std::string webRoomBgSent;
  double webRoomBgCostUs { 0 };
  bool webRoomBgMoving { false };
  bool webViewClickThrough { false };
  bool webMuted { false };
  bool webKeepFocus { false };
  bool mutedBySoundStop { false };
  int64_t webOpacity { 100 };
  std::string pendingWebUrl;
  std::string webRecycledUrl;  // never set: the view pool reclaims no slot

  // ---- state pictures
  virtual void AddStatePic(int64_t picId, int64_t px, int64_t py, bool isTemp);
  virtual void InsertStatePic(int64_t picId, int64_t px, int64_t py, int64_t index, bool isTemp);
  virtual void RemoveStatePic(int64_t index);
  virtual void removeTempStates();
  virtual std::shared_ptr<DoorStateInfo> getStateInfo() const { return getStateInfo(state); }
  virtual std::shared_ptr<DoorStateInfo> getStateInfo(int64_t index) const;
  virtual int64_t NbrPics() const;
  virtual bool PicIDexists(int64_t picId) const;

  // ---- record operations
  virtual std::shared_ptr<DoorInfo> clone(bool newId) const;
  // ---- web embed (room/embeds): every one does nothing on a spot without a live view,
  //      except that closing always clears the page state
  virtual void closeWebEmbed(bool recycle);
  virtual void applyWebMute(bool mute);
  virtual void applyWebOpacity(int64_t pct);
  virtual void applyTransparentRoomBg(bool transparent);
  virtual double RoomBgIntervalUs() const;
  virtual bool RoomBgRefreshDue() const;
  virtual void RefreshTransparentRoomBg();
  // The smoothed cost after a refresh that took elapsedUs: one slow refresh counts at most
  // three times the running cost.
  static double NextRoomBgCostUs(double costUs, double elapsedUs);
  // The room under the spot as a data URL for the page's background; empty when none.
  virtual std::string BuildRoomBgDataURL(bool verbose);
  // Whether the JPEG's frame header names a single colour component (read from the
  // segment headers, nothing decoded).
  static bool JpegIsSingleChannel(const uint8_t* bytes, size_t size);
  bool WebViewLive() const { return webViewerActive && webViewHandle >= 0; }
  virtual bool Delete();
  virtual bool Exists() const;
  virtual void SetUniqueID();
  // Places and shows the view over the spot (true) or parks it off the screen (false).
  virtual void setWebViewerLoc(bool show);
  virtual bool isDoor() const { return type == kPassage || type == kShutable || type == kLockable; }
  virtual bool isRoomOverlay() const { return webViewTransparent || webOpacity < 100; }
  virtual void applyWebPageZoom(bool force);
  virtual std::string DoorTypeText() const;
  virtual void updateName(const std::string& newName);
  void setBackgroundColor(uint32_t argb);
  // Whether spot outlines are shown: passages while "Show Doors" is checked, every spot in
  // authoring mode with "Operator" checked.
  static bool DoorVisible(bool forPassage);
  // The spot clipboard shared by all rooms.
  static std::shared_ptr<DoorInfo>& DoorCopy();

  // ---- server copy
  virtual void storeCopy();
  virtual void KeepCopyLoc(int64_t nx, int64_t ny);
  virtual void KeepCopyPicLoc(int64_t stateIndex, int64_t px, int64_t py);
  virtual void KeepCopyState(int64_t newState);

  // ---- geometry
  // After any change of the corners, the place or the curve: the edges are derived again,
  // and the shape takes a new version. Every writer of them calls it (Rotate too, but keeps
  // the edges).
  virtual void doorPrep();
  // Names the corners, place and curve as they stand: no two shapes of any spots share one
  // (a copy of a spot shares its original's until either changes). What is kept of the
  // outline is kept by it, never by a copy of the corners.
  uint64_t ShapeVersion() const { return mShapeVersion; }
  virtual bool IsWithin(int64_t h, int64_t v) const;
  virtual void ReCenterDoor();
  // After the shape moved: the gradient is drawn afresh (RefreshMacGradient), the web
  // embed follows.
  virtual void moveWebViewer();
  virtual void Rotate(double degrees);

  // The closed outline through the corners in room coordinates, curved by curve; nil
  // under three corners. It is kept, and made again only once the shape has a new version
  // (doorPrep): a frame draws it without building it or comparing the corners, and records
  // it by its identity.
  virtual std::shared_ptr<const fw::GraphicsPath> MacShapePath() const;
  // What drawing that path reaches of a box (left, top, right, bottom, room coordinates):
  // the pixels its edges span within the box grown by a pixel, as a fill crosses them, and
  // grown by half the pen and a pixel, as a frame of that pen covers them (a curve by its
  // control points); and the pixels of the path's bounds within the box. All 0 without a
  // path. Kept for the last box and pen asked.
  struct ShapeReach {
    double fillEdges = 0, frameEdges = 0, area = 0;
    double frameLegs = 0;  // the legs that come within the frame's reach
  };
  ShapeReach MacShapeReach(double left, double top, double right, double bottom, double pen) const;
  // Counts a reach of a box leg by leg, as MacShapeReach counts a path's, for outlines
  // drawn from other point lists.
  class ReachCounter {
  public:
    ReachCounter(double left, double top, double right, double bottom, double pen);
    void MoveTo(double x, double y);  // a figure's first point
    // A straight leg from the last point; whether it comes within the frame's reach.
    bool LineTo(double x, double y);
    void Close() { LineTo(figureX_, figureY_); }
    ShapeReach Result() const;

  private:
    void Grow(double x, double y);  // the bounds take the point in
    double left_, top_, right_, bottom_, reach_;
    double fromX_ = 0, fromY_ = 0, figureX_ = 0, figureY_ = 0;
    double boundsLeft_ = 0, boundsTop_ = 0, boundsRight_ = 0, boundsBottom_ = 0;
    bool any_ = false;
    ShapeReach reached_;
  };
  // The frame drew the spot without its fill and frame: their drawing was past its budget.
  bool mMacOutlinePastBudget { false };
  // The frame drew the spot without its outline of Show Doors and authoring: past that
  // pass's budget.
  bool mMacDoorOutlinePastBudget { false };
  // What that pass last counted of the spot's outline in the room, and what it counted it
  // of: a frame counts an unchanged outline without walking it.
  struct DoorOutlineReach {
    uint64_t shape = 0;  // the ShapeVersion counted
    double room[4] = { 0, 0, 0, -1 };  // left, top, right, bottom; none yet
    ShapeReach reach;
  };
  DoorOutlineReach mMacDoorOutlineReach;
  // The even-odd spans [start, end) of the outline on a room row, left to right.
  void MacRowSpans(int64_t row, std::vector<int64_t>& starts, std::vector<int64_t>& ends) const;
  static void SpansInvert(std::vector<int64_t>& starts, std::vector<int64_t>& ends, int64_t lo, int64_t hi);
  // The cut spans are sorted by start.
  static void SpansSubtract(std::vector<int64_t>& starts, std::vector<int64_t>& ends,
                            const std::vector<int64_t>& cutStarts, const std::vector<int64_t>& cutEnds);
  static void SpansIntersect(std::vector<int64_t>& starts, std::vector<int64_t>& ends,
                             const std::vector<int64_t>& otherStarts, const std::vector<int64_t>& otherEnds);
  // The picture scaled into (left, top, width, height), clipped to this spot's shape
  // (Clip 1 inside, -1 outside) or, for an unclipped spot, by the clip spots (Clip above
  // 1 cuts away, below -1 keeps only). False when nothing clips: the caller draws it.
  bool MacDrawClipped(fw::Graphics& gr, const std::shared_ptr<fw::Picture>& picture, int64_t left, int64_t top,
                      int64_t width, int64_t height, const std::vector<std::shared_ptr<DoorInfo>>& clipSpots);
  void ForgetMacClip();  // drops the kept spans
  std::vector<int64_t> mMacClipRects;  // x, y, width, height each
  uint64_t mMacClipKey { 0 };
  // The outline's bounding box filled from first to second (0xRRGGBB) along angleDeg
  // (0 left to right, 90 top to bottom), clear outside the outline; kept in
  // mMacGradientCache at (mMacGradientOffsetX, mMacGradientOffsetY) from the location.
  virtual void BuildMacGradient(int64_t first, int64_t second, int64_t angleDeg);
  virtual void RefreshMacGradient();  // rebuilds a remembered linear gradient
  // From centreColour (0xAARRGGBB) at the centre (the corners' mean, or (centreX,
  // centreY) in room coordinates) to the edge colours along the outline, fading out over
  // a 12-pixel rim; a curved spot takes a rounded rectangle.
  virtual void BuildMacPathGradient(int64_t centreColour, const std::vector<int64_t>& edgeColours, bool useCentre,
                                    int64_t centreX, int64_t centreY);
  // The same picture painted on another thread and put in place on the loop, where its
  // place in the room is marked for painting; till then the spot keeps what it showed, and
  // any gradient or background set meanwhile wins. The pixels of the picture to come.
  static int64_t BuildMacPathGradientLater(const std::shared_ptr<DoorInfo>& spot, int64_t centreColour,
                                           const std::vector<int64_t>& edgeColours, bool useCentre,
                                           int64_t centreX, int64_t centreY);
  // The linear gradient the same way, remembered as BuildMacGradient remembers it, and the
  // remembered one rebuilt so over the spot's outline now (nothing when none is remembered).
  static int64_t BuildMacGradientLater(const std::shared_ptr<DoorInfo>& spot, int64_t first, int64_t second,
                                       int64_t angleDeg);
  static int64_t RefreshMacGradientLater(const std::shared_ptr<DoorInfo>& spot);
  static bool GradientsOffLoop;  // false: painted at once (a harness timing each step)
  static int64_t GradientsPending();  // waiting or being painted
  uint64_t mGradientJob { 0 };  // the painting on its way to this spot; 0 for none
  // Even-odd test of a point in spot coordinates against the corners.
  bool InsideOutline(double px, double py) const;

  // ---- drawing preparation (marks areas for repaint, draws nothing)
  virtual void prepDraw(bool shapeOnly);
  virtual void PictureDrawprep(const std::shared_ptr<class PictureInfo>& picture, bool flush);
  virtual void picBounds(int64_t& left, int64_t& top, int64_t& width, int64_t& height,
                         const std::shared_ptr<class PictureInfo>& picture, const DoorStateInfo& st,
                         bool useTransform) const;
  // The picture's place as its mode puts it, before any turn.
  void placePicture(int64_t& left, int64_t& top, int64_t& width, int64_t& height,
                    const std::shared_ptr<class PictureInfo>& picture, const DoorStateInfo& st) const;
  virtual void PolygonDrawprep(bool flush);
  virtual void polygonBounds(int64_t& left, int64_t& top, int64_t& width, int64_t& height) const;
  virtual void NameTagPrepDraw();
  virtual void nameRect(int64_t& left, int64_t& top, int64_t& width, int64_t& height, int64_t maxWidth,
                        int64_t maxHeight, bool framed) const;
  virtual void CustomNameOrigin(double width, double height, int64_t& left, int64_t& top) const;
  // The area to repaint for the shown name: nameRect's, but a name in the spot's own font
  // whose lines need a wrap is not wrapped to find it (the drawing cuts its lines only as far
  // as the room shows): the drawing's wrap width, from its first line's top to the room's
  // bottom.
  void nameRepaintRect(int64_t& left, int64_t& top, int64_t& width, int64_t& height) const;

private:
  TheRoomModel& room() const;  // parentroom, or NilObjectException
  static uint64_t NextShapeVersion();
  // The one place the shape takes a new version: doorPrep, and Rotate, which keeps the
  // edges, come through here.
  void ShapeChanged();
  uint64_t mShapeVersion { NextShapeVersion() };

  // The outline path last made, what it was made of, and its reach of the box and pen last
  // asked.
  struct ShapeCache {
    std::shared_ptr<const fw::GraphicsPath> path;
    uint64_t shape = 0;  // the ShapeVersion it was made of
    double asked[5] = { 0, 0, 0, 0, -1 };  // box and pen; no pen yet
    ShapeReach reach;
  };
  mutable ShapeCache mMacShape;
};
