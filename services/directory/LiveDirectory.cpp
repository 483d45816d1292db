/*
 * Runs the server directory window, which shows either a classic list or, when mWebMode is set, a
 * web page filling the window. The constructor builds both views, the icon downloader and the menu
 * handlers; Event_Open then restores the stored place, row size and category marks and picks the
 * view, and Event_Close writes place and categories back. The check marks of the directory menu
 * are the working state of the category filter: the menu bar and the Options popup both change
 * those same items and then call ProccessInfo. Menu items are reached by name through DirItem.
 */
#include "services/directory/LiveDirectory.h"

#include <algorithm>
#include <any>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/ScriptHosts.h"
#include "core/Strings.h"
#include "net/HTTPFileManager.h"
#include "net/TransferHooks.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/TextField.h"
#include "platform/web/HTMLViewer.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperListBox.h"
#include "ui/controls/ToolTip2.h"

std::function<std::shared_ptr<fw::MenuItem>()> LiveDirectory::DirectoryMenuBar;
std::function<void(bool)> LiveDirectory::SetMainItemChecked;
std::function<void()> LiveDirectory::ShowMainWindow;
std::function<void(const std::string&)> LiveDirectory::OpenInBrowser;
// The default question, replaceable like the other hooks. Only the action button's own address
// counts as a yes, so leaving the dialog in another way is a no.
std::function<bool()> LiveDirectory::AskAdultAge = [] {
  fw::MessageDialog d;
  d.Message = Strings::areagemature();
  d.ActionButton.Caption = "Yes";
  d.CancelButton.Caption = "No";
  d.CancelButton.Visible = true;
  return d.ShowModal() == &d.ActionButton;
};

namespace {
const fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);
const fw::Color kGreen = fw::Color::RGB(0, 0xFF, 0);

// Keeps the window object alive after it closes; Instance replaces it and IfOpen hides it by
// testing IsClosed.
std::shared_ptr<LiveDirectory>& slot() {
  static std::shared_ptr<LiveDirectory> instance;
  return instance;
}

// The category items by bit of the stored set: bit 0 set means adults shown, bits 1 to 7
// set mean that category hidden.
const char* const kCategoryBits[8] = {"CategoryOptionsAdults",  "CategoryOptionsAllAges", "CategoryOptionsOther",
                                      "CategoryOptionsProps",   "CategoryOptionsScripts", "CategoryOptionsTeens",
                                      "CategoryOptionsUnrated", "CategoryOptionsAnime"};

// Returns the named folder inside the data folder, making it when needed. The throws are caught
// right here, so that a missing data folder and a failed creation take one path: a log line and an
// empty item, with the window still opening.
fw::FolderItem madeFolder(const char* name, const char* failure) {
  try {
    const fw::FolderItem& data = Globals::App.UserSupport;
    if (!data) throw fw::NilObjectException("no data folder");
    fw::FolderItem folder = data.Child(name);
    if (!folder.Exists() && !folder.CreateFolder()) throw fw::IOException("cannot make " + folder.NativePath());
    return folder;
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::UI, std::string(failure) + e.what(), kRed);
    return {};
  }
}
}  // namespace

std::shared_ptr<LiveDirectory> LiveDirectory::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<LiveDirectory>();
    s->Show();
  } else {
    s->Show();
  }
  return s;
}

std::shared_ptr<LiveDirectory> LiveDirectory::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

