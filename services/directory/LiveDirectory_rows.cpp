// The directory's road from the service to the classic rows, the rows' painting, sorting,
// clicks and tip, and the server icons' downloads.
#include <any>
#include <cstring>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "net/HTTPFileManager.h"
#include "net/HTTPfileSoc.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "platform/gui/PopUpItem.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/directory/DirectoryEntry.h"
#include "services/directory/LiveDirectory.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/controls/SuperListBox.h"
#include "ui/controls/ToolTip2.h"

namespace {
const fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);


// A tag of another type, such as the icon file that iconFor puts in column 0, or none at all,
// reads as an empty text instead of throwing.
std::string tagText(const std::any& tag) {
  const std::string* s = std::any_cast<std::string>(&tag);
  return s ? *s : std::string();
}


bool contains(const std::string& haystack, const std::string& needle, bool caseSensitive) {
  if (caseSensitive) return haystack.find(needle) != std::string::npos;
  return fw::String::Lowercase(haystack).find(fw::String::Lowercase(needle)) != std::string::npos;
}
}  // namespace

// ---------------------------------------------------------------- the directory

std::string LiveDirectory::PictureAddress(const std::string& picture) {
  // Moves the portal's own pictures from http to https, then completes an address without a
  // scheme: one that begins with "//" gets "https:" in front. Trimming comes before that test, as
  // a leading space would hide the two slashes. The result is also the key by which rows and page
  // find their picture again.
  std::string out = picture;
  const std::string plain = "http://" + PortalHost() + "/";
  if (const size_t at = out.find(plain); at != std::string::npos) out.replace(at, plain.size(), "https://" + PortalHost() + "/");
  out = fw::String::Trim(out);
  if (out.rfind("//", 0) == 0) out = "https:" + out;
  return out;
}

std::string LiveDirectory::WebsiteAddress(const std::string& website) {
  return website.rfind("//", 0) == 0 ? "http:" + website : website;
}

void LiveDirectory::GetDirectory() {
  // Replaces the failure text on the page with an empty one. This has to come before the flag is
  // cleared, as the flag tells that there was a failure.
  if (mDirectoryFailed && mWebMode && mWebReady) PageJS("kcDir.setFailed(\"\");");
  mDirectoryFailed = false;
  // The headers belong to IconSoccer and are shared with the picture downloads: the directory is
  // asked for under the program's own agent, and IconSoccer_ReceivedPage sets "Mozilla" before the
  // pictures of the new list are requested.
  IconSoccer->requestHeaders["User-Agent"] = Globals::UserAgent();
  IconSoccer->DownloadPage(Bookmarks::DirectoryURL(), false);
}

void LiveDirectory::IconSoccer_ReceivedPage(const std::string& content) {
  IconSoccer->requestHeaders["User-Agent"] = "Mozilla";
  // ProccessInfo parses only when no directory is held, so without this reset a refresh would go
  // on showing the old list.
  Bookmarks::liveDirectoryDic.reset();
  ProccessInfo(content);
  refreshButton->SetEnabled(true);
  Bookmarks::updateStatus();
}

