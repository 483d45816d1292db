/*
 * Turns a service's JSON answer into a list of result records. Giphy and Pixabay each pick a list
 * name and a reader function; walk parses the body, runs the reader on one fresh record per
 * element and decides afterwards whether the record is kept. The readers fill in what they find
 * and leave the other fields untouched, so they need no error path of their own.
 */
#include "services/mediasearch/MediaSearchParse.h"

#include <functional>

#include "platform/data/JSONItem.h"
#include "services/mediasearch/MediaSearchHttp.h"

namespace MediaSearchParse {
namespace {
using namespace MediaSearchHttp;
using Reader = std::function<void(const fw::JSONItem& element, GiphySearchResult& r)>;

std::optional<GiphyResults> walk(const std::string& body, const char* listName, const Reader& read) {
  std::optional<fw::JSONItem> top;
  try {
    top = ParseObject(body);
  } catch (const fw::RuntimeException&) {
    return std::nullopt;
  }
  // Nothing here means an empty body. A body that is no object arrives as an empty object instead,
  // lacks the list and ends as an empty list at the next test.
  if (!top) return std::nullopt;
  GiphyResults out;
  if (!top->HasName(listName) || top->TypeOf(listName) != fw::JSONItem::Type::Array) return out;
  const fw::JSONItem list = top->Child(listName);
  const int64_t n = list.Count();
  out.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) {
    if (list.TypeAt(i) != fw::JSONItem::Type::Object) continue;
    auto r = std::make_shared<GiphySearchResult>();
    read(list.ChildAt(i), *r);
    // Either address is enough, and this can be judged only once the reader has run. A reader that
    // returns early therefore drops its element simply by setting no address.
    if (!r->thumbUrl.empty() || !r->fullUrl.empty()) out.push_back(std::move(r));
  }
  return out;
}

void readGiphy(const fw::JSONItem& e, GiphySearchResult& r) {
  r.id = TextOf(e, "id");
  r.title = TextOf(e, "title");
  const auto images = ObjectOf(e, "images");
  if (!images) return;
  if (const auto small = ObjectOf(*images, "fixed_height_small")) {
    r.thumbUrl = TextOf(*small, "webp");
    // The thumbnail prefers WebP and falls back to the plain address; the full asset below keeps
    // both addresses side by side.
    if (r.thumbUrl.empty()) r.thumbUrl = TextOf(*small, "url");
  }
  if (const auto original = ObjectOf(*images, "original")) {
    r.fullUrl = TextOf(*original, "url");
    r.fullUrlWebp = TextOf(*original, "webp");
    r.fullWidth = SizeOf(*original, "width");
    r.fullHeight = SizeOf(*original, "height");
  }
}

void readPixabayImage(const fw::JSONItem& e, GiphySearchResult& r) {
  r.id = TextOf(e, "id");
  r.title = TextOf(e, "tags");
  r.thumbUrl = TextOf(e, "previewURL");
  r.fullUrl = TextOf(e, "webformatURL");
  r.fullWidth = SizeOf(e, "webformatWidth");
  r.fullHeight = SizeOf(e, "webformatHeight");
}

// "small" gives the sizes and comes first for both addresses; "medium" stands in for the
// address only, "tiny" for the thumbnail only.
void readPixabayVideo(const fw::JSONItem& e, GiphySearchResult& r) {
  r.id = TextOf(e, "id");
  r.title = TextOf(e, "tags");
  const auto videos = ObjectOf(e, "videos");
  if (!videos) return;
  if (const auto small = ObjectOf(*videos, "small")) {
    r.thumbUrl = TextOf(*small, "thumbnail");
    r.fullUrl = TextOf(*small, "url");
    r.fullWidth = SizeOf(*small, "width");
    r.fullHeight = SizeOf(*small, "height");
  }
  // Only the address is replaced: if "small" has a width of 640 but no address, the record pairs
  // the address of "medium" with 640.
  if (r.fullUrl.empty())
    if (const auto medium = ObjectOf(*videos, "medium")) r.fullUrl = TextOf(*medium, "url");
  if (r.thumbUrl.empty())
    if (const auto tiny = ObjectOf(*videos, "tiny")) r.thumbUrl = TextOf(*tiny, "thumbnail");
}
}  // namespace

std::optional<GiphyResults> Giphy(const std::string& body) { return walk(body, "data", readGiphy); }

std::optional<GiphyResults> Pixabay(const std::string& body, bool video) {
  // Both kinds arrive under "hits", so the caller has to say which one it asked for. An element
  // without "videos" that is read as a video gets no address, and walk drops it.
  return walk(body, "hits", video ? Reader(readPixabayVideo) : Reader(readPixabayImage));
}

}  // namespace MediaSearchParse
