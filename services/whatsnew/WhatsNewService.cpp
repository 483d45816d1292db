/*
 * Fetches the release feed, picks the releases worth showing, writes them out as a page and opens
 * the window on it; it also sends the page's tracking events. CheckOnLaunch and ShowFromMenu both
 * start a fetch and differ in one shared flag, which later decides the filter, whether a failure
 * is reported and whether closing marks the release as seen. The result comes back through hooks,
 * so Install has to run before the first fetch. From there the path is OnFetchSucceeded,
 * FilterItems, ShowDialog and BuildCarouselHTML.
 */
#include "services/whatsnew/WhatsNewService.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/InFlight.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "net/TransferHooks.h"
#include "net/WhatsNewSocket.h"
#include "net/WhatsNewTrackSocket.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "platform/files/PrivateFiles.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "services/whatsnew/WhatsNew.h"
#include "services/whatsnew/WhatsNewPage.h"

namespace WhatsNewService {

// Holds the socket of the latest fetch. answerTheMenu also reads it as the sign that a request is
// still open.
std::shared_ptr<WhatsNewSocket> mSocket;
// Set before the fetch starts and read when its result arrives.
bool mReinvokedFromMenu = false;
// Holds the sockets of posts under way, which would otherwise lose their last owner when
// PostTrackEvent returns; ForgetTrackSender takes them out.
std::vector<std::shared_ptr<WhatsNewTrackSocket>> mTrackSenders;

namespace {
// A missing or null value gives the fallback. An object throws, and inside the loops over items
// and cards that drops just the entry in hand.
std::string textOf(const fw::JSONItem& item, const char* key, const char* fallback) {
  const fw::Variant v = item.Lookup(key, fw::Variant());
  if (v.IsNil()) return fallback;
  if (v.GetType() == fw::Variant::Type::Object) throw fw::TypeMismatchException(std::string("\"") + key + "\" is no text");
  return v.StringValue();
}

int64_t codeOf(const fw::JSONItem& item) { return item.Lookup("__versionCode", fw::Variant(int64_t(0))).IntegerValue(); }

// A launch shows the newest releases up to this many: their order takes time by the square
// of their count, and a feed of many thousands would hold the program still for minutes.
constexpr size_t kMaxLaunchItems = 100;

// The candidates of the highest codes, kMaxLaunchItems of them, in the order they came.
void keepNewest(std::vector<fw::JSONItem>& candidates, std::vector<int64_t>& codes) {
  if (candidates.size() <= kMaxLaunchItems) return;
  std::vector<size_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts positions instead of the items, newest first. The sort is stable, so among equal codes
  // the earlier ones in the feed are kept at the cut.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return codes[a] > codes[b]; });
  order.resize(kMaxLaunchItems);
  // Back to feed order. Of 150 candidates, the 50 with the lowest codes are gone and the other 100
  // stand as they came, with items and codes still matching by index.
  std::sort(order.begin(), order.end());
  std::vector<fw::JSONItem> keptItems;
  std::vector<int64_t> keptCodes;
  for (size_t i : order) {
    keptItems.push_back(candidates[i]);
    keptCodes.push_back(codes[i]);
  }
  candidates.swap(keptItems);
  codes.swap(keptCodes);
}

// The leading decimal number of a text, cut toward zero; 0 without one.
int64_t leadingNumber(const std::string& s) {
  // Reads "12beta" as 12, "-3" as -3 and "v2" as 0. Just the sign and the digits are handed to
  // strtod, so an exponent or a hexadecimal prefix has no effect.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == digits) return 0;
  const double v = std::strtod(s.substr(start, i - start).c_str(), nullptr);
  // Clamped before the cast, since converting a double outside the range of int64_t is undefined.
  if (!(v < 9.2e18)) return INT64_MAX;
  if (!(v > -9.2e18)) return INT64_MIN;
  return int64_t(v);
}

// The page goes where no other local user can plant or swap it.
std::string pageFolder() {
  // The runtime folder belongs to one user, but the temporary folder used in its place may be
  // shared, so the user id in the name keeps two users' pages apart.
  std::string base = fw::EnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.empty()) base = fw::SpecialFolder::Temporary().NativePath();
  return base + "/keldarchat-whatsnew-" + std::to_string(::getuid());
}
}  // namespace

