// The data commands beside plain libraries doing the same work in the same run: JSONTOHASH
// and HASHTOJSON beside nlohmann::json's parse and dump of the same 100 KB object, REGEXP
// beside PCRE2 compiling and matching without machine code (with the options ours sets),
// GREPSTR of a classic pattern of many "?" beside PCRE2 escaping them,
// REPLACEALL beside a plain find-and-append loop, IMPLODE of 10,000 elements beside a
// plain join. Each reports the median time of ours over the plain median as
// "ours_over_plain", and our median as "ours_us" (both in this thread's processor time).
#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "script/engine/JSONzirn.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnManager.h"

namespace {

using bench_clock::median;
using bench_clock::threadNs;

// 1,000 entries, each an array nesting another array and an object: about 100 KB.
std::string jsonText() {
  std::string s = "{";
  for (int i = 0; i < 1000; ++i) {
    char entry[160];
    std::snprintf(entry, sizeof entry,
                  "%s\"entry_%04d\":[%d,%d.25,\"name %d with a few words\",[true,false,null,[%d,%d]],{\"x\":%d}]",
                  i ? "," : "", i, i, i, i, i * 3, i * 7, i);
    s += entry;
  }
  return s + "}";
}

// Each timed iteration runs `script` once (its variables set by `prepare`) and then the
// plain twin once, so a machine that slows down or speeds up meanwhile moves both sides of
// the ratio alike.
template <class Prepare, class Plain>
void pair(benchmark::State& state, const std::string& script, Prepare prepare, Plain plain) {
  ZirnManager m;
  std::string error;
  m.OnTrace = [&](const std::string& t) { error = t; };
  ZirnRef<ZirnTokenList> list = m.parser->tokenize(script, 0, false);
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  prepare(*ctx->variableStore);
  std::vector<double> ours, plains;
  for (auto _ : state) {
    double t0 = threadNs();
    m.executeTokenListWithContext(*list, *ctx);
    ours.push_back(threadNs() - t0);
    state.PauseTiming();
    ctx->stack->stack.clear();
    state.ResumeTiming();
    t0 = threadNs();
    plain();
    plains.push_back(threadNs() - t0);
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  if (median(plains) > 0) state.counters["ours_over_plain"] = median(ours) / median(plains);
  state.counters["ours_us"] = median(ours) / 1000;
  ctx->Destructor();
  m.Destroy();
}

void setText(ZirnVariableStore& store, const char* name, std::string text) {
  store.getVariable(name)->setValue(zirnMake<StringToken>(std::move(text), -1));
}

void BM_JsonToHash100KB(benchmark::State& state) {
  const std::string text = jsonText();
  pair(
      state, "T JSONTOHASH POP", [&](ZirnVariableStore& s) { setText(s, "T", text); },
      [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
}
BENCHMARK(BM_JsonToHash100KB)->Unit(benchmark::kMicrosecond);

void BM_HashToJson100KB(benchmark::State& state) {
  const nlohmann::json j = nlohmann::json::parse(jsonText());
  pair(
      state, "H HASHTOJSON POP",
      [](ZirnVariableStore& s) { s.getVariable("H")->setValue(ZirnRef<ZirnToken>(JSONzirn::parseZirn(jsonText()))); },
      [&] { benchmark::DoNotOptimize(j.dump()); });
}
BENCHMARK(BM_HashToJson100KB)->Unit(benchmark::kMicrosecond);

// A 1 KB subject whose one match stands near its end.
std::string subject1KB() {
  std::string s;
  while (s.size() < 1000) s += "plain words and numbers 12345, ";
  return s + "mail keldar@example.com";
}
const char* const kPattern = R"((\w+)@(\w+)\.com)";

void BM_RegexpOn1KB(benchmark::State& state) {
  const std::string subject = subject1KB();
  pair(
      state, "S P REGEXP POP",
      [&](ZirnVariableStore& s) {
        setText(s, "S", subject);
        setText(s, "P", kPattern);
      },
      [&] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED,
                                         PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOTALL, &error,
                                         &offset, nullptr);
        pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
        benchmark::DoNotOptimize(
            pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, md, nullptr));
        pcre2_match_data_free(md);
        pcre2_code_free(code);
      });
}
BENCHMARK(BM_RegexpOn1KB)->Unit(benchmark::kMicrosecond);

// A classic pattern of 28,672 "?" in brackets, each of which GREPSTR's rewrite escapes as one
// match of many in one subject, beside PCRE2 escaping them in one pass of matches that checks
// the subject once.
void BM_GrepstrRewriteOfManyMatches(benchmark::State& state) {
  const std::string pattern = "[" + std::string(28672, '?') + "]";
  pair(
      state, "S P GREPSTR POP",
      [&](ZirnVariableStore& s) {
        setText(s, "S", "a?b");
        setText(s, "P", pattern);
      },
      [&] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>("\\?"), PCRE2_ZERO_TERMINATED,
                                         PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &error, &offset, nullptr);
        pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
        std::string out;
        PCRE2_SIZE at = 0, copied = 0;
        uint32_t options = 0;  // the first match checks the subject, the later ones need not
        while (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), at, options, md,
                           nullptr) > 0) {
          const PCRE2_SIZE* found = pcre2_get_ovector_pointer(md);
          out.append(pattern, copied, found[0] - copied).append("\\?");
          copied = at = found[1];
          options = PCRE2_NO_UTF_CHECK;
        }
        out.append(pattern, copied, std::string::npos);
        benchmark::DoNotOptimize(out);
        pcre2_match_data_free(md);
        pcre2_code_free(code);
      });
}
BENCHMARK(BM_GrepstrRewriteOfManyMatches)->Unit(benchmark::kMicrosecond);