LiveDirectory::LiveDirectory() : fw::Window(Kind::Floating, Placement::ParentScreen, 414, 519) {
  SetTitle(Strings::livedirectory());
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, false, false);

  Listbox1 = std::make_shared<SuperListBox>();
  Listbox1->SetBounds(-1, -1, 416, 473);
  Listbox1->SetLocks(true, true, true, true);
  Listbox1->SetColumnCount(4);
  Listbox1->SetColumnWidths("5*,2*,2*,1*");
  Listbox1->SetHasHeading(true);
  Listbox1->SetHeading(0, Strings::name());
  Listbox1->SetHeading(1, Strings::category());
  Listbox1->SetHeading(2, Strings::language());
  Listbox1->SetHeading(3, Strings::users());
  Listbox1->SetRowHeight(50);
  Listbox1->SetHorizontalGridDotted(true);
  Listbox1->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t col) {
    return Listbox1_CellBackgroundPaint(g, row, col);
  };
  Listbox1->OnCellTextPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t col, int64_t, int64_t) {
    return Listbox1_CellTextPaint(g, row, col);
  };
  Listbox1->OnCompareRows = [this](fw::ListBox&, int64_t a, int64_t b, int64_t col, int64_t& result) {
    return Listbox1_CompareRows(a, b, col, result);
  };
  Listbox1->OnCellClick = [this](fw::ListBox&, int64_t row, int64_t col, int64_t, int64_t) {
    return Listbox1_CellClick(row, col);
  };
  Listbox1->OnDoubleClick = [this](fw::ListBox&) { Listbox1_DoubleClick(); };
  Listbox1->MouseMove = [this](SuperListBox&, int64_t x, int64_t y) { Listbox1_MouseMove(x, y); };
  AddControl(Listbox1, "Listbox1");

  // Builds one button of the bottom row. With right set it follows the window's right edge,
  // otherwise the left; keepARowShown relies on this to work out the least width.
  auto button = [this](std::shared_ptr<ThemedButton>& b, const char* name, const std::string& caption, int64_t left,
                       int64_t width, bool right) {
    b = std::make_shared<ThemedButton>();
    b->SetCaption(caption);
    b->SetCaptionSize(11);
    b->SetBounds(left, 484, width, 22);
    b->SetLocks(!right, false, right, true);
    AddControl(b, name);
  };
  button(gotoButton, "gotoButton", Strings::gotoo(), 328, 72, true);
  button(refreshButton, "refreshButton", Strings::refresh(), 244, 72, true);
  // Starts disabled. _FileRefreshIcons in the menu follows this state through
  // Event_EnableMenuItems.
  refreshButton->SetEnabled(false);
  button(OptionsButton, "OptionsButton", Strings::options(), 146, 92, false);
  gotoButton->OnAction = [this](ThemedButton&) { gotoButton_Action(); };
  refreshButton->OnAction = [this](ThemedButton&) { refreshButton_Action(); };
  OptionsButton->OnAction = [this](ThemedButton&) { ShowOptionsPopup(); };

  SearchFilter = std::make_shared<fw::TextField>();
  SearchFilter->SetBounds(20, 484, 118, 22);
  SearchFilter->SetLocks(true, false, false, true);
  SearchFilter->SetHint(Strings::searchfilter());
  SearchFilter->SetHasBorder(false);
  SearchFilter->OnTextChange = [this](fw::TextField&) { ProccessInfo(""); };
  AddControl(SearchFilter, "SearchFilter");
  keepARowShown();

  // Created hidden over the whole client area, so the classic controls stay in view unless the
  // page is switched on.
  dirWeb = std::make_shared<fw::HTMLViewer>();
  dirWeb->SetBounds(0, 0, 414, 519);
  dirWeb->SetLocks(true, true, true, true);
  dirWeb->SetVisible(false);
  dirWeb->SetSoftwareDrawingOnly();  // a page of text and small pictures: no graphics buffers kept
  dirWeb->OnTitleChanged = [this](fw::HTMLViewer&, const std::string& title) { HandlePageTitle(title); };
  dirWeb->OnCancelLoad = [this](fw::HTMLViewer&, const std::string& address) { return dirWeb_CancelLoad(address); };
  AddControl(dirWeb, "dirWeb");

  // The callbacks below hold a bare this, which is why Event_Close shuts the downloader down.
  IconSoccer = std::make_shared<HTTPFileManager>();
  IconSoccer->maxSockets = 6;
  // 5 * 1024 * 1024 is 5242880 bytes. Files have a limit of their own, kMaxIconBytes.
  IconSoccer->pageSizeLimit = 5 * 1024 * 1024;
  IconSoccer->fileSizeLimit = kMaxIconBytes;
  IconSoccer->OnReceivedPage = [this](const std::string& content, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const HTTPHeaders&) {
    IconSoccer_ReceivedPage(content);
  };
  IconSoccer->OnReceivedFile = [this](const fw::FolderItem& file, const std::string& url, const std::string&,
                                      const std::string&) { IconSoccer_ReceivedFile(file, url); };
  IconSoccer->OnError = [this](const fw::FolderItem& file, const std::string& url, const std::string&, int64_t, int64_t,
                               const HTTPHeaders*) { IconSoccer_Error(file, url); };
  IconSoccer->OnDataReceived = [this](std::string_view data, HTTP11Socket& socket) { IconSoccer_DataReceived(data, socket); };
  // The address test applies to requests made under the owner kListedPictures; requests of other
  // owners connect without it.
  IconSoccer->OwnerConnectAllowed = [](const std::string& host, const std::string& address, uint64_t owner) {
    return owner != kListedPictures || PictureConnectAllowed(host, address);
  };

  for (const char* item : kCategoryBits)
    AddMenuHandler(item, [this, name = std::string(item)](fw::MenuItem&) { return CategoryAction(name); });
  AddMenuHandler("FileRefreshIcons", [this](fw::MenuItem&) { return _FileRefreshIcons_Action(); });
  AddMenuHandler("PortalHelpTheKeldarPortal", [this](fw::MenuItem&) { return _PortalHelpTheKeldarPortal_Action(); });
  AddMenuHandler("ViewLarge", [this](fw::MenuItem&) {
    SetDirSize(100);
    return true;
  });
  AddMenuHandler("ViewMedium", [this](fw::MenuItem&) {
    SetDirSize(50);
    return true;
  });
  AddMenuHandler("ViewSmall", [this](fw::MenuItem&) {
    SetDirSize(25);
    return true;
  });
}