// Turns the held directory into the page's statement or the classic rows. The text is parsed when
// no directory is held; otherwise it is ignored and the view is built anew from the old data, with
// the search and categories as they stand now.
void LiveDirectory::ProccessInfo(const std::string& text) {
  const int64_t scroll = Listbox1->ScrollPosition();
  if (!Bookmarks::liveDirectoryDic && !text.empty()) {
    // The reader's rule: an answer that is no object (after white space) is an empty one.
    const size_t first = text.find_first_not_of(" \t\r\n");
    try {
      Bookmarks::liveDirectoryDic =
          first != std::string::npos && text[first] == '{' ? fw::JSONItem::Parse(text) : fw::JSONItem();
    } catch (...) {
      Bookmarks::liveDirectoryDic.reset();
    }
  }
  if (!Bookmarks::liveDirectoryDic) return;
  if (mWebMode) {
    // The page filters and sorts for itself: it gets everything, with the category state.
    if (mWebReady) {
      SendCategories();
      SendKeldars();
    }
    return;
  }
  const fw::JSONItem& dic = *Bookmarks::liveDirectoryDic;
  if (!dic.HasName("directory") || dic.TypeOf("directory") == fw::JSONItem::Type::Null) return;
  try {
    const fw::JSONItem servers = dic.Child("directory");
    if (!servers.IsArray()) throw fw::TypeMismatchException("\"directory\" is no list");
    // The store knows pictures by file name, so it is emptied with the rows: icons replaced since,
    // and ones that failed to open, are then read afresh.
    NativeIconStore.clear();
    Listbox1->RemoveAllRows();
    const std::string search = fw::String::Lowercase(SearchFilter->Text());
    const int64_t count = servers.Count();
    int64_t users = 0;
    for (int64_t i = 0; i < count; ++i) {
      if (servers.TypeAt(i) == fw::JSONItem::Type::Null) {
        fw::Beep();
        continue;
      }
      if (servers.TypeAt(i) != fw::JSONItem::Type::Object) throw fw::TypeMismatchException("a server is no object");
      const fw::JSONItem server = servers.ChildAt(i);
      const std::string category = DirectoryEntry::Text(server, "category"), population = DirectoryEntry::Text(server, "population");
      // Added before the filters, so the title speaks for the whole directory: of two servers with
      // 10 and 5 users and one of them hidden, TitleFor still gets 2 and 15.
      users = DirectoryEntry::AddedUp(users, DirectoryEntry::WholeNumber(population));
      if (!ShownCategory(category)) continue;
      const std::string name = DirectoryEntry::Text(server, "name"), address = DirectoryEntry::Text(server, "address");
      if (!search.empty()) {
        const std::string lname = fw::String::Lowercase(name);
        // One hit is enough: in the name as written, in the name without accents, or in the
        // address. The search text keeps its own accents, so "cafe" finds "Café", but "café" does
        // not find "Cafe".
        if (lname.find(search) == std::string::npos &&
            fw::String::Lowercase(StringUtils::FilterAccents(lname)).find(search) == std::string::npos &&
            fw::String::Lowercase(address).find(search) == std::string::npos)
          continue;
      }
      Listbox1->AddRow(std::vector<std::string> {name, category, DirectoryEntry::Text(server, "language"), population});
      const int64_t row = Listbox1->LastIndex();
      // The tags carry what the columns do not show: 0 the picture's address, 1 the server's
      // address, 2 the website, 3 the description. Tag 0 changes its type once iconFor or
      // DisplayIcon puts an icon file in place of the text.
      Listbox1->SetCellTagAt(row, 0, PictureAddress(DirectoryEntry::Text(server, "picture")));
      Listbox1->SetCellTagAt(row, 1, address);
      Listbox1->SetCellTagAt(row, 2, WebsiteAddress(DirectoryEntry::Text(server, "website")));
      Listbox1->SetCellTagAt(row, 3, DirectoryEntry::Text(server, "description"));
    }
    Listbox1->SetScrollPosition(scroll);
    SetTitle(TitleFor(count, users));
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::UI, std::string("[DIR] the directory list did not come out right: ") + e.what(), kRed);
  }
}

