// Typed reads from memory blocks in both byte orders, and text encoding conversions: the
// work every incoming server message and every chat line goes through.
#include <benchmark/benchmark.h>

#include "platform/base/MemoryBlock.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"

namespace {

void BM_MemoryBlockReads(benchmark::State& state) {
  fw::MemoryBlock mb(4096);
  // Set before the fill, so the values are written and read in the same order. Argument 1 is the
  // little-endian run and 0 the big-endian one.
  mb.SetLittleEndian(state.range(0) != 0);
  for (int64_t i = 0; i + 8 <= mb.Size(); i += 8) mb.SetUInt64Value(i, static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull);
  for (auto _ : state) {
    uint64_t sum = 0;
    // Each 8-byte step reads bytes 0 to 3, 4 to 5, then 0 to 7 again; the bound stops at offset
    // 4088, so no read passes the end.
    for (int64_t i = 0; i + 8 <= mb.Size(); i += 8) {
      // Without the cast to unsigned, a negative value would be sign-extended into the upper half
      // of the sum.
      sum += static_cast<uint32_t>(mb.Int32Value(i));
      sum += mb.UInt16Value(i + 4);
      sum += static_cast<uint64_t>(mb.Int64Value(i));
    }
    benchmark::DoNotOptimize(sum);
  }
  // Counts the block once per pass, 4,096 bytes, though the overlapping reads fetch 14 bytes in
  // each of 512 steps, 7,168 in all.
  state.SetBytesProcessed(state.iterations() * mb.Size());
}
BENCHMARK(BM_MemoryBlockReads)->Arg(1)->Arg(0)->ArgName("little");

std::string chatText() {
  // Whole sentences are appended, so the text ends somewhat past 4,096 bytes and never inside a
  // multi-byte character.
  std::string s;
  while (s.size() < 4096) s += "Hello café — “quoted” talk with ümlauts and plain ASCII words. ";
  return s;
}

void BM_EncodeFromUTF8(benchmark::State& state, const char* name) {
  const fw::TextEncoding enc = fw::TextEncoding::FromInternetName(name);
  const std::string text = chatText();
  for (auto _ : state) benchmark::DoNotOptimize(enc.FromUTF8(text));
  // The rate is in UTF-8 bytes taken in, whatever the size of the output; BM_DecodeToUTF8 counts
  // encoded bytes instead, so for UTF-16 the two rates have different bases.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_EncodeFromUTF8, windows1252, "windows-1252");
BENCHMARK_CAPTURE(BM_EncodeFromUTF8, macintosh, "macintosh");
BENCHMARK_CAPTURE(BM_EncodeFromUTF8, utf16, "UTF-16LE");

void BM_DecodeToUTF8(benchmark::State& state, const char* name) {
  const fw::TextEncoding enc = fw::TextEncoding::FromInternetName(name);
  // Encoded once outside the loop, so only the decoding is timed.
  const std::string bytes = enc.FromUTF8(chatText());
  for (auto _ : state) benchmark::DoNotOptimize(enc.ToUTF8(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK_CAPTURE(BM_DecodeToUTF8, windows1252, "windows-1252");
BENCHMARK_CAPTURE(BM_DecodeToUTF8, macintosh, "macintosh");
BENCHMARK_CAPTURE(BM_DecodeToUTF8, utf8, "UTF-8");
BENCHMARK_CAPTURE(BM_DecodeToUTF8, utf16, "UTF-16LE");

void BM_CutUTF8(benchmark::State& state) {
  const std::string text = chatText();
  for (auto _ : state) benchmark::DoNotOptimize(fw::CutUTF8(text, 254));
}
BENCHMARK(BM_CutUTF8);

void BM_CaseBlindInStr(benchmark::State& state) {
  // The one match stands at the very end and in the other case, so each search has to cross the
  // whole text and fold case to find it.
  const std::string text = chatText() + "NEEDLE";
  for (auto _ : state) benchmark::DoNotOptimize(fw::String::InStr(text, "needle"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CaseBlindInStr);

}  // namespace
