// The media search: a 24-result Giphy answer read into records, beside nlohmann::json
// parsing the same body alone; and one repaint of the grid with 16 animated thumbnails.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "services/mediasearch/GiphySearchDialog.h"
#include "services/mediasearch/MediaSearchParse.h"

namespace {

// As the service answers: every element with its renditions and some of its other members.
std::string giphyAnswer() {
  std::string data;
  for (int i = 0; i < 24; ++i) {
    const std::string id = "xT9IgzoKnwFNmISR8I" + std::to_string(i);
    // Width and height go in as quoted decimals, so the original rendition carries "width":"480"
    // and a reader has to turn text into numbers.
    auto rendition = [&](const char* name, int w, int h) {
      return std::string("\"") + name + "\":{\"height\":\"" + std::to_string(h) + "\",\"width\":\"" +
             std::to_string(w) + "\",\"size\":\"123456\",\"url\":\"https://media1.giphy.com/media/" + id + "/" + name +
             ".gif?cid=abc&rid=" + name + ".gif&ct=s\",\"webp_size\":\"45678\",\"webp\":\"https://media1.giphy.com/media/" +
             id + "/" + name + ".webp?cid=abc&rid=" + name + ".webp&ct=s\",\"frames\":\"24\",\"hash\":\"0f0f0f\"}";
    };
    // The comma comes before each element except the first, which keeps the array valid JSON with
    // no trailing comma.
    data += std::string(i ? "," : "") + "{\"type\":\"gif\",\"id\":\"" + id + "\",\"url\":\"https://giphy.com/gifs/" +
            id + "\",\"slug\":\"dancing-cat-" + id + "\",\"rating\":\"g\",\"title\":\"Dancing Cat Sticker " +
            std::to_string(i) + "\",\"import_datetime\":\"2020-01-01 00:00:00\",\"images\":{" +
            rendition("original", 480, 270) + "," + rendition("fixed_height_small", 178, 100) + "," +
            rendition("fixed_width", 200, 113) + "," + rendition("downsized", 480, 270) +
            "},\"user\":{\"username\":\"someone\",\"display_name\":\"Some One\",\"is_verified\":true}}";
  }
  // The count of 24 repeats the loop bound above, so the two have to change together.
  return "{\"data\":[" + data + "],\"pagination\":{\"total_count\":5000,\"count\":24,\"offset\":0},"
         "\"meta\":{\"status\":200,\"msg\":\"OK\",\"response_id\":\"r\"}}";
}

// Both parsers run in each iteration over the same body, so the time the framework reports is
// their sum. The separate figures come from the steady clock readings and go out as counters.
void BM_ParseGiphyAnswer24(benchmark::State& state) {
  const std::string body = giphyAnswer();
  double ours = 0, plain = 0;
  size_t records = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto results = MediaSearchParse::Giphy(body);
    const auto t1 = std::chrono::steady_clock::now();
    // Both parsed values live until the end of the iteration, so freeing them falls outside the
    // two measured spans, though still inside the framework's own time.
    const auto theirs = nlohmann::json::parse(body);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(theirs.size());
    // A failed parse shows up as 0 records instead of being dereferenced.
    records = results ? results->size() : 0;
    ours += std::chrono::duration<double>(t1 - t0).count();
    plain += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["records"] = double(records);
  state.counters["body_bytes"] = double(body.size());
  // Total seconds become mean milliseconds: 0.012 s over 100 iterations gives 0.12.
  state.counters["ours_ms"] = state.iterations() ? ours * 1000 / double(state.iterations()) : 0;
  // Below 1 means that building the records took less time than the plain JSON parse.
  state.counters["ours_per_nlohmann"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_ParseGiphyAnswer24)->Unit(benchmark::kMicrosecond);

// The grid as the window's canvas shows it: 16 cells, each a 178 × 100 thumbnail of 12
// frames, the first selected.
void BM_GridRepaint16Animated(benchmark::State& state) {
  fw::Application::StartForTests();
  auto w = std::make_shared<GiphySearchDialog>();
  for (int i = 0; i < 16; ++i) {
    auto r = std::make_shared<GiphySearchResult>();
    for (int f = 0; f < 12; ++f) {
      auto p = fw::Picture::New(178, 100, 32);
      auto g = p->Graphics();
      // The largest values are 11 * 20 = 220 and 15 * 15 = 225, so neither channel wraps and every
      // frame has its own colour.
      g->SetForeColor(fw::Color::RGB(uint8_t(f * 20), uint8_t(i * 15), 200));
      g->FillRect(0, 0, 178, 100);
      r->thumbFrames.push_back(p);
      // One delay is pushed per frame, keeping both vectors the same length.
      r->thumbDelays.push_back(40);
    }
    r->thumbPic = r->thumbFrames[0];
    w->mResults.push_back(r);
  }
  w->mSelectedIdx = 0;
  // The canvas is made once, outside the loop, so its allocation is not timed.
  auto canvas = fw::Picture::New(608, 564, 32);
  double now = 1e6;
  // The lambda reads now by reference, so raising it in the loop moves the dialog's time on
  // without sleeping.
  w->Clock = [&now] { return now; };
  for (auto _ : state) {
    now += 50000;
    // The tick is timed together with the drawing and runs before it.
    w->HandleAnimTick();
    w->DrawGrid(*canvas->Graphics());
  }
  fw::DoEvents(1);
}
BENCHMARK(BM_GridRepaint16Animated)->Unit(benchmark::kMillisecond);

}  // namespace