// An unchecked item hides the servers whose category contains its word; checked items have no say.
// "Teens, Anime" thus goes when Anime is unchecked, even with Teens checked, and a category that
// holds none of the words stays visible whatever the user unchecks.
bool LiveDirectory::ShownCategory(const std::string& category) {
  struct Test {
    const char* item;
    bool caseSensitive;
    const char* fixed;
  } tests[] = {{"CategoryOptionsAdults", true, nullptr},   {"CategoryOptionsAllAges", false, nullptr},
               {"CategoryOptionsAnime", false, "Anime"},   {"CategoryOptionsOther", true, nullptr},
               {"CategoryOptionsProps", true, nullptr},    {"CategoryOptionsScripts", true, nullptr},
               {"CategoryOptionsUnrated", true, nullptr},  {"CategoryOptionsTeens", true, nullptr}};
  for (const Test& t : tests) {
    auto item = DirItem(t.item);
    if (item->Checked()) continue;
    // The word is the item's caption unless the table fixes one. An empty caption is passed over:
    // it would be found in any category and hide all servers.
    const std::string word = t.fixed ? t.fixed : item->Caption();
    if (!word.empty() && contains(category, word, t.caseSensitive)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- the list

bool LiveDirectory::Listbox1_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t) {
  const int64_t n = Listbox1->RowCount();
  if (n == 0 || row >= n) {
    g.SetForeColor(Theme::GetColor("bg_panel"));
    g.FillRect(0, 0, g.Width() + 1, g.Height() + 1);
    return true;
  }
  g.SetForeColor(Theme::GetColor(row == Listbox1->ListIndex() ? "accent" : "bg_panel"));
  g.FillRect(0, 0, g.Width(), g.Height());
  return true;
}

std::string LiveDirectory::IconFileName(const std::string& address) {
  // Drops the scheme and all slashes, so that a whole address becomes one file name:
  // host/pics/a.png is kept as hostpicsa.png. PicFileFor and iconFor both use it, hence a picture
  // has the same name in either folder.
  std::string name = address;
  if (const size_t at = name.find("https://"); at != std::string::npos) name.erase(at, 8);
  if (const size_t at = name.find("http://"); at != std::string::npos) name.erase(at, 7);
  std::string out;
  for (char c : name)
    if (c != '/') out += c;
  return out;
}

// Replaces the picture address in tag 0 by an icon file as soon as one can be had. It runs with
// each painting of the name cell and returns at once when the tag is a file already. While a
// download is under way the address stays in the tag, for DisplayIcon finds the row by it.
void LiveDirectory::iconFor(int64_t row) {
  std::any tag = Listbox1->CellTagAt(row, 0);
  const std::string* address = std::any_cast<std::string>(&tag);
  if (!address) return;
  const std::string url = *address;
  if (url == DefaultLogoAddress(true) || url == DefaultLogoAddress(false)) {
    const fw::FolderItem& res = Globals::App.ResourceFiles;
    fw::FolderItem logo = res ? res.Child("defaultKeldarLogo.png") : fw::FolderItem();
    if (logo && logo.Exists()) {
      MyPicture p(logo, false);
      if (p.Width > 0) {
        Listbox1->SetCellTagAt(row, 0, logo);
        return;
      }
    }
  }
  // Without a default icon the text goes on to the icon folder: a failed row's tag names
  // the portal logo's file there, shown once a whole copy of it lies in the folder.
  if (!IconUrlUsable(url)) {
    if (fw::FolderItem d = DefaultIcon()) {
      Listbox1->SetCellTagAt(row, 0, d);
      return;
    }
  }
  const std::string name = IconFileName(url);
  fw::FolderItem file;
  if (iconFolder && !name.empty() && name.size() < 200) {
    try {
      file = iconFolder.Child(name);
    } catch (...) {
      file = {};
    }
  }
  if (!file) {
    FailedIconUrls.insert(url);
    if (fw::FolderItem d = DefaultIcon()) Listbox1->SetCellTagAt(row, 0, d);
    return;
  }
  // As in the page's folder, a lock marks a finished icon. The row tag remembers that this row has
  // asked, otherwise each repaint could start another download of the same address.
  if (!file.Exists() || !file.Locked()) {
    const std::any rowTag = Listbox1->RowTagAt(row);
    const bool* asked = std::any_cast<bool>(&rowTag);
    if (!(asked && *asked) && !IconSoccer->LookupUrl(url)) {
      Listbox1->SetRowTagAt(row, true);
      IconSoccer->DownloadFile(file, url, kListedPictures);
    }
    return;
  }
  MyPicture p(file, false);
  if (p.Width > 0) {
    Listbox1->SetCellTagAt(row, 0, file);
    return;
  }
  file.SetLocked(false);
  file.Delete();
  FailedIconUrls.insert(url);
  if (fw::FolderItem d = DefaultIcon()) Listbox1->SetCellTagAt(row, 0, d);
}

std::shared_ptr<fw::Picture> LiveDirectory::nativeIcon(const fw::FolderItem& file) {
  const std::string key = file.Name();
  if (auto it = NativeIconStore.find(key); it != NativeIconStore.end()) return it->second;
  // A missing file is not remembered, as it may appear later; a file that fails to open is stored
  // as null and not tried again until ProccessInfo empties the store.
  if (!file.Exists()) return nullptr;
  std::shared_ptr<fw::Picture> picture;
  try {
    picture = fw::Picture::Open(file.NativePath());
  } catch (...) {
    picture = nullptr;
  }
  NativeIconStore[key] = picture;
  return picture;
}

bool LiveDirectory::Listbox1_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column) {
  if (column != 0) {
    g.SetForeColor(Theme::GetColor("text_secondary"));
    return false;
  }
  if (row < 0 || row >= Listbox1->RowCount()) return false;
  iconFor(row);
  const int64_t f = Listbox1->RowHeight(), W = g.Width();
  const std::any tag = Listbox1->CellTagAt(row, 0);
  fw::FolderItem icon;
  if (const auto* file = std::any_cast<fw::FolderItem>(&tag)) icon = *file;
  else icon = DefaultIcon();
  if (icon) {
    if (auto pic = nativeIcon(icon); pic && pic->Width() >= 1 && pic->Height() >= 1) {
      const int64_t pw = pic->Width(), ph = pic->Height();
      // Fits the picture into a square as high as the row and keeps its proportions: with f = 50 a
      // picture of 100 by 50 gets dw = 50 and dh = 50 * 50 / 100 = 25, drawn at x = 0 and y = 12.
      // The size test above keeps the division away from zero.
      int64_t dw = f, dh = f;
      if (ph < pw) dh = f * ph / pw;
      else if (pw < ph) dw = f * pw / ph;
      g.DrawPicture(*pic, double((f - dw) / 2), double((f - dh) / 2), double(dw), double(dh));
    }
  }
  const bool selected = row == Listbox1->ListIndex();
  g.SetTextFont("Tahoma");
  g.SetTextSize(12);
  g.SetBold(true);
  g.SetForeColor(Theme::GetColor(selected ? "bg_window" : "text_primary"));
  g.DrawString(Listbox1->CellValueAt(row, 0), double(f + 5), 17, double(W - f - 5));
  if (f <= 25) return true;
  g.SetTextSize(9);
  g.SetBold(false);
  g.SetForeColor(Theme::GetColor("text_secondary"));
  std::string s = tagText(Listbox1->CellTagAt(row, 2));
  const double a = double(int64_t(W - f - 12));
  if (g.TextWidth(s) > a) {
    while (fw::String::Len(s) > 3 && g.TextWidth(s + "...") > a) s = fw::String::Left(s, fw::String::Len(s) - 1);
    s += "...";
  }
  g.DrawString(s, double(f + 7), double(f - 10), a);
  return true;
}

bool LiveDirectory::Listbox1_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result) {
  if (column != 3) return false;
  // Population is compared as a number, for as text "9" would come after "10". The sign is turned
  // round, so that more users sort first: 200 against 30 gives -1. The other columns are left to
  // the list.
  const int64_t a = DirectoryEntry::WholeNumber(Listbox1->CellValueAt(row1, 3)), b = DirectoryEntry::WholeNumber(Listbox1->CellValueAt(row2, 3));
  result = a == b ? 0 : (a > b ? -1 : 1);
  return true;
}