LiveDirectory::~LiveDirectory() = default;

// Read at each call, so a changed portal host shows in the next address built from it.
std::string LiveDirectory::PortalHost() { return TransferHooks::directoryPortalHost; }

// Decides whether a listed picture may be fetched from a host that resolved to this address. The
// portal's own host passes whatever its address is; for other hosts the address alone decides, and
// a refusal is logged.
bool LiveDirectory::PictureConnectAllowed(const std::string& host, const std::string& address) {
  // Brings both names to one form before comparing them: a host name with a trailing dot means the
  // same host as one without.
  const auto bare = [](std::string name) {
    name = Globals::ScriptHostOf(name);
    while (!name.empty() && name.back() == '.') name.pop_back();
    return name;
  };
  const std::string asked = bare(host);
  // The empty test matters: without it, a host that reduces to nothing would equal a portal host
  // that does so too.
  if (!asked.empty() && asked == bare(PortalHost())) return true;
  // No chat server to share a network with: every restricted address is refused.
  if (Globals::ScriptAddressAllowed(address, "")) return true;
  // The host is cut to 96 for the log, since it can come from the directory's data and be of any
  // length.
  Globals::AppendCrashLog("SEC", "directory picture blocked private address: " + fw::CutUTF8(host, 96) + " -> " + address);
  return false;
}

std::string LiveDirectory::DefaultLogoAddress(bool secure) {
  return std::string(secure ? "https://" : "http://") + PortalHost() + "/logo100x100.png";
}

std::string LiveDirectory::TitleFor(int64_t servers, int64_t users) {
  return Strings::livedirectory() + "   -   " + std::to_string(servers) + " Keldars. " + std::to_string(users) + " " +
         Strings::usersonline();
}

// shared_from_this needs a shared_ptr that owns the window, so this must not be called from the
// constructor or destructor.
void LiveDirectory::savePlace() {
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::livedirectoryXY);
}

