// What the directory page is sent: its texts and colours, the categories, the servers and
// the user's choices, and the servers' pictures as data addresses.
#include <fstream>
#include <sstream>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "net/HTTPFileManager.h"
#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "platform/gui/MenuItem.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/directory/DirectoryEntry.h"
#include "services/directory/LiveDirectory.h"
#include "ui/Theme.h"

namespace {
const fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);

// The category labels as the page knows them, with their menu items, in the page's order.
const std::pair<const char*, const char*> kPageCategories[] = {
    {"All Ages", "CategoryOptionsAllAges"}, {"Teens", "CategoryOptionsTeens"},   {"Adults", "CategoryOptionsAdults"},
    {"Anime", "CategoryOptionsAnime"},      {"Props", "CategoryOptionsProps"},   {"Scripts", "CategoryOptionsScripts"},
    {"Other", "CategoryOptionsOther"},      {"Unrated", "CategoryOptionsUnrated"}};

// The bytes are gathered in a stream and handed over at the very end, so a false return leaves the
// caller's string as it was. An empty file counts as read: it gives true and no bytes, and PicMime
// then finds no type in them.
bool readFile(const fw::FolderItem& file, std::string& bytes) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  bytes = s.str();
  return true;
}
}  // namespace

// ---------------------------------------------------------------- texts and theme

void LiveDirectory::SendTexts() {
  const std::pair<const char*, std::string> texts[] = {
      {"search", Strings::dirSearch()},
      {"mostUsers", Strings::dirMostUsers()},
      {"name", Strings::dirByName()},
      {"refresh", Strings::refresh()},
      {"go", Strings::gotoo()},
      {"website", Strings::dirWebsite()},
      {"noDescription", Strings::dirNoDescription()},
      {"choose", Strings::dirChoose()},
      {"keldars", Strings::dirKeldars()},
      {"users", Strings::usersonline()},
      {"nothing", Strings::dirNothing()},
      {"loading", Strings::dirLoading()},
      {"hint", Strings::dirHint()},
      {"usersHere", Strings::dirUsersHere()},
      {"adults", Strings::dirAdults()},
      {"waiting", Strings::dirWaiting()},
      {"clear", Strings::dirClear()},
      {"size", Strings::viewsize()},
      {"small", Strings::small()},
      {"medium", Strings::medium()},
      {"large", Strings::large()},
      {"help", Strings::getyourserverlisted()},
      {"allLanguages", Strings::dirAllLanguages()},
  };
  // Builds one object literal, such as {search:"...",mostUsers:"..."}. The names stand in it
  // without quotes, so a new one must be a plain JavaScript identifier; the texts are free wording
  // and go through JSQuote.
  std::string s = "kcDir.setTexts({";
  bool first = true;
  for (const auto& [name, text] : texts) {
    if (!first) s += ',';
    first = false;
    s += name;
    s += ':';
    s += JSQuote(text);
  }
  PageJS(s + "});");
}

void LiveDirectory::SendTheme() {
  const fw::Color bg = Theme::GetColor("bg_window"), text = Theme::GetColor("text_primary"),
                  accent = Theme::GetColor("accent"), success = Theme::GetColor("success");
  const std::pair<const char*, std::string> members[] = {
      {"bg", Theme::HexFromColor(bg)},
      {"panel", Theme::HexFromColor(Theme::GetColor("bg_panel"))},
      {"input", Theme::HexFromColor(Theme::GetColor("bg_input"))},
      {"text", Theme::HexFromColor(text)},
      {"text2", Theme::HexFromColor(Theme::GetColor("text_secondary"))},
      {"border", Theme::HexFromColor(Theme::GetColor("border"))},
      {"accent", Theme::HexFromColor(accent)},
      {"accentText", AccentText(accent)},
      {"hover", MixHex(bg, text, 0.07)},
      {"sel", MixHex(bg, accent, 0.22)},
      {"good", Theme::HexFromColor(success)},
      {"goodBg", MixHex(bg, success, 0.2)},
      {"adult", Theme::HexFromColor(Theme::GetColor("error"))},
      {"shadow", Theme::IsDark ? "rgba(0,0,0,.45)" : "rgba(31,35,40,.15)"},
  };
  std::string s = "kcDir.setTheme({";
  bool first = true;
  for (const auto& [name, value] : members) {
    if (!first) s += ',';
    first = false;
    s += JSQuote(name) + ':' + JSQuote(value);
  }
  PageJS(s + "});");
}

void LiveDirectory::ApplyTheme() {
  // SendTheme has no test of its own, so a theme change in classic mode, or before the page is
  // ready, must stop here.
  if (mWebMode && mWebReady) SendTheme();
}

// ---------------------------------------------------------------- categories, servers, choices