bool LiveDirectory::Listbox1_CellClick(int64_t row, int64_t) {
  if (!fw::Mouse::IsContextualClick()) return false;
  Listbox1->EraseSelections();
  Listbox1->SelectRow(row);
  auto menu = fw::MenuItem::Create("DirectoryRowMenu");
  auto add = [&](const std::string& caption, int64_t tag) {
    auto item = fw::PopUpItem::Create("", caption);
    // Tag 0 stands for no tag, which leaves the separator without one. The tags must be int64_t,
    // the exact type that the any_cast below asks for; with an int it would give null and the
    // choice would do nothing.
    if (tag) item->SetTag(tag);
    menu->Append(item);
  };
  add(Strings::gotoo() + " Keldar", 5);
  add(Strings::gotowebsite(), 4);
  add("-", 0);
  // A server's name and addresses are shown as they are: an "&" in them marks no key.
  const auto copy = [](const std::string& text) { return Strings::copy() + ": " + fw::MenuItem::LiteralCaption(text); };
  add(copy(tagText(Listbox1->CellTagAt(row, 1))), 1);
  add(copy(tagText(Listbox1->CellTagAt(row, 2))), 2);
  add(copy(Listbox1->CellValueAt(row, 0)), 3);
  auto chosen = menu->PopUp();
  const int64_t* tag = chosen ? std::any_cast<int64_t>(&chosen->Tag()) : nullptr;
  if (!tag) return false;
  switch (*tag) {
    case 5: Connect(row); break;
    case 4:
      if (const std::string link = WebLink(tagText(Listbox1->CellTagAt(row, 2))); !link.empty() && OpenInBrowser)
        OpenInBrowser(link);
      break;
    case 1: fw::Clipboard::SetText(tagText(Listbox1->CellTagAt(row, 1))); break;
    case 2: fw::Clipboard::SetText(tagText(Listbox1->CellTagAt(row, 2))); break;
    case 3: fw::Clipboard::SetText(Listbox1->CellValueAt(row, 0)); break;
    default: break;
  }
  return false;
}