void LiveDirectory::Event_Open() {
  Globals::MakeOwnedByMain(std::static_pointer_cast<fw::Window>(shared_from_this()));
  GetDirectory();
  // The stored place in one step: a shown window's width set after its height would take
  // the old height back (its size changes only when the desktop has applied it).
  if (auto p = Pref::PlacementFor(Pref::livedirectoryXY, Pref::CurrentScreens(), MaximumWidth(), MaximumHeight())) {
    // The size is stored optionally. A missing width or height keeps the present one, and with
    // both missing the window is only moved.
    Move(p->left, p->top);
    if (p->width || p->height) SizeTo(p->width.value_or(Width()), p->height.value_or(Height()));
  }
  descriptTip = ToolTip2::ForControl(Listbox1.get(), false);
  if (descriptTip) {
    descriptTip->SetFade(false);
    descriptTip->SetBalloonStyle(true);
    descriptTip->SetAlwaysTip(true);
    descriptTip->SetInitialShowTime(200);
    descriptTip->SetAnimate(false);
    descriptTip->SetMaxWidth(256);
    descriptTip->SetReshowTime(0);
    descriptTip->SetDisplayTime(30000);
  }
  NativeIconStore.clear();
  FailedIconUrls.clear();
  iconFolder = madeFolder("Live Directory Icons", "[DIR] no folder for the directory's icons: ");
  picFolder = madeFolder("Live Directory Pictures", "[DIR] no folder for the page's pictures: ");
  // A stored size other than 25 or 100 reads as 50, so a damaged preference of 0 still gives a
  // usable row height and one checked size item.
  const int64_t size = Pref::LiveDirectorySize == 25 ? 25 : (Pref::LiveDirectorySize == 100 ? 100 : 50);
  DirItem(size == 25 ? "ViewSmall" : size == 100 ? "ViewLarge" : "ViewMedium")->SetChecked(true);
  if (Listbox1->RowHeight() != size) Listbox1->SetRowHeight(size);
  keepARowShown();
  // Bit 0 has the opposite sense of the others. A value of 5 has bits 0 and 2 set: Adults is
  // checked, Other is unchecked and the remaining six are checked. A value of 0 leaves just Adults
  // unchecked.
  const int64_t cats = Pref::LiveDirectortCats;
  DirItem(kCategoryBits[0])->SetChecked((cats & 1) != 0);
  for (int bit = 1; bit < 8; ++bit) DirItem(kCategoryBits[bit])->SetChecked((cats & (1 << bit)) == 0);
  IconSoccer->Reverse = true;
  IconSoccer->requestHeaders["Accept"] = "image/*";
  if (SetMainItemChecked) SetMainItemChecked(true);
  ProccessInfo("");
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens with the colours it has.
  }
  Theme::AttachScrollSkin(Listbox1.get(), true, false);
  if (!Pref::classicDirectory) StartWebDirectory();
  // Tests mWebMode and not the preference, so the classic menu is also attached when
  // StartWebDirectory was called but left page mode off.
  if (!mWebMode) AttachClassicMenu();
  // Set only now, because Event_Moved and Event_Resized store the place once this is true. Set
  // earlier, the moving and sizing above could overwrite the stored place with a half-restored
  // one.
  mPlaceLoaded = true;
  fw::Window::Event_Open();
}

void LiveDirectory::Event_Close() {
  mClosed = true;
  savePlace();
  // The reverse of the reading in Event_Open. With Adults and Anime both unchecked and the rest
  // checked, only bit 7 is set and 128 is stored. Eight items give at most 255, so the cast to
  // uint8_t loses nothing.
  int64_t cats = 0;
  if (DirItem(kCategoryBits[0])->Checked()) cats |= 1;
  for (int bit = 1; bit < 8; ++bit)
    if (!DirItem(kCategoryBits[bit])->Checked()) cats |= 1 << bit;
  Pref::LiveDirectortCats = uint8_t(cats);
  // The page and the icon downloads are stopped before the base class closes the window, as their
  // callbacks work on its controls.
  StopWebDirectory();
  IconSoccer->Shutdown();
  if (SetMainItemChecked) SetMainItemChecked(false);
  fw::Window::Event_Close();
}

// The asked size is kept because Width and Height may still report the old one until the desktop
// has applied the change.
void LiveDirectory::SizeTo(int64_t width, int64_t height) {
  askedWidth_ = width;
  askedHeight_ = height;
  Resize(width, height);
}

// Zero stands for nothing asked yet; the window's present size is then the answer.
int64_t LiveDirectory::AskedWidth() const { return askedWidth_ ? askedWidth_ : Width(); }
int64_t LiveDirectory::AskedHeight() const { return askedHeight_ ? askedHeight_ : Height(); }

void LiveDirectory::Event_Moved() {
  if (mPlaceLoaded) savePlace();
  fw::Window::Event_Moved();
}

void LiveDirectory::Event_Resized() {
  // The page is placed first, then the new size is stored; the store waits until Event_Open has
  // restored the old place.
  if (mWebMode) PlaceWebView();
  if (mPlaceLoaded) savePlace();
  fw::Window::Event_Resized();
}

