#pragma once
// The one way into the prop bag window for the rest of the program. It knows which window
// is the user's choice (the default bag window, or the classic one while
// Pref::classicPropBag is on), opens, toggles, switches, closes, refreshes and locks it,
// feeds it upload progress, turns picture files, folders and clipboard pictures into props,
// wears props dragged onto the user's own avatar, offers a purge of a damaged bag and
// imports the two older prop stores.
//
// Edges:
// - Finding an open window never creates one: only ShowBag, Toggle, ToolbarToggle and
//   SwitchClassic open a window.
// - While an import runs (the progress window lets events in) a second import, closing the
//   bag and a purge are refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

class TheRoom;
class UserInfo;
struct PropDragRecord;
struct PropInfo;
namespace fw {
class Window;
}
namespace PropM {
struct Duplicated;
}

namespace BagPanel {

// What the module asks of an open bag window; both bag windows implement it.
class BagView {
public:
  virtual ~BagView() = default;
  virtual bool IsClassicBag() const = 0;
  virtual void RefreshBag(bool dropSelection) = 0;
  virtual void SetEditorLock(bool locked) = 0;
  virtual void SetBackColor(fw::Color colour) = 0;
  virtual void LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props) = 0;
  // The category's row chosen in the window's list, as a click on it chooses it: the grid,
  // the title and the buttons follow.
  virtual void SelectCategory(int64_t index) = 0;
  virtual void ForgetThumbs() {}
  virtual void UploadStart() {}
  virtual void UploadValue(int64_t value, bool show) { (void)value, (void)show; }
  virtual void UploadDoneSoon() {}
  virtual void UploadHide() {}
};

// How the two windows are made: the default one anew, the classic one's single instance.
// The program installs both at start-up; left empty, ShowBag opens nothing of that kind.
struct Makers {
  std::function<std::shared_ptr<fw::Window>()> NewDefault;
  std::function<std::shared_ptr<fw::Window>()> ClassicInstance;
};
Makers& WindowMakers();

// How a bag window hands one prop to an editor: the still editor gets the bag index and the
// position in the shown category, the animated one the bag index and the id. The program
// installs them at start-up; left empty, an edit of that kind beeps.
struct EditorOpeners {
  std::function<void(int64_t bagIndex, int64_t position)> Still;
  std::function<void(int64_t bagIndex, int32_t id)> Animated;
  // "Animated prop (paint from scratch)": the animated editor on blank frames.
  std::function<void(int64_t frames)> Blank;
};
EditorOpeners& Editors();

// --- choosing and driving the window
bool IsNew();
fw::Window* NewWindow();      // the open default window, or null
fw::Window* ClassicWindow();  // the open classic window, or null
BagView* ViewOf(fw::Window* window);
void ShowBag();
void Toggle();
void ToolbarToggle();
void SwitchClassic();
void CloseBag();
void ClassicLock(fw::Window* window, bool lock);
void EditorOpened();
void EditorClosed();
void RefreshBag(bool dropSelection);
void SetBackColor(fw::Color colour);
void ThumbsRebuilt();
void UploadStart();
void UploadValue(int64_t value, bool show);
void UploadDoneSoon();
void UploadHide();
void KeepAboveBag(fw::Window* window);
void ReleaseFromBag(fw::Window* window);

// --- pictures into props, wear by drag, chores
void ImportImageFile();
// afterEach runs after every file taken, so a window can show the props as they come.
void ImportImageFolder(const std::function<void()>& afterEach = {});
// noPicture: what to say when the clipboard holds none (empty: the usual text).
void PasteImage(const std::string& noPicture = {});
// Takes the prop off when the user wears it, else puts it on while fewer than nine are worn.
// `fullAtNineOnly`: the classic window's rule, which refuses only at nine exactly, so an
// avatar the server dressed in more still takes one more.
void ToggleWorn(TheRoom& room, int64_t id, bool fullAtNineOnly = false);
// True when the drag held two or more bag props and was worn here.
bool WearDragged(UserInfo* own, const PropDragRecord& drag);
void LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props);
void OfferPurgeOnce();
void OfferBagPurge();
void SayRebuildTipOnce();
int64_t FindFav(int32_t id);
// Tells the user why a duplicate was not made; true when it was.
bool ReportDuplicate(const PropM::Duplicated& outcome);

// --- the two imports of older stores, into the current category
void ImportOldProps(fw::BinaryStream& stream);
void ImportKChatBag(const fw::FolderItem& folder);

extern bool mPurgeOffered;
extern bool mRebuildTipSaid;
// Puts the once-per-run flags back (tests).
void ResetForTests();

}  // namespace BagPanel
