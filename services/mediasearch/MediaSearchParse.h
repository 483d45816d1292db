#pragma once
// The two services' answers read into result records. Nothing when the body is empty or an
// object that is malformed; an empty list for anything without results, a body that is no
// object included. Elements that are not objects are skipped, and so is every element
// that names neither a thumbnail nor an asset.
#include <optional>
#include <string>

#include "services/mediasearch/GiphySearchResult.h"

namespace MediaSearchParse {
std::optional<GiphyResults> Giphy(const std::string& body);
std::optional<GiphyResults> Pixabay(const std::string& body, bool video);
}  // namespace MediaSearchParse
