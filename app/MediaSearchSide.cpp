/*
 * Passes the start-up's two key requests to their asynchronous fetchers, and has the MediaSearch
 * chat command open the search window and end as End::Common. The command does not wait for a key
 * or check for one.
 */
#include "app/MediaSearchSide.h"

#include "app/StartupServices.h"
#include "app/chatcommands/Handlers.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "services/mediasearch/ServiceKeyFetcher.h"

namespace {
struct MediaSearchSide : StartupServices::MediaSearch {
  void FetchGiphyKey() override { GiphyKeyFetcher::FetchAsync(); }
  void FetchPixabayKey() override { PixabayKeyFetcher::FetchAsync(); }
};
}  // namespace

namespace ChatCommands {
End MediaSearch(Command&) {
  GiphySearchDialog::Instance()->Show();
  return End::Common;
}
}  // namespace ChatCommands

void InstallMediaSearch() {
  StartupServices::Install(std::shared_ptr<StartupServices::MediaSearch>(std::make_shared<MediaSearchSide>()));
}