void LiveDirectory::Connect(int64_t row) {
  if (row < 0 || row >= Listbox1->RowCount()) return;
  if (ShowMainWindow) ShowMainWindow();
  Globals::newconnection(false, true, tagText(Listbox1->CellTagAt(row, 1)), "");
}

void LiveDirectory::Listbox1_DoubleClick() { Connect(Listbox1->ListIndex()); }
void LiveDirectory::gotoButton_Action() { Connect(Listbox1->ListIndex()); }

void LiveDirectory::Listbox1_MouseMove(int64_t x, int64_t y) {
  if (!descriptTip || Listbox1->RowCount() == 0) return;
  const int64_t row = Listbox1->RowFromXY(x, y), column = Listbox1->ColumnFromXY(x, y);
  if (row >= 0 && row < Listbox1->RowCount() && column == 0) {
    const std::any tag = Listbox1->CellTagAt(row, 3);
    const std::string* text = std::any_cast<std::string>(&tag);
    if (!text) return;
    const std::string t = text->empty() ? Strings::nodescriptionprovided() : *text;
    const std::string title = fw::String::Left(Listbox1->CellValueAt(row, 0), 100);
    // The tip is shown anew when its content changes, not with every move inside a cell.
    if (descriptTip->Text() != t || descriptTip->Title() != title) {
      descriptTip->SetText(t);
      descriptTip->SetTitle(title);
      descriptTip->Show();
    }
    return;
  }
  // Clearing the texts matters: coming back to the same row would otherwise find them equal and
  // not show the tip.
  descriptTip->Hide();
  descriptTip->SetTitle("");
  descriptTip->SetText("");
}

// ---------------------------------------------------------------- icons