void LiveDirectory::Event_EnableMenuItems() {
  // The menu item is only ever enabled here; nothing in this handler disables it.
  if (refreshButton->Enabled()) DirItem("FileRefreshIcons")->SetEnabled(true);
  fw::Window::Event_EnableMenuItems();
}

void LiveDirectory::refreshButton_Action() {
  // Running icon downloads are stopped before the directory is asked for again, so that requests
  // from the old list do not run on beside the new one.
  IconSoccer->Shutdown();
  GetDirectory();
  refreshButton->SetEnabled(false);
}

// ---------------------------------------------------------------- links

std::string LiveDirectory::WebLink(const std::string& link) {
  const std::string t = fw::String::Trim(link);
  if (t.size() < 5) return {};
  const size_t scheme = t.find("://");
  if (scheme == std::string::npos) return "http://" + t;
  // Lowercased for the comparison alone: a link whose scheme is written "HTTPS" passes and is
  // returned in its own letter case.
  const std::string s = fw::String::Lowercase(t.substr(0, scheme));
  if (s == "http" || s == "https") return t;
  Globals::DebugLogCat(Globals::UI, "[DIR] a website link that is not http or https, not opened: " + fw::String::Left(t, 80), kGreen);
  return {};
}

// ---------------------------------------------------------------- menus

std::shared_ptr<fw::MenuItem> LiveDirectory::DirMenu() {
  // Made once and kept. With no hook installed the bar is an empty one, and DirItem then finds
  // none of its names.
  if (!mDirMenu) mDirMenu = DirectoryMenuBar ? DirectoryMenuBar() : fw::MenuItem::Create("MenuBar");
  return mDirMenu;
}

// Finds a menu item by name at any depth. The index is built on the first call, so items added to
// the menu afterwards are not found, and of two items with the same name the one met later wins.
std::shared_ptr<fw::MenuItem> LiveDirectory::DirItem(const std::string& name) {
  if (mDirItems.empty()) {
    // A std::function rather than auto, because the lambda calls itself through the captured name.
    std::function<void(const fw::MenuItem&)> index = [&](const fw::MenuItem& parent) {
      for (int64_t i = 0; i < parent.Count(); ++i) {
        auto child = parent.ItemAt(i);
        if (!child) continue;
        mDirItems[child->Name()] = child;
        index(*child);
      }
    };
    index(*DirMenu());
  }
  if (auto it = mDirItems.find(name); it != mDirItems.end()) return it->second;
  Globals::DebugLogCat(Globals::UI, "[DIR] DirectoryMenu has no item " + name, kRed);
  // Never null, so callers can use the result directly. The stand-alone item is not stored in the
  // index: a check mark set on it is gone at the next call.
  return fw::MenuItem::Create(name, name);
}

void LiveDirectory::AttachClassicMenu() {
  // A bar already in place is kept, which makes repeated calls harmless.
  if (!MenuBar()) SetMenuBar(DirMenu());
}

// The tag leads from the popup's copy back to the menu's own item, which is the one
// ShowOptionsPopup changes.
std::shared_ptr<fw::MenuItem> LiveDirectory::PopupCheckItem(const std::shared_ptr<fw::MenuItem>& source) {
  auto item = fw::PopUpItem::Create("", source->Caption());
  item->SetRadio(source->Radio());  // a view size shows as the choice of one it is
  item->SetChecked(source->Checked());
  item->SetTag(source);
  return item;
}

