#pragma once
// The server directory window: the maker's live list of servers with their user counts,
// to pick one and connect. The classic list (icon, name, web site; category, language and
// users columns) under a search field, the options, refresh and go-to buttons; a menu bar
// of its own (File, Categories, View Size, Help). One window, through Instance.
//
// The directory answer is held once for the program (Bookmarks::liveDirectoryDic, which
// the Bookmarks menu's counts share); typing a search or changing a category rebuilds the
// rows from it without a request. Server icons are fetched once, stored as 100 x 100 PNG
// files in "Live Directory Icons" (read-only once complete) and reused by later runs.
//
// Unless the classic directory is chosen, the window shows the directory as a page of its
// own in a web view instead (the classic list comes back when the page never says it is
// ready); the servers' pictures go to it as data addresses from "Live Directory Pictures".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files/FolderItem.h"
#include "platform/gui/Window.h"
#include "ui/ThemeAware.h"

class SuperListBox;
class ThemedButton;
class ToolTip2;
class HTTPFileManager;
class HTTP11Socket;
namespace fw {
class HTMLViewer;
class JSONItem;
class MenuItem;
class Picture;
class TextField;
}

class LiveDirectory : public fw::Window, public ThemeAware {
public:
  static std::shared_ptr<LiveDirectory> Instance();  // shown
  static std::shared_ptr<LiveDirectory> IfOpen();

  LiveDirectory();
  ~LiveDirectory() override;

  // ---- controls
  std::shared_ptr<SuperListBox> Listbox1;
  std::shared_ptr<HTTPFileManager> IconSoccer;
  std::shared_ptr<ThemedButton> gotoButton, refreshButton, OptionsButton;
  std::shared_ptr<fw::TextField> SearchFilter;
  std::shared_ptr<fw::HTMLViewer> dirWeb;

  // ---- state
  std::shared_ptr<ToolTip2> descriptTip;
  std::set<std::string> FailedIconUrls;
  std::map<std::string, std::shared_ptr<fw::MenuItem>> mDirItems;
  std::shared_ptr<fw::MenuItem> mDirMenu;
  fw::FolderItem iconFolder, picFolder;
  std::map<std::string, std::shared_ptr<fw::Picture>> NativeIconStore;
  bool mWebMode { false }, mWebReady { false }, mClosed { false }, mPlaceLoaded { false };
  std::string mPage;
  bool mPageLoaded { false }, mPageWatching { false };
  int64_t mPageWatchTries { 0 };
  std::vector<std::string> mPageCmds;
  std::set<std::string> mPicSent;

  // ---- the directory and the rows
  void GetDirectory();
  void IconSoccer_ReceivedPage(const std::string& content);
  void ProccessInfo(const std::string& text);
  bool ShownCategory(const std::string& category);

  // ---- menus and sizes
  std::shared_ptr<fw::MenuItem> DirMenu();
  std::shared_ptr<fw::MenuItem> DirItem(const std::string& name);
  void AttachClassicMenu();
  void ShowOptionsPopup();
  static std::shared_ptr<fw::MenuItem> PopupCheckItem(const std::shared_ptr<fw::MenuItem>& source);
  void SetDirSize(int64_t size);
  static std::string SizeLetter();
  bool CategoryAction(const std::string& item);  // the eight category handlers
  bool _PortalHelpTheKeldarPortal_Action();