// About 1 MB of words, the searched one every 60 bytes or so.
std::string text1MB() {
  std::string s;
  while (s.size() < (1 << 20)) s += "the quick brown fox jumps over the lazy keldar dog again; ";
  return s;
}

void BM_ReplaceAll1MB(benchmark::State& state) {
  const std::string text = text1MB();
  const std::string find = "keldar", with = "chat";
  pair(
      state, "R F T REPLACEALL POP",
      [&](ZirnVariableStore& s) {
        setText(s, "T", text);
        setText(s, "F", find);
        setText(s, "R", with);
      },
      [&] {
        std::string out;
        size_t at = 0;
        for (size_t pos; (pos = text.find(find, at)) != std::string::npos; at = pos + find.size())
          out.append(text, at, pos - at).append(with);
        out.append(text, at, std::string::npos);
        benchmark::DoNotOptimize(out);
      });
}
BENCHMARK(BM_ReplaceAll1MB)->Unit(benchmark::kMicrosecond);

// Ten thousand elements, strings and integers, joined with a separator (the bar: 1 ms),
// beside the same join of plain strings.
void BM_Implode10000(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < 10000; ++i) texts.push_back(i % 2 ? std::to_string(i) : "element " + std::to_string(i));
  pair(
      state, "A \", \" IMPLODE POP",
      [](ZirnVariableStore& s) {
        auto array = zirnMake<ArrayToken>(nullptr, -1);
        for (int i = 0; i < 10000; ++i)
          array->data->elements.push_back(
              i % 2 ? ZirnRef<ZirnToken>(zirnMake<IntegerToken>(int64_t(i), int64_t(-1)))
                    : ZirnRef<ZirnToken>(zirnMake<StringToken>("element " + std::to_string(i), -1)));
        s.getVariable("A")->setValue(ZirnRef<ZirnToken>(array));
      },
      [&] {
        std::string out;
        for (size_t i = 0; i < texts.size(); ++i) (i ? out.append(", ") : out).append(texts[i]);
        benchmark::DoNotOptimize(out);
      });
}
BENCHMARK(BM_Implode10000)->Unit(benchmark::kMicrosecond);

}  // namespace