void LiveDirectory::SendCategories() {
  std::string s = "kcDir.setCategories({";
  bool first = true;
  for (const auto& [label, item] : kPageCategories) {
    if (!first) s += ',';
    first = false;
    // The labels are quoted because one holds a space: the object reads {"All
    // Ages":true,"Teens":false,...}. DirItem's answer is used untested, so each item name in
    // kPageCategories must be one that it finds.
    s += JSQuote(label) + (DirItem(item)->Checked() ? ":true" : ":false");
  }
  PageJS(s + "});");
}

// Builds the whole setKeldars statement, the picture addresses and the totals in one pass and
// sends nothing itself. A list or server of the wrong type therefore throws before the page has
// been touched, and SendKeldars turns that into the failure message.
LiveDirectory::KeldarsStatement LiveDirectory::KeldarsFor(const fw::JSONItem& list) {
  KeldarsStatement out;
  if (!list.IsArray()) throw fw::TypeMismatchException("\"directory\" is no list");
  const int64_t count = list.Count();
  // Null entries are counted here although the loop skips them, so the title's count can exceed
  // the servers in the statement: a list of three with one null gives 3 and two objects.
  out.servers = count;
  out.pictures.reserve(size_t(count));
  std::string& s = out.statement;
  s.reserve(size_t(count) * 256 + 32);
  s = "kcDir.setKeldars([";
  bool first = true;
  for (int64_t i = 0; i < count; ++i) {
    const fw::JSONItem::Type type = list.TypeAt(i);
    if (type == fw::JSONItem::Type::Null) continue;
    if (type != fw::JSONItem::Type::Object) throw fw::TypeMismatchException("a server is no object");
    const fw::JSONItem server = list.ChildAt(i);
    // The cleaned address goes both into the statement and into the picture list, because setPic
    // later names a picture by this very string. An empty one is listed too and passed over by
    // SendPagePictures.
    const std::string picture = PictureAddress(DirectoryEntry::Text(server, "picture"));
    out.pictures.push_back(picture);
    const std::string website = WebsiteAddress(DirectoryEntry::Text(server, "website"));
    const std::string population = server.HasName("population") ? DirectoryEntry::Text(server, "population") : "0";
    const int64_t users = DirectoryEntry::WholeNumber(population);
    out.users = DirectoryEntry::AddedUp(out.users, users);
    if (!first) s += ',';
    first = false;
    s += "{name:";
    AppendJSQuoted(s, DirectoryEntry::Text(server, "name"));
    s += ",address:";
    AppendJSQuoted(s, DirectoryEntry::Text(server, "address"));
    s += ",category:";
    AppendJSQuoted(s, DirectoryEntry::Text(server, "category"));
    s += ",language:";
    AppendJSQuoted(s, DirectoryEntry::Text(server, "language"));
    s += ",population:";
    s += std::to_string(users);
    s += ",picture:";
    AppendJSQuoted(s, picture);
    s += ",website:";
    AppendJSQuoted(s, website);
    s += ",description:";
    AppendJSQuoted(s, DirectoryEntry::Text(server, "description"));
    s += '}';
  }
  s += "]);";
  return out;
}

void LiveDirectory::SendKeldars() {
  if (!Bookmarks::liveDirectoryDic) return;
  const fw::JSONItem& dic = *Bookmarks::liveDirectoryDic;
  KeldarsStatement made;
  try {
    // An answer that was no object has become an empty one in ProccessInfo, so it lacks
    // "directory" and ends here as a failure.
    if (!dic.HasName("directory") || dic.TypeOf("directory") != fw::JSONItem::Type::Array) {
      SendDirectoryFailed();
      return;
    }
    made = KeldarsFor(dic.Child("directory"));
  } catch (const std::exception& e) {
    Globals::DebugLogCat(Globals::UI, std::string("[DIR] the directory list did not come out right for the page: ") + e.what(),
                         kRed);
    SendDirectoryFailed();
    return;
  }
  // By now the statement is complete. The pictures go last, so that their setPic calls follow the
  // list that names the same addresses.
  PageJS(made.statement);
  SetTitle(TitleFor(made.servers, made.users));
  SendPagePictures(made.pictures);
}

void LiveDirectory::SendDirectoryFailed() {
  mDirectoryFailed = true;
  if (mWebMode && mWebReady)
    PageJS("kcDir.setFailed(" + JSQuote(Strings::Fill(Strings::directoryloadfailed(), {Strings::refresh()})) + ");");
}

void LiveDirectory::SendPageChoices() {
  PageJS("kcDir.setSort(" + JSQuote(Pref::liveDirectorySort) + ");");
  PageJS("kcDir.setLanguage(" + JSQuote(Pref::liveDirectoryLanguage) + ");");
  PageJS("kcDir.setSize(" + JSQuote(SizeLetter()) + ");");
}

