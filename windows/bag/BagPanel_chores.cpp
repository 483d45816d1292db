// Pictures into props, wearing props dragged onto the own avatar, locating props, the purge
// offer, the thumbnail tip and the two imports of older prop stores.
#include <algorithm>
#include <typeinfo>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "graphics/WindowsClipboard.h"
#include "mainwindow/MainAccessor.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/loop/Loop.h"
#include "props/BagEdits.h"
#include "props/BagImport.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropImport.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "room/TheRoom.h"
#include "room/model/PropDragRecord.h"
#include "room/model/UserInfo.h"
#include "windows/bag/BagPanel.h"

namespace BagPanel {

bool mPurgeOffered = false;
bool mRebuildTipSaid = false;

namespace {

constexpr int64_t kMaxWorn = 9;
constexpr int64_t kEscapeKey = 53;
const fw::Color kTipBlue = fw::Color::RGB(0x15, 0x65, 0xC0);
const fw::Color kRed = fw::Color::RGB(0xCC, 0x00, 0x00);

// Null when no main window is open or it has no room, so callers test it. The pointer is borrowed:
// use it within the call and do not keep it.
TheRoom* shownRoom() {
  auto m = MainIfOpen();
  return m ? m->currentroom.get() : nullptr;
}

std::string fill(std::string text, const std::string& value) {
  // The search resumes after the inserted value, so a value that itself contains "%1" is not
  // filled again and cannot loop forever. With "%1 ok" and "12" the text becomes "12 ok" and the
  // search goes on from position 2. An empty value adds nothing to the position, but the text
  // shrinks by two characters each time, so the loop still ends.
  for (size_t at = 0; (at = text.find("%1", at)) != std::string::npos; at += value.size()) text.replace(at, 2, value);
  return text;
}

}  // namespace

void ResetForTests() {
  mPurgeOffered = false;
  mRebuildTipSaid = false;
}

void ImportImageFile() {
  if (PropM::PropEditorInUse()) return;
  if (auto m = Main()) m->Show();
  const std::string path = fw::GetOpenFile(FileTypes::GDIplusImages(), Strings::selectpicturefile());
  if (path.empty()) return;
  const fw::FolderItem file(path);
  if (file.Exists()) PropM::CreateAvatarFromFile(true, file, false, false);
}

void ImportImageFolder(const std::function<void()>& afterEach) {
  if (PropM::PropEditorInUse()) return;
  const std::string path = fw::SelectFolder();
  if (path.empty()) return;
  const fw::FolderItem folder(path);
  int64_t imported = 0, failed = 0;
  const int64_t n = folder.Count();
  // Items are numbered from 1, and the walk runs from the last to the first: a folder of three is
  // read 3, 2, 1.
  for (int64_t i = n; i >= 1; --i) {
    const fw::FolderItem item = folder.Item(i);
    // Missing or hidden items, names that begin with a dot and subfolders are passed over. They
    // count neither as imported nor as failed, so the two totals can add up to less than the
    // folder's count.
    if (item.IsNil() || !item.Exists() || !item.Visible() || item.Name().rfind('.', 0) == 0 || item.IsFolder())
      continue;
    // A true result is the failure case here, the reverse of what the name suggests.
    if (PropM::CreateAvatarFromFile(true, item, true, true))
      ++failed;
    else
      ++imported;
    // Runs after a failed picture as well as after an imported one, but not after a skipped item.
    if (afterEach) afterEach();
  }
  fw::MessageBox(Strings::importfoldertitle() + "\n\n" + fill(Strings::importfolderok(), fw::String::Str(imported)) +
                 "\n" + fill(Strings::importfolderfail(), fw::String::Str(failed)));
}

void PasteImage(const std::string& noPicture) {
  if (PropM::PropEditorInUse()) return;
  auto picture = WindowsClipboard::picFromClipboard();
  if (!picture) {
    fw::MessageBox(noPicture.empty() ? Strings::bagNoClipboardImage() : noPicture);
    return;
  }
  // With this preference on, the picture goes straight to makepasteprops, between the opening and
  // the closing of the clut. Otherwise the import service's LoadImage takes the picture and
  // nothing more is done here.
  if (Pref::lockpropcreation) {
    PropM::KeldarClutOpen();
    PropM::makepasteprops(picture, true, 0);
    PropM::KeldarClutClose();
    return;
  }
  PropM::ImportServices().LoadImage(picture);
}

void ToggleWorn(TheRoom& room, int64_t id, bool fullAtNineOnly) {
  if (!room.currentUser) return;
  auto& own = *room.currentUser;
  // Taking off comes before the limit is looked at, so a worn prop can be removed however many are
  // on.
  if (own.HasProp(id)) {
    own.RemoveProp(id);
    return;
  }
  auto ids = own.toPropIds();
  // With ten already worn, the usual rule (10 >= 9) stops here, while the classic rule (10 == 9 is
  // false) goes on and asks for eleven.
  if (fullAtNineOnly ? int64_t(ids.size()) == kMaxWorn : int64_t(ids.size()) >= kMaxWorn) return;
  ids.push_back(id);
  room.Setprops(ids, true);
}

// Adds the dragged props to those already worn and sends the whole list in one Setprops call. A
// drag of a single prop, or one from outside the bag, returns false with nothing changed.
bool WearDragged(UserInfo* own, const PropDragRecord& drag) {
  TheRoom* room = shownRoom();
  if (!own || !room || drag.source != PropDragRecord::Source::Bag || drag.props.size() < 2) return false;
  std::vector<int64_t> ids = own->toPropIds();
  for (const auto& [id, crc] : drag.props) {
    // The id and crc together find the bag entry, and the id worn is the one stored at that index,
    // not the dragged one. A prop with no valid index is skipped and the rest still go on.
    const int64_t index = PropM::FindBagProp(id, crc);
    if (index < 0 || index >= int64_t(PropM::PBid.size())) continue;
    const int64_t bagId = PropM::PBid[size_t(index)];
    // Duplicates use up no place. With seven worn and four new ones dragged, the first two join
    // and the other two are dropped without a message; the result is still true.
    if (std::find(ids.begin(), ids.end(), bagId) == ids.end() && int64_t(ids.size()) < kMaxWorn) ids.push_back(bagId);
  }
  room->Setprops(ids, true);
  return true;
}

void LocateProps(const std::vector<std::shared_ptr<PropInfo>>& props) {
  if (IsNew()) {
    if (!NewWindow()) ShowBag();
    // Looked up again because ShowBag may have had no maker to open a window with; the request
    // then ends quietly.
    if (auto* w = NewWindow()) {
      w->Show();
      if (auto* v = ViewOf(w)) v->LocateProps(props);
    }
    return;
  }
  // The classic branch hands the props to the single instance without calling Show here. The
  // shared pointer keeps that window alive during the call.
  if (auto& instance = WindowMakers().ClassicInstance)
    if (auto w = instance())
      if (auto* v = ViewOf(w.get())) v->LocateProps(props);
}

void OfferPurgeOnce() {
  if (mPurgeOffered) return;
  // Set before the delayed call is queued, so further reports of damage during the wait do not
  // queue a second offer.
  mPurgeOffered = true;
  fw::CallLater(500, [] { OfferBagPurge(); });
}

void OfferBagPurge() {
  // Only an answer of 1, the okay button, goes on to the purge; any other answer leaves the bag as
  // it is.
  if (Globals::ShowStandardAlert(nullptr, 1, Strings::bag_damage_title(), Strings::bag_damage_msg(), Strings::okay(),
                                 Strings::cancel(), "") != 1)
    return;
  try {
    PropM::purgeprops();
  } catch (const std::exception& e) {
    // The framework's type name is preferred for the log; other exceptions fall back to the name
    // the C++ runtime gives. The exception stops here, and the user gets a message instead.
    const auto* r = dynamic_cast<const fw::RuntimeException*>(&e);
    Globals::DebugLogCat(Globals::UI,
                         std::string("[OfferBagPurge] purgeprops threw: ") + (r ? r->TypeName() : typeid(e).name()) +
                             " msg=" + e.what(),
                         kRed);
    fw::MessageBox(Strings::bag_repair_failed());
  }
}

void SayRebuildTipOnce() {
  if (mRebuildTipSaid) return;
  TheRoom* room = shownRoom();
  if (!room) return;
  // Set only once a room is there to show the tip. A call made with no room open does not use up
  // the one chance, unlike the purge offer, which sets its flag at once.
  mRebuildTipSaid = true;
  const std::string path = Strings::options() + " > " + Strings::performance() + " > " + Strings::thumb_rebuild_btn();
  room->logmsg(fill(Strings::bagRebuildTip(), path), kTipBlue);
}

bool ReportDuplicate(const PropM::Duplicated& d) {
  using R = PropM::DuplicateResult;
  switch (d.result) {
    case R::Done: return true;
    case R::Missing: fw::MessageBox(Strings::prop_dup_err_missing()); return false;
    case R::Size: fw::MessageBox(Strings::prop_dup_err_size()); return false;
    // The one failure whose message includes the error text carried in the outcome.
    case R::Read: fw::MessageBox(fill(Strings::prop_dup_err_read(), d.error)); return false;
    case R::ShortRead: fw::MessageBox(Strings::prop_dup_err_shortread()); return false;
    case R::NoId: fw::MessageBox(Strings::prop_dup_err_id()); return false;
  }
  // Reached only for a value outside the cases above, which counts as not made and shows no
  // message.
  return false;
}

int64_t FindFav(int32_t id) { return PropM::FindClassicRecord(PropM::CurrentClassicTable(), id); }

void ImportOldProps(fw::BinaryStream& stream) {
  if (PropM::ImportRunning()) return;
  PropM::ClassicImportOptions options;
  // Shift and Control held as the walk begins (a damaged file never gets that far) walk the
  // whole prop table; Alt as well keeps to the compressed props.
  options.chooseWalk = [](PropM::ClassicImportOptions& o) {
    // Both keys are needed; with either one up, the options keep their defaults and Alt is not
    // looked at.
    if (!fw::Keyboard::AsyncShiftKey() || !fw::Keyboard::AsyncControlKey()) return;
    o.wholeTable = true;
    o.compressedOnly = fw::Keyboard::AsyncAltKey();
    fw::Beep();
  };
  // The keyboard is read anew at each call, so Escape pressed partway through can stop the import.
  options.cancelled = [] { return fw::Keyboard::AsyncKeyDown(kEscapeKey); };
  PropM::ImportClassicPropFile(stream, options);
}

void ImportKChatBag(const fw::FolderItem& folder) {
  if (PropM::ImportRunning()) return;
  const auto result = PropM::ImportOlderBagFolder(folder);
  // Rejected entries are reported in the log only; no message box tells the user about them.
  if (result.rejected > 0)
    Globals::DebugLogCat(Globals::UI,
                         "[BAGIMPORT] " + fw::String::Str(result.rejected) +
                             " entries of the older bag lie outside its props file or have no sane size; skipped",
                         kRed);
}

}  // namespace BagPanel