std::string CurrentPlatform() { return "lin"; }

int64_t VersionToCode(const std::string& version) {
  if (version.empty()) return 0;
  const std::vector<std::string> parts = fw::String::Split(version, ".");
  if (parts.size() < 4) return 0;
  // Unsigned arithmetic, because huge parts then wrap around where signed overflow would be
  // undefined.
  uint64_t code = uint64_t(leadingNumber(parts[0])) * 10000000u + uint64_t(leadingNumber(parts[1])) * 1000000u +
                  uint64_t(leadingNumber(parts[2])) * 100u + uint64_t(leadingNumber(parts[3]));
  return int64_t(code);
}

// Without a list of platforms an item is meant for all of them; an empty list matches none.
bool ItemMatchesPlatform(const fw::JSONItem& item, const std::string& platform) {
  if (!item.HasName("platforms") || item.TypeOf("platforms") != fw::JSONItem::Type::Array) return true;
  const fw::JSONItem list = item.Child("platforms");
  for (int64_t i = 0; i < list.Count(); ++i)
    if (fw::String::Equals(list.ValueAt(i).StringValue(), platform)) return true;
  return false;
}

std::vector<fw::JSONItem> FilterItems(const fw::JSONItem& items) {
  std::vector<fw::JSONItem> candidates;
  std::vector<int64_t> codes;  // beside the candidates, read once
  if (!items.IsArray()) return candidates;
  const std::string platform = CurrentPlatform();
  const int64_t code = Globals::AppVersionCode();
  const int64_t seen = Pref::lastSeenWhatsNew;
  for (int64_t i = 0; i < items.Count(); ++i) {
    try {
      if (items.TypeAt(i) != fw::JSONItem::Type::Object) continue;
      fw::JSONItem item = items.ChildAt(i);
      if (!ItemMatchesPlatform(item, platform)) continue;
      const int64_t v = VersionToCode(textOf(item, "version", ""));
      // Keeps codes from 1 up to the running version and, at launch, only those above the last one
      // seen. With 12000304 running and 12000200 seen, 12000300 stays and 12000305 goes. A menu
      // request skips the test against the seen code, so a release can be read again.
      if (v < 1 || v > code || (!mReinvokedFromMenu && v <= seen)) continue;
      // The code travels inside the item, where ShowDialog reads it back through codeOf.
      item.SetValue("__versionCode", fw::Variant(v));
      candidates.push_back(item);
      codes.push_back(v);
    } catch (...) {
      // This item is dropped; the others go on.
    }
  }
  if (candidates.empty()) return candidates;
  if (!mReinvokedFromMenu) {
    keepNewest(candidates, codes);
    // Sorts by falling code and swaps both lists together, so the newest release comes first. The
    // cut above bounds this to 4950 comparisons.
    for (size_t k = 0; k + 1 < candidates.size(); ++k)
      for (size_t l = k + 1; l < candidates.size(); ++l)
        if (codes[k] < codes[l]) {
          std::swap(candidates[k], candidates[l]);
          std::swap(codes[k], codes[l]);
        }
    return candidates;
  }
  // The menu shows one release, the newest; among equal codes the first in the feed wins.
  size_t best = 0;
  for (size_t k = 1; k < candidates.size(); ++k)
    if (codes[k] > codes[best]) best = k;
  return {candidates[best]};
}

std::string FeedURL() { return WhatsNewSocket::FeedURL(Pref::languageOverride); }

void FetchFeed() {
  try {
    // Stored before Fetch is called, so that a failure inside that call still finds an open
    // request to answer.
    mSocket = std::make_shared<WhatsNewSocket>();
    Globals::StallMark("WhatsNew.FetchFeed before Get");
    mSocket->Fetch(FeedURL());
    Globals::StallMark("WhatsNew.FetchFeed after Get");
  } catch (...) {
    OnFetchFailed();
  }
}