// ---------------------------------------------------------------- pictures

void LiveDirectory::SendDefaultLogo() {
  try {
    const fw::FolderItem logo = DefaultIcon();
    std::string bytes;
    if (!logo || !readFile(logo, bytes)) return;
    PageJS("kcDir.setDefaultLogo(" + JSQuote("data:image/png;base64," + fw::Codec::EncodeBase64(bytes)) + ");");
  } catch (...) {
    // No logo for the page then.
  }
}

void LiveDirectory::SendPagePictures(const std::vector<std::string>& addresses) {
  if (!mWebMode || !mWebReady || !picFolder) return;
  for (const std::string& address : addresses) {
    if (address.empty() || mPicSent.count(address)) continue;
    // The default logo has its own road in SendDefaultLogo, so its addresses are not fetched here;
    // IconUrlUsable also drops the ones that failed before.
    if (IsDefaultPicUrl(address) || !IconUrlUsable(address)) continue;
    fw::FolderItem file = PicFileFor(address);
    if (!file) continue;
    // The lock marks a complete download: IconSoccer_ReceivedFile sets it after the file has
    // arrived. A file without it may be half written, so it is asked for again, unless LookupUrl
    // already knows the address.
    if (file.Exists() && file.Locked()) {
      SendPagePicture(address, file);
      continue;
    }
    if (!IconSoccer->LookupUrl(address)) IconSoccer->DownloadFile(file, address, kListedPictures);
  }
}

// There are three outcomes: a known picture type is sent and remembered; a file that cannot be
// read is left alone and may be tried again; a file too long or of unknown type is deleted and its
// address marked as failed.
void LiveDirectory::SendPagePicture(const std::string& address, const fw::FolderItem& file) {
  std::string bytes;
  std::string type;
  try {
    // A picture goes to the page whole, in one script call: a huge one is refused like a
    // file that is no picture.
    if (file.Length() <= kMaxPagePicture) {
      if (!readFile(file, bytes)) return;
      type = PicMime(bytes);
    }
  } catch (...) {
    return;
  }
  if (!type.empty()) {
    mPicSent.insert(address);
    PageJS("kcDir.setPic(" + JSQuote(address) + "," + JSQuote("data:" + type + ";base64," + fw::Codec::EncodeBase64(bytes)) + ");");
    return;
  }
  try {
    fw::FolderItem doomed(file);
    // Kept pictures are locked, so the lock comes off before the delete. Should either throw, the
    // address is still marked below, and IconUrlUsable refuses it until FailedIconUrls is cleared.
    doomed.SetLocked(false);
    doomed.Delete();
  } catch (...) {
  }
  FailedIconUrls.insert(address);
}

// The type is read from the leading bytes, not from the address or the file name, which may end in
// anything. An empty result makes SendPagePicture discard the file.
std::string LiveDirectory::PicMime(std::string_view data) {
  if (data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "image/png";
  if (data.size() >= 3 && data.substr(0, 3) == "\xFF\xD8\xFF") return "image/jpeg";
  if (data.size() >= 4 && data.substr(0, 4) == "GIF8") return "image/gif";
  // In a RIFF file bytes 4 to 7 hold a length, which differs from picture to picture, so they are
  // left out of the comparison.
  if (data.size() >= 12 && data.substr(0, 4) == "RIFF" && data.substr(8, 4) == "WEBP") return "image/webp";
  return {};
}

fw::FolderItem LiveDirectory::PicFileFor(const std::string& address) const {
  if (!picFolder) return {};
  const std::string name = IconFileName(address);
  if (name.empty() || name.size() >= 200) return {};
  try {
    return picFolder.Child(name);
  } catch (...) {
    return {};
  }
}

bool LiveDirectory::IsDefaultPicUrl(const std::string& address) {
  std::string a = fw::String::Lowercase(address);
  for (size_t at = a.find("://www."); at != std::string::npos; at = a.find("://www.", at + 3)) a.replace(at, 7, "://");
  return a == fw::String::Lowercase(DefaultLogoAddress(true)) || a == fw::String::Lowercase(DefaultLogoAddress(false));
}

void LiveDirectory::ClearPagePictures() {
  if (picFolder && picFolder.Exists()) {
    auto items = picFolder.Children();
    for (size_t i = items.size(); i-- > 0;) {
      try {
        if (items[i].IsFolder()) continue;
        items[i].SetLocked(false);
        items[i].Delete();
      } catch (...) {
      }
    }
  }
  // Both sets go with the files: mPicSent so that the pictures are sent anew, FailedIconUrls so
  // that failed addresses get another try, in the classic rows as well.
  mPicSent.clear();
  FailedIconUrls.clear();
}