void LiveDirectory::ShowOptionsPopup() {
  auto root = fw::MenuItem::Create("OptionsPopup");
  auto cats = fw::MenuItem::Create("", Strings::categories());
  for (const char* n : {"CategoryOptionsUnrated", "CategoryOptionsTeens", "CategoryOptionsAllAges", "CategoryOptionsAdults",
                        "CategoryOptionsProps", "CategoryOptionsScripts", "CategoryOptionsAnime", "CategoryOptionsOther"})
    cats->Append(PopupCheckItem(DirItem(n)));
  root->Append(cats);
  auto sizes = fw::MenuItem::Create("", Strings::viewsize());
  for (const char* n : {"ViewSmall", "ViewMedium", "ViewLarge"}) sizes->Append(PopupCheckItem(DirItem(n)));
  root->Append(sizes);
  auto chosen = root->PopUp();
  // Null means the popup was closed without a choice.
  if (!chosen) return;
  // The pointer form of any_cast gives null for an item with another tag or none, where the
  // reference form would throw.
  const auto* held = std::any_cast<std::shared_ptr<fw::MenuItem>>(&chosen->Tag());
  if (!held || !*held) return;
  // Copied out of the tag, so the item is held independently of the popup.
  const std::shared_ptr<fw::MenuItem> m = *held;
  // Only switching Adults on asks for the age, and a no changes nothing. Switching it off falls
  // through to the last branch, which flips the mark without a question.
  if (m == DirItem("CategoryOptionsAdults") && !m->Checked()) {
    if (AskAdultAge && AskAdultAge()) {
      m->SetChecked(true);
      ProccessInfo("");
    }
  } else if (m == DirItem("ViewSmall")) {
    SetDirSize(25);
  } else if (m == DirItem("ViewMedium")) {
    SetDirSize(50);
  } else if (m == DirItem("ViewLarge")) {
    SetDirSize(100);
  } else {
    m->SetChecked(!m->Checked());
    ProccessInfo("");
  }
}

// The menu bar's way to the same switch as the Options popup. A refused age question still returns
// true, as the command has been dealt with, and a missing AskAdultAge counts as a refusal.
bool LiveDirectory::CategoryAction(const std::string& name) {
  auto item = DirItem(name);
  if (name == "CategoryOptionsAdults" && !item->Checked() && !(AskAdultAge && AskAdultAge())) return true;
  item->SetChecked(!item->Checked());
  ProccessInfo("");
  return true;
}

// The page's size lives in its own preference, apart from the classic list's. 25 gives "s", 100
// gives "l" and anything else "m".
std::string LiveDirectory::SizeLetter() {
  return Pref::liveDirectoryPageSize == 25 ? "s" : (Pref::liveDirectoryPageSize == 100 ? "l" : "m");
}

// Sets the size of whichever view is in use. In page mode only the page's preference changes, so
// the classic row height and the size check marks stay as they are.
void LiveDirectory::SetDirSize(int64_t size) {
  if (size != 25 && size != 100) size = 50;
  if (mWebMode) {
    Pref::liveDirectoryPageSize = size;
    // Before the page is ready only the preference is stored, with no script sent to it.
    if (mWebReady) PageJS("kcDir.setSize(" + JSQuote(SizeLetter()) + ");");
    return;
  }
  // After the first line the size is 25, 50 or 100, so it fits in eight bits.
  Pref::LiveDirectorySize = uint8_t(size);
  DirItem("ViewSmall")->SetChecked(size == 25);
  DirItem("ViewMedium")->SetChecked(size == 50);
  DirItem("ViewLarge")->SetChecked(size == 100);
  if (Listbox1->RowHeight() != size) Listbox1->SetRowHeight(size);
  keepARowShown();
}

// Sets the least window size from where the controls stand now, so it is called again after the
// row height changes. With the constructor's bounds, Options ends at 146 + 92 = 238 and Refresh
// begins 414 - 244 = 170 from the right edge, so the width is at least 408, or more if the
// headings need it.
void LiveDirectory::keepARowShown() {
  // The page fills the window whatever its size.
  if (mWebMode) {
    SetMinimumSize(350, 64);
    return;
  }
  // Refresh follows the right edge and Options the left: the window is never narrower than
  // keeps them apart, nor lower than the list's heading over a row of its size.
  const int64_t apart = OptionsButton->Left() + OptionsButton->Width() + (Width() - refreshButton->Left());
  // The strip under the list that holds the buttons: 519 - (-1 + 473) = 47 at the starting size.
  // List and window grow together, so it stays the same at other heights.
  const int64_t listBelow = Height() - (Listbox1->Top() + Listbox1->Height());
  SetMinimumSize(std::max<int64_t>(apart, Listbox1->HeadingsLeastWidth()),
                 Listbox1->Top() + Listbox1->HeightForRows(1) + listBelow);
}

bool LiveDirectory::_PortalHelpTheKeldarPortal_Action() {
  // Without the hook nothing opens, yet the command still counts as handled.
  if (OpenInBrowser) OpenInBrowser("https://" + PortalHost() + "/");
  return true;
}