void CheckOnLaunch() {
  // FilterItems could let nothing through in this case, so the fetch is saved.
  if (Pref::lastSeenWhatsNew >= Globals::AppVersionCode()) {
    Globals::StallMark("WhatsNew.CheckOnLaunch skipped");
    return;
  }
  Globals::StallMark("WhatsNew.CheckOnLaunch in");
  mReinvokedFromMenu = false;
  FetchFeed();
  Globals::StallMark("WhatsNew.CheckOnLaunch out");
}

void ShowFromMenu() {
  mReinvokedFromMenu = true;
  FetchFeed();
}

namespace {
// Quiet at start-up, but a person who chose the menu item is waiting for an answer: it
// comes once per request, after the socket's own event has finished.
void answerTheMenu(const std::string& text) {
  // Read before the socket is dropped, because both the flag and the socket are needed to tell an
  // open menu request. A second call for the same request finds no socket and stays silent.
  const bool asked = mReinvokedFromMenu && mSocket;
  mSocket = nullptr;
  if (!asked) return;
  mReinvokedFromMenu = false;
  fw::CallLater(0, [text] { fw::MessageBox(text); });
}
}  // namespace

void OnFetchFailed() { answerTheMenu(Strings::whatsnewLoadFailed()); }

void OnFetchSucceeded(const std::string& body) {
  try {
    const fw::JSONItem feed = fw::JSONItem::Parse(body);
    // The feed has to be an object with an array named "items"; any other JSON is handled like a
    // failed download.
    if (feed.IsArray() || !feed.HasName("items") || feed.TypeOf("items") != fw::JSONItem::Type::Array) {
      OnFetchFailed();
      return;
    }
    const std::vector<fw::JSONItem> list = FilterItems(feed.Child("items"));
    // Loaded, but nothing for this version: trying again would not help.
    if (list.empty()) {
      answerTheMenu(Strings::whatsnewNothingNew());
      return;
    }
    ShowDialog(list);
  } catch (...) {
    OnFetchFailed();
  }
}