bool LiveDirectory::IconUrlUsable(const std::string& address) const {
  if (address.empty() || FailedIconUrls.count(address)) return false;
  const std::string lower = fw::String::Lowercase(address);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

fw::FolderItem LiveDirectory::DefaultIcon() const {
  try {
    const fw::FolderItem& res = Globals::App.ResourceFiles;
    if (!res) return {};
    fw::FolderItem f = res.Child("defaultKeldarLogo.png");
    return f && f.Exists() ? f : fw::FolderItem();
  } catch (...) {
    return {};
  }
}

void LiveDirectory::DisplayIcon(const fw::FolderItem& icon, const std::string& address) {
  for (int64_t r = 0; r < Listbox1->RowCount(); ++r) {
    const std::any tag = Listbox1->CellTagAt(r, 0);
    const std::string* text = std::any_cast<std::string>(&tag);
    // The search does not stop at the first hit, since several servers may share a picture. Rows
    // whose tag is a file already are passed over.
    if (text && fw::String::Equals(*text, address)) {
      Listbox1->SetCellTagAt(r, 0, icon);
      Listbox1->Refresh(false);
    }
  }
}

void LiveDirectory::IconFailed(const std::string& address) {
  if (address.empty()) return;
  FailedIconUrls.insert(address);
  if (fw::FolderItem d = DefaultIcon()) {
    DisplayIcon(d, address);
    return;
  }
  // Without the default icon, the portal's default logo when the icon folder holds it.
  const std::string name = IconFileName(DefaultLogoAddress(true));
  for (int64_t r = 0; r < Listbox1->RowCount(); ++r) {
    const std::any tag = Listbox1->CellTagAt(r, 0);
    const std::string* text = std::any_cast<std::string>(&tag);
    if (text && fw::String::Equals(*text, address)) {
      Listbox1->SetCellTagAt(r, 0, name);
      Listbox1->Refresh(false);
    }
  }
}

void LiveDirectory::IconKeepFailed(const std::string& address, const std::exception& error) {
  // Called from catch blocks, so nothing may escape. Logging and marking have a try each: if the
  // log line fails, the address is still marked and the rows still get the default icon.
  try {
    const auto* r = dynamic_cast<const fw::RuntimeException*>(&error);
    const std::string stack = r ? fw::String::ReplaceAllB(r->Stack(), "\n", " < ") : std::string();
    std::string line = "[DIR] the picture of " + address + " could not be kept: " +
                       (r ? std::string(r->TypeName()) : std::string("exception")) + " " +
                       std::to_string(r ? r->ErrorNumber() : 0) + " " + error.what() + " | " + stack;
    Globals::DebugLogCat(Globals::UI, fw::String::Left(line, 1200), kRed);
  } catch (...) {
  }
  try {
    FailedIconUrls.insert(address);
    if (fw::FolderItem d = DefaultIcon()) DisplayIcon(d, address);
  } catch (...) {
  }
}

void LiveDirectory::IconSoccer_ReceivedFile(const fw::FolderItem& file, const std::string& address) {
  try {
    // The folder tells the two kinds of download apart: a file in picFolder belongs to the page
    // and is kept as it came, others are icons for the classic rows and get scaled.
    if (file && picFolder && file.Parent() && file.Parent().NativePath() == picFolder.NativePath()) {
      if (!file.Exists()) {
        IconFailed(address);
        return;
      }
      // Locked before sending, because the lock makes the file count as complete: if the page is
      // not ready, SendPagePictures finds it later without a download. SendPagePicture may still
      // unlock and delete it when it is no known picture.
      fw::FolderItem(file).SetLocked(true);
      if (mWebMode && mWebReady) SendPagePicture(address, file);
      return;
    }
    if (!file || !file.Exists()) {
      IconFailed(address);
      return;
    }
    MyPicture picture(file, false);
    if (picture.Width < 1) {
      fw::FolderItem doomed(file);
      doomed.SetLocked(false);
      doomed.Delete();
      IconFailed(address);
      return;
    }
    auto small = picture.Resize(100, 100, 7, false);
    if (!small) throw fw::UnsupportedFormatException("the picture could not be scaled");
    // An icon that cannot be written over the download is no complete icon: kept unlocked.
    if (!small->SaveToFile(file)) throw fw::IOException("the icon could not be written");
    fw::FolderItem(file).SetLocked(true);
    DisplayIcon(file, address);
  } catch (const std::exception& e) {
    IconKeepFailed(address, e);
  }
}

// Serves pictures and the directory request alike, so the address decides at the end whether the
// page must hear of a failed list. What a broken transfer left in the file is deleted.
void LiveDirectory::IconSoccer_Error(const fw::FolderItem& file, const std::string& address) {
  try {
    IconFailed(address);
    if (file) fw::FolderItem(file).Delete();
    // The directory's own request failed: the refresh button lets the user ask again.
    if (address == Bookmarks::DirectoryURL()) {
      refreshButton->SetEnabled(true);
      SendDirectoryFailed();
    }
  } catch (const std::exception& e) {
    IconKeepFailed(address, e);
  }
}

void LiveDirectory::IconSoccer_DataReceived(std::string_view data, HTTP11Socket& socket) {
  auto* transfer = dynamic_cast<HTTPfileSoc*>(&socket);
  // Looks at a file transfer while nothing is counted as complete yet, as a greeting can stand
  // only at the start; the test needs four bytes.
  if (!transfer || transfer->percentComplete != 0 || data.size() < 4) return;
  const std::string first = fw::String::Lowercase(std::string(data.substr(0, 4)));
  // A chat server's greeting, in either byte order: the address leads to no web server.
  if (first != "ryit" && first != "tiyr") return;
  IconFailed(transfer->currentUrl);
  transfer->InternalError();
}

bool LiveDirectory::_FileRefreshIcons_Action() {
  refreshButton->Push();
  const fw::FolderItem& data = Globals::App.UserSupport;
  fw::FolderItem folder = data ? data.Child("Live Directory Icons") : fw::FolderItem();
  if (folder && folder.Exists()) {
    auto items = folder.Children();
    for (size_t i = items.size(); i-- > 0;) {
      items[i].SetLocked(false);
      items[i].Delete();
    }
  }
  // With the files gone, failed addresses may be asked for again too.
  FailedIconUrls.clear();
  return true;
}