  // ---- the classic list
  bool Listbox1_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool Listbox1_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool Listbox1_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result);
  bool Listbox1_CellClick(int64_t row, int64_t column);
  void Listbox1_DoubleClick();
  void Listbox1_MouseMove(int64_t x, int64_t y);
  void gotoButton_Action();
  void refreshButton_Action();
  void Connect(int64_t row);

  // ---- icons
  fw::FolderItem DefaultIcon() const;
  bool IconUrlUsable(const std::string& address) const;
  // Whether a connection for a listed server's picture may go to that resolved address: at
  // the portal's own host, wherever the profile maps it; at any other host only out on the
  // network, never to this machine, a private network or link-local (whoever lists a server
  // names its picture). Asked at every connect, redirects' too.
  static bool PictureConnectAllowed(const std::string& host, const std::string& address);
  // The owner the listed servers' pictures are queued under in IconSoccer: the queue holds
  // them, not the directory's own request, to PictureConnectAllowed.
  static constexpr uint64_t kListedPictures = 1;
  virtual void DisplayIcon(const fw::FolderItem& icon, const std::string& address);
  void IconFailed(const std::string& address);
  void IconKeepFailed(const std::string& address, const std::exception& error);
  void IconSoccer_ReceivedFile(const fw::FolderItem& file, const std::string& address);
  void IconSoccer_Error(const fw::FolderItem& file, const std::string& address);
  void IconSoccer_DataReceived(std::string_view data, HTTP11Socket& socket);
  bool _FileRefreshIcons_Action();

  // ---- the page: the directory as our own HTML page in dirWeb, fed by kcDir script calls,
  // answering through its document title ("kcdir|" field "|" command ["|" argument])
  struct StoredPage {
    std::string base64;
    uint32_t seed;
  };
  static StoredPage PageData();  // made by the build from resources/directory
  static std::string PageHTML();
  static std::string PageHTML(const StoredPage& stored);
  void StartWebDirectory();
  void PageWatch();
  void FallBackToClassic();
  void StopWebDirectory();
  void PlaceWebView();
  void PageJS(const std::string& statement);
  static std::string JSQuote(const std::string& value);
  static void AppendJSQuoted(std::string& out, std::string_view value);
  static std::string MixHex(fw::Color a, fw::Color b, double fraction);
  static std::string AccentText(fw::Color accent);  // "#111111" on a light accent, else "#ffffff"
  void HandlePageTitle(const std::string& title);
  bool dirWeb_CancelLoad(const std::string& address);
  void RunPageCommands();
  void ToggleCategory(const std::string& label);
  static std::string WebLink(const std::string& link);

  // ---- what the page is sent
  void SendTexts();
  void SendTheme();
  void SendCategories();
  void SendKeldars();
  // The page is told the directory did not come (or came unreadable), in place of waiting
  // for it for good; a new request takes that back.
  void SendDirectoryFailed();
  bool mDirectoryFailed { false };
  void SendPageChoices();
  void SendDefaultLogo();
  void SendPagePictures(const std::vector<std::string>& addresses);
  void SendPagePicture(const std::string& address, const fw::FolderItem& file);
  static std::string PicMime(std::string_view data);
  fw::FolderItem PicFileFor(const std::string& address) const;
  static bool IsDefaultPicUrl(const std::string& address);
  void ClearPagePictures();
  void ApplyTheme() override;  // Theme.Apply: every opening and every switch of the theme
  // The whole "kcDir.setKeldars([...]);" statement for a directory list, with the totals and
  // the picture addresses it names; throws on an element that is neither null nor an object.
  struct KeldarsStatement {
    std::string statement;
    int64_t servers { 0 }, users { 0 };
    std::vector<std::string> pictures;
  };
  static KeldarsStatement KeldarsFor(const fw::JSONItem& list);
  // A page picture larger than this is refused as failed: it would go to the page whole,
  // in one script call.
  static constexpr int64_t kMaxPagePicture = 2 * 1024 * 1024;
  // A server's icon or page picture whose download passes this, announced or received, is
  // stopped and fails: a listed server names the address, and the file is decoded whole.
  static constexpr int64_t kMaxIconBytes = 5 * 1024 * 1024;

  void Event_Open() override;
  void Event_Close() override;
  void Event_Moved() override;
  void Event_Resized() override;
  void Event_Resizing() override;
  void Event_EnableMenuItems() override;

  // ---- without a display
  // The icon file name of a picture address: its first "https://" and then "http://"
  // removed, every "/" removed; usable at 1 to 199 bytes.
  static std::string IconFileName(const std::string& address);
  static std::string PictureAddress(const std::string& picture);  // the portal's http to https, trimmed, "//"
  static std::string WebsiteAddress(const std::string& website);  // "//" gets "http:"
  static std::string TitleFor(int64_t servers, int64_t users);
  static std::string PortalHost();
  static std::string DefaultLogoAddress(bool secure);

  // What the window asks of the main window and the desktop. The application installs them.
  static std::function<std::shared_ptr<fw::MenuItem>()> DirectoryMenuBar;
  static std::function<void(bool)> SetMainItemChecked;
  static std::function<void()> ShowMainWindow;
  static std::function<void(const std::string&)> OpenInBrowser;
  // The age question's answer; the default asks with a modal dialog.
  static std::function<bool()> AskAdultAge;

  // The size last asked for, which a shown window takes only once the desktop has applied it.
  void SizeTo(int64_t width, int64_t height);
  int64_t AskedWidth() const;
  int64_t AskedHeight() const;

private:
  int64_t askedWidth_ { 0 }, askedHeight_ { 0 };
  // The least size that keeps the bottom row's buttons apart and a row of the list shown,
  // while the list shows; the page's own while the page does.
  void keepARowShown();
  void iconFor(int64_t row);
  std::shared_ptr<fw::Picture> nativeIcon(const fw::FolderItem& file);
  void savePlace();
};