// For text between double quotes in the page's script. The "<" is written as an escape because a
// closing script tag inside a string would end the script element; JavaScript turns it back into
// the same character.
std::string JsEscape(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlEscape(const std::string& s) { return StringUtils::HtmlEscape(s); }

bool MediaAddressAllowed(const std::string& address) {
  // Capitals and surrounding blanks are evened out for the test only; the caller goes on with the
  // address as it was.
  const std::string lower = fw::String::Lowercase(fw::String::Trim(address));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// Joins the cards of all releases into one list, each card carrying the version and tier of its
// release, as the page knows nothing of releases. Two releases with 3 and 2 cards give a carousel
// of 5.
std::string BuildCarouselHTML(const std::vector<fw::JSONItem>& items) {
  std::string cards;
  bool first = true;
  std::string heading = "What's New", subheading;
  for (size_t n = 0; n < items.size(); ++n) {
    const fw::JSONItem& item = items[n];
    const std::string version = textOf(item, "version", ""), tier = textOf(item, "tier", "beta");
    // Taken before the cards are looked at, so the newest release names the page even if it has no
    // usable card.
    if (n == 0) {
      heading = textOf(item, "title", "What's New");
      subheading = textOf(item, "subtitle", "");
    }
    fw::JSONItem list = fw::JSONItem::NewArray();
    try {
      if (!item.HasName("cards") || item.TypeOf("cards") != fw::JSONItem::Type::Array) continue;
      list = item.Child("cards");
    } catch (...) {
      continue;
    }
    for (int64_t i = 0; i < list.Count(); ++i) {
      try {
        if (list.TypeAt(i) != fw::JSONItem::Type::Object) continue;
        const fw::JSONItem card = list.ChildAt(i);
        const std::string media = textOf(card, "media", "");
        // A feed over plain http must not point the page at a local file or a script.
        const bool hasMedia = !media.empty() && MediaAddressAllowed(media);
        // The card is built completely before it is added. If a field throws, neither the list nor
        // the comma logic has been touched, and the script stays valid.
        std::string one = "{title:\"" + JsEscape(textOf(card, "title", "")) + "\",body:\"" +
                          JsEscape(textOf(card, "body", "")) + "\",media:" +
                          (hasMedia ? "\"" + JsEscape(media) + "\"" : std::string("null")) + ",mediaCaption:\"" +
                          JsEscape(textOf(card, "mediaCaption", "")) + "\",version:\"" + JsEscape(version) +
                          "\",tier:\"" + JsEscape(tier) + "\"}";
        if (!first) cards += ",";
        cards += one;
        first = false;
      } catch (...) {
        // This card is left out whole.
      }
    }
  }
  const std::string labels = "{prev:\"" + JsEscape(Strings::previous()) + "\",next:\"" + JsEscape(Strings::whatsnewNext()) +
                             "\",gotIt:\"" + JsEscape(Strings::whatsnewGotIt()) + "\"}";
  WhatsNewPage::Parts parts;
  parts.theme = Pref::chatLogDark ? "dark" : "light";
  parts.heading = HtmlEscape(heading);
  parts.subheading = subheading.empty() ? std::string() : HtmlEscape(subheading);
  parts.previous = HtmlEscape(Strings::previous());
  parts.next = HtmlEscape(Strings::whatsnewNext());
  // The version pill depends on the number of releases, not of cards: with a single release it
  // would say the same on every card.
  parts.script = "var CARDS=[" + cards + "];var LABELS=" + labels + ";var SHOW_PILL=" +
                 (items.size() >= 2 ? "true" : "false") + ";";
  return WhatsNewPage::Document(parts);
}

// The page is written before the window is fetched, so a folder or file that cannot be made leaves
// no empty window behind.
void ShowDialog(const std::vector<fw::JSONItem>& items) {
  if (items.empty()) return;
  const std::string html = BuildCarouselHTML(items);
  const std::string folder = pageFolder();
  std::string error;
  if (!fw::MakePrivateFolder(folder, error)) return;
  // One file per running program, as for the chat log's page: a second instance of the
  // user's must not show, or overwrite, this one's cards.
  const std::string path = folder + "/" + fw::RunFileName("whatsnew-", ".html");
  if (!fw::WritePrivateFile(path, html, error)) return;
  fw::RemoveFilesOfEndedRuns(folder, "whatsnew-", ".html");
  auto window = WhatsNew::Instance();
  window->viewer->LoadURL(fw::FolderItem(path).URLPath());
  // The first item has the highest code, as FilterItems returns the newest first. Closing the
  // window then marks this one code, which covers the older releases shown with it.
  window->mCurrentVersionCode = codeOf(items.front());
  window->mReinvokedFromMenu = mReinvokedFromMenu;
  window->Show();
}

std::string TrackRecord(const std::string& event, int64_t card, int64_t total, const std::string& version,
                        const std::string& tier) {
  fw::JSONItem record;
  record.SetValue("event", fw::Variant(event));
  record.SetValue("version", fw::Variant(version));
  record.SetValue("tier", fw::Variant(tier));
  record.SetValue("card", fw::Variant(card));
  record.SetValue("total", fw::Variant(total));
  record.SetValue("platform", fw::Variant(CurrentPlatform()));
  record.SetValue("ua", fw::Variant(Globals::UserAgent()));
  record.SetValue("appversion", fw::Variant(Globals::AppVersionCode()));
  // Without a key the field is left out, not sent empty.
  if (!Pref::UserKey.empty()) record.SetValue("userkey", fw::Variant(Pref::UserKey));
  return record.ToString();
}

void PostTrackEvent(const std::string& event, int64_t card, int64_t total, const std::string& version,
                    const std::string& tier) {
  try {
    const std::string body = TrackRecord(event, card, total, version, tier);
    auto socket = std::make_shared<WhatsNewTrackSocket>();
    // Listed before sending, so the socket already has an owner when the transfer starts.
    mTrackSenders.push_back(socket);
    socket->Send(body);
  } catch (...) {
    // The event is lost; tracking never reaches the user.
  }
}

void ForgetTrackSender(WhatsNewTrackSocket* socket) { Globals::ForgetInFlight(mTrackSenders, socket); }

// The network side reports through these hooks, so results reach this code only once they are set.
void Install() {
  TransferHooks::WhatsNewFetchSucceeded = OnFetchSucceeded;
  TransferHooks::WhatsNewFetchFailed = OnFetchFailed;
  TransferHooks::WhatsNewForgetTrackSender = ForgetTrackSender;
}

}  // namespace WhatsNewService
