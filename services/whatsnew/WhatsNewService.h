#pragma once
// What's new: shortly after start-up, when the running version is newer than the last one
// whose notes the user saw, the feed is fetched and the items for this platform between the
// two versions are shown as a carousel page (Help > What's New... shows the newest item
// whatever was seen). How far the cards were read is posted back, sent and forgotten.
// Every failure is silent: no message, no log line, the seen mark unchanged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/JSONItem.h"

class WhatsNewSocket;
class WhatsNewTrackSocket;

namespace WhatsNewService {

extern std::shared_ptr<WhatsNewSocket> mSocket;
extern bool mReinvokedFromMenu;
extern std::vector<std::shared_ptr<WhatsNewTrackSocket>> mTrackSenders;

void CheckOnLaunch();
void ShowFromMenu();
void FetchFeed();
std::string FeedURL();
void OnFetchSucceeded(const std::string& body);
void OnFetchFailed();

// Items in display order: at launch every new one, highest version first; from the menu
// the newest alone. Each kept item gets "__versionCode".
std::vector<fw::JSONItem> FilterItems(const fw::JSONItem& items);
bool ItemMatchesPlatform(const fw::JSONItem& item, const std::string& platform);
std::string CurrentPlatform();  // "lin"
// a.b.c.d as a x 10,000,000 + b x 1,000,000 + c x 100 + d; 0 for fewer than four parts.
int64_t VersionToCode(const std::string& version);

// Writes the page to a private folder and shows it in the window; nothing for no items.
void ShowDialog(const std::vector<fw::JSONItem>& items);
std::string BuildCarouselHTML(const std::vector<fw::JSONItem>& items);
std::string JsEscape(const std::string& s);
std::string HtmlEscape(const std::string& s);
// Only http and https addresses may become a card's picture or video.
bool MediaAddressAllowed(const std::string& address);

void PostTrackEvent(const std::string& event, int64_t card, int64_t total, const std::string& version,
                    const std::string& tier);
void ForgetTrackSender(WhatsNewTrackSocket* socket);
// The record a tracking post sends, in its member order.
std::string TrackRecord(const std::string& event, int64_t card, int64_t total, const std::string& version,
                        const std::string& tier);

// Points the feed socket's outcomes and the tracking sockets' ends here.
void Install();

}  // namespace WhatsNewService
