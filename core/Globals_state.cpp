// The program-wide state of the helper module, with the defaults it has before the
// application opens. Nothing here is saved; every run starts from these.
#include "core/Globals.h"
#include "platform/base/String.h"


namespace Globals {

ApplicationData App;

bool appIsQuitting = false;
std::vector<int64_t> minimizeHidden;
std::shared_ptr<ThemedDropdownOverlay> gActiveDropdown;
// Keyed by native window handle. The weak pointers keep no window alive, and they let
// MakeOwnedByMain notice that a handle now belongs to a different window.
std::unordered_map<int64_t, std::weak_ptr<fw::Window>> mOwnedHandles;
// A time on the fw::Microseconds clock, not a duration: ShowStandardAlert sets it 250000
// microseconds, a quarter of a second, past the moment its dialog closes.
double suppressBgClickUntil = 0;
bool bgMouseDownReceived = false;
std::shared_ptr<ToolTip2> AuthorSpotTip;
std::string MyLineEnd;
std::array<fw::Color, 16> bubblecolors{};

std::array<uint8_t, 13> Keys{};
std::array<uint8_t, 12> FunctionKeys{};
std::array<uint8_t, 10> NumberKeys{};
std::array<uint8_t, 13> NumberPadKeys{};
std::shared_ptr<TextMap> blockList;

// Null until InitInterfaceResources has decoded it, and null afterwards if that fails.
std::shared_ptr<fw::Picture> bookmark;
// A key may be present with a null picture: InitInterfaceResources stores the result for a file
// that exists even when it does not decode. Test the pointer, not just the key.
std::map<std::string, std::shared_ptr<fw::Picture>, NoCaseLess> iconCache;

std::shared_ptr<fw::Window> mGripWin;
int64_t mGripMouseX = 0, mGripMouseY = 0, mGripLeft = 0, mGripTop = 0;

int64_t lastSpotDragX = 0, lastSpotDragY = 0;
double lastSpotDragTime = 0, lastDragSetposTime = 0, lastDragLocalTime = 0;
int64_t lastSpotMoveX = 0, lastSpotMoveY = 0;
double lastSpotMoveTime = 0;
int64_t lastSpotMoveDoorID = -1;
double lastAuthorKeyMoveTime = 0;
bool glideNetMoves = true;
bool DragGrabSet = false;
int64_t DragGrabDX = 0, DragGrabDY = 0;
int64_t mWinBagDragWidth = 0, mWinBagDragHeight = 0;

std::shared_ptr<LayoutHelper> LayoutHelperWin;
bool LayoutPinMode = false;
std::vector<int64_t> LayoutPinsX, LayoutPinsY;
std::weak_ptr<TheRoom> LayoutPinsRoom;
int64_t LayoutPinsRoomId = 0;
int64_t LayoutMouseX = 0, LayoutMouseY = 0;
std::shared_ptr<fw::MouseCursor> mLayoutCursor;
bool LayoutShowNumbers = true, LayoutShowNames = true;
int64_t LayoutGridStep = 0;

std::string pendingCrashSummary, pendingCrashStack, pendingCrashException;

bool mPaintBenchActive = false;
int64_t mPaintBenchPaintRoomCount = 0, mPaintBenchPaintRectCount = 0, mPaintBenchRectsCumul = 0;
double mPaintBenchLastDumpMicros = 0;

double LastResolverChildUs = 0;
// These shared pointers keep the sockets alive while they work; ForgetWhatIsMyIPSocket takes one
// out again.
std::vector<std::shared_ptr<WhatIsMyIPSocket>> mPendingWhatIsMyIP;

std::string giphyApiKeyRuntime;
std::shared_ptr<GiphyKeyFetcher> mPendingGiphyKeyFetcher;
std::string pixabayApiKeyRuntime;
std::shared_ptr<PixabayKeyFetcher> mPendingPixabayKeyFetcher;

std::string pendingAutoCleanMsg, pendingBagBackupMsg;

bool updateTestOnce = false;
// While this is true MacPumpModeName reports "auto" and leaves out the number below; with false
// and the default it reports "20 ms".
bool macPumpAuto = true;
int64_t macPumpSleepMs = 20;

// Must stay a strict less-than: std::map takes two keys as the same when neither is less than the
// other, and an answer of true for equal names would break the map's order.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const { return fw::String::Compare(a, b) < 0; }

bool NoCaseLess::Equal(const std::string& a, const std::string& b) { return fw::String::Equals(a, b); }

}  // namespace Globals
