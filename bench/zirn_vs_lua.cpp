// Zirnscript loops beside their Lua 5.4 twins (the same algorithm, the same result), each a
// whole run repeated. Lua is loaded in-process from liblua5.4 (Debian liblua5.4-dev) at
// start, so the benchmark needs no link flags of its own. Each Lua twin reports the median
// time of its Zirnscript loop's runs over the median of its own as "zirn_over_lua" and
// prints the ratio, both timed in this thread's processor time (run with
// --benchmark_repetitions=5: the last line of a kind is then the median of five).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lua5.4/lua.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "script/commands/ZirnIntegerPass.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnManager.h"

namespace {

// --- Lua through dlsym ---------------------------------------------------------------
struct Lua {
  lua_State* (*newstate)();
  void (*openlibs)(lua_State*);
  int (*loadstring)(lua_State*, const char*);
  int (*pcallk)(lua_State*, int, int, int, lua_KContext, lua_KFunction);
  lua_Integer (*tointegerx)(lua_State*, int, int*);
  void (*settop)(lua_State*, int);
  void (*pushvalue)(lua_State*, int);
  void (*close)(lua_State*);
  const char* (*tolstring)(lua_State*, int, size_t*);

  static Lua& get() {
    static Lua lua = [] {
      void* h = dlopen("liblua5.4.so.0", RTLD_NOW | RTLD_LOCAL);
      if (!h) throw std::runtime_error("liblua5.4.so.0 not found (install liblua5.4-dev)");
      Lua l {};
      auto sym = [h](const char* name) {
        void* p = dlsym(h, name);
        if (!p) throw std::runtime_error(std::string("missing Lua symbol ") + name);
        return p;
      };
      l.newstate = reinterpret_cast<decltype(l.newstate)>(sym("luaL_newstate"));
      l.openlibs = reinterpret_cast<decltype(l.openlibs)>(sym("luaL_openlibs"));
      l.loadstring = reinterpret_cast<decltype(l.loadstring)>(sym("luaL_loadstring"));
      l.pcallk = reinterpret_cast<decltype(l.pcallk)>(sym("lua_pcallk"));
      l.tointegerx = reinterpret_cast<decltype(l.tointegerx)>(sym("lua_tointegerx"));
      l.settop = reinterpret_cast<decltype(l.settop)>(sym("lua_settop"));
      l.pushvalue = reinterpret_cast<decltype(l.pushvalue)>(sym("lua_pushvalue"));
      l.close = reinterpret_cast<decltype(l.close)>(sym("lua_close"));
      l.tolstring = reinterpret_cast<decltype(l.tolstring)>(sym("lua_tolstring"));
      return l;
    }();
    return lua;
  }
};

// Time spent by this thread: on a loaded machine the wall clock also counts the other
// programs' turns, which would make both sides of a ratio noise.
double threadNs() {
  timespec t {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// A script run stops at 500,000 steps, so a loop kind that would take longer than one run
// may take is timed as `runs` whole runs of the script, and its twin as as many of its chunk.
struct LoopKind {
  const char* name;
  const char* zirn;                                          // the script; leaves the result in R
  std::function<void(ZirnExecutionContext&)> prepare;        // sets variables of each fresh context
  const char* luaSetup;
  const char* lua;                                           // a chunk returning the result
  int64_t expected;
  int runs;
};

// The time of every timed iteration, by kind, for the ratio of medians (the few short
// calls the library makes to size a run count barely move a median).
std::map<std::string, std::vector<double>> gZirnRuns, gLuaRuns;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void runLua(benchmark::State& state, const LoopKind& k) {
  Lua& L = Lua::get();
  lua_State* s = L.newstate();
  L.openlibs(s);
  if (L.loadstring(s, k.luaSetup) != 0 || L.pcallk(s, 0, 0, 0, 0, nullptr) != 0 || L.loadstring(s, k.lua) != 0) {
    state.SkipWithError(L.tolstring(s, -1, nullptr));
    L.close(s);
    return;
  }
  double totalNs = 0;
  for (auto _ : state) {
    const double t0 = threadNs();
    int64_t got = 0;
    for (int r = 0; r < k.runs; ++r) {
      L.pushvalue(s, -1);
      if (L.pcallk(s, 0, 1, 0, 0, nullptr) != 0) {
        state.SkipWithError(L.tolstring(s, -1, nullptr));
        L.close(s);
        return;
      }
      got = L.tointegerx(s, -1, nullptr);
      L.settop(s, -2);
    }
    const double ns = threadNs() - t0;
    totalNs += ns;
    gLuaRuns[k.name].push_back(ns);
    if (got != k.expected) {
      state.SkipWithError(("wrong Lua result " + std::to_string(got)).c_str());
      break;
    }
  }
  L.close(s);
  if (state.iterations() == 0) return;
  double zirn = median(gZirnRuns[k.name]), lua = median(gLuaRuns[k.name]);
  if (zirn > 0 && lua > 0) {
    state.counters["zirn_over_lua"] = zirn / lua;
    std::printf("%s: Zirnscript / Lua = %.2f\n", k.name, zirn / lua);
  }
}

void runZirn(benchmark::State& state, const LoopKind& k) {
  ZirnManager m;
  std::string error;
  m.OnTrace = [&](const std::string& t) { error = t; };
  ZirnRef<ZirnTokenList> list = m.parser->tokenize(k.zirn, 0, false);
  for (auto _ : state) {
    int64_t got = 0;
    double ns = 0;
    for (int r = 0; r < k.runs; ++r) {
      state.PauseTiming();
      auto ctx = zirnMake<ZirnExecutionContext>(&m);
      if (k.prepare) k.prepare(*ctx);
      state.ResumeTiming();
      const double t0 = threadNs();
      m.executeTokenListWithContext(*list, *ctx);
      ns += threadNs() - t0;
      state.PauseTiming();
      got = ctx->variableStore->getVariable("R")->value()->toInteger();
      ctx->Destructor();
      state.ResumeTiming();
    }
    gZirnRuns[k.name].push_back(ns);
    if (!error.empty() || got != k.expected) {
      state.SkipWithError(error.empty() ? ("wrong Zirnscript result " + std::to_string(got)).c_str() : error.c_str());
      break;
    }
  }
}

ZirnRef<ZirnToken> integerArray(int64_t n) {
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  for (int64_t i = 0; i < n; ++i) array->data->elements.push_back(zirnMake<IntegerToken>(i, int64_t(-1)));
  return ZirnRef<ZirnToken>(array);
}

void set(ZirnExecutionContext& c, const char* name, ZirnRef<ZirnToken> value) {
  c.variableStore->getVariable(name)->setValue(std::move(value));
}

// The sums the loops compute, worked out here so that both sides are checked against them.
int64_t sumOf(int64_t n, const std::function<int64_t(int64_t)>& f) {
  int64_t s = 0;
  for (int64_t i = 0; i < n; ++i) s += f(i);
  return s;
}

// The words of the text kinds and what one pass adds for each.
const std::string kWords[] = {"alpha", "bob", "carol", "delta", "echo", "foxtrot", "golf", "bob"};
bool holdsO(const std::string& w) { return w.find('o') != std::string::npos; }
int64_t wordTest(const std::string& w) { return (w == "bob" ? 1 : 0) + (holdsO(w) ? 2 : -1) + (w != "echo" ? 3 : 0); }
int64_t textBuilt(const std::string& w) { return int64_t(w.size()) + 1 + (holdsO(w) ? 1 : 0) + (w == "bob" ? 1 : 0); }

const std::vector<LoopKind>& loopKinds() {
  static const ZirnRef<ZirnToken> kArray40k = integerArray(40000);
  static const std::vector<LoopKind> kinds = {
      // The three first kinds.
      {"integer loop", "0 I = 0 R = { I R += I ++ } { I 30000 < } WHILE", nullptr, "",
       "local i, s = 0, 0 while i < 30000 do s = s + i i = i + 1 end return s", int64_t(29999) * 30000 / 2, 28},
      {"string building", "0 I = \"\" S = { \"x\" S &= I ++ } { I 10000 < } WHILE S STRLEN R =", nullptr, "",
       "local s, i = '', 0 while i < 10000 do s = s .. 'x' i = i + 1 end return #s", 10000, 8},
      {"array sum", "0 R = { R += } A FOREACH", [](ZirnExecutionContext& c) { set(c, "A", kArray40k); },
       "t = {} for i = 1, 40000 do t[i] = i - 1 end", "local t, s = t, 0 for i = 1, #t do s = s + t[i] end return s",
       int64_t(39999) * 40000 / 2, 22},
      // *, %, += and ++ in a WHILE, 50,000 turns an iteration: two runs of 25,000, as many as
      // a run's steps allow.
      {"product modulo sum", "0 I = 0 R = { I I * 1000 % R += I ++ } { I 25000 < } WHILE", nullptr, "",
       "local i, s = 0, 0 while i < 25000 do s = s + i * i % 1000 i = i + 1 end return s",
       sumOf(25000, [](int64_t i) { return i * i % 1000; }), 2},
      // Integer arithmetic with % and /.
      {"modulo and division", "0 I = 0 R = { I 7 % I 3 / + R += I ++ } { I 25000 < } WHILE", nullptr, "",
       "local i, s = 0, 0 while i < 25000 do s = s + (i % 7 + i // 3) i = i + 1 end return s",
       sumOf(25000, [](int64_t i) { return i % 7 + i / 3; }), 18},
      // == and != in IF and IFELSE.
      {"comparisons",
       "0 I = 0 R = { { R ++ } I 3 % 0 == IF { 2 R += } { 1 R -= } I 5 % 1 != IFELSE I ++ } { I 12000 < } WHILE",
       nullptr, "",
       "local i, s = 0, 0 while i < 12000 do if i % 3 == 0 then s = s + 1 end "
       "if i % 5 ~= 1 then s = s + 2 else s = s - 1 end i = i + 1 end return s",
       sumOf(12000, [](int64_t i) { return (i % 3 == 0 ? 1 : 0) + (i % 5 != 1 ? 2 : -1); }), 22},
      // An array filled with PUT and read with GET.
      {"array put and get",
       "10000 ARRAY A = 0 I = { I I * A I PUT I ++ } { I 10000 < } WHILE "
       "0 I = 0 R = { A I GET R += I ++ } { I 10000 < } WHILE",
       nullptr, "",
       "local a, i, s = {}, 0, 0 while i < 10000 do a[i + 1] = i * i i = i + 1 end "
       "i = 0 while i < 10000 do s = s + a[i + 1] i = i + 1 end return s",
       sumOf(10000, [](int64_t i) { return i * i; }), 18},
      // An array filled with PUT and summed with FOREACH.
      {"array foreach", "20000 ARRAY A = 0 I = { I 3 * A I PUT I ++ } { I 20000 < } WHILE 0 R = { R += } A FOREACH",
       nullptr, "",
       "local a, i, s = {}, 0, 0 while i < 20000 do a[i + 1] = i * 3 i = i + 1 end "
       "for _, v in ipairs(a) do s = s + v end return s",
       sumOf(20000, [](int64_t i) { return i * 3; }), 12},
      // A hash filled and looked up by key.
      {"hash by key",
       "0 I = { I H \"k\" I ITOA & PUT I ++ } { I 6000 < } WHILE "
       "0 I = 0 R = { H \"k\" I ITOA & GET R += I ++ } { I 6000 < } WHILE",
       [](ZirnExecutionContext& c) { set(c, "H", zirnMake<HashToken>(nullptr, false, -1)); }, "",
       "local h, i, s = {}, 0, 0 while i < 6000 do h['k' .. i] = i i = i + 1 end "
       "i = 0 while i < 6000 do s = s + h['k' .. i] i = i + 1 end return s",
       sumOf(6000, [](int64_t i) { return i; }), 4},
      // Concatenation with length and substring calls.
      {"strings",
       "\"hello world, how are you\" T = \"\" U = 0 I = 0 R = "
       "{ \"ab\" U &= U STRLEN R += T I 10 % 3 SUBSTRING STRLEN R += I ++ } { I 8000 < } WHILE",
       nullptr, "",
       "local t, u, i, s = 'hello world, how are you', '', 0, 0 while i < 8000 do u = u .. 'ab' s = s + #u "
       "s = s + #string.sub(t, i % 10 + 1, i % 10 + 3) i = i + 1 end return s",
       sumOf(8000, [](int64_t i) { return 2 * (i + 1) + 3; }), 4},
      // A block called in a loop.
      {"exec", "{ R += } F = 0 I = 0 R = { I F EXEC I ++ } { I 20000 < } WHILE", nullptr, "",
       "local s, i = 0, 0 local function f(x) s = s + x end while i < 20000 do f(i) i = i + 1 end return s",
       sumOf(20000, [](int64_t i) { return i; }), 20},
      // Pure built-ins: number and text conversions.
      {"conversions", "0 I = 0 R = { I ITOA ATOI R += I ITOA STRLEN R += I ++ } { I 20000 < } WHILE", nullptr, "",
       "local s, i = 0, 0 while i < 20000 do s = s + tonumber(tostring(i)) s = s + #tostring(i) i = i + 1 end return s",
       sumOf(20000, [](int64_t i) { return i + int64_t(std::to_string(i).size()); }), 4},
      // Branches in branches.
      {"branches",
       "0 I = 0 R = { { { 1 R += } { 2 R += } I 3 % 1 == IFELSE } { 3 R += } I 2 % 0 == IFELSE "
       "{ R ++ } I 7 % 3 > IF I ++ } { I 12000 < } WHILE",
       nullptr, "",
       "local s, i = 0, 0 while i < 12000 do if i % 2 == 0 then if i % 3 == 1 then s = s + 1 else s = s + 2 end "
       "else s = s + 3 end if i % 7 > 3 then s = s + 1 end i = i + 1 end return s",
       sumOf(12000, [](int64_t i) { return (i % 2 == 0 ? (i % 3 == 1 ? 1 : 2) : 3) + (i % 7 > 3 ? 1 : 0); }), 16},
      // Shaped like a room script: a text test, a table lookup, a counter.
      {"room script",
       "[ \"alice\" \"bob\" \"carol\" \"dave\" ] NAMES = 0 I = 0 R = "
       "{ NAMES I 4 % GET W = { R ++ } W \"bob\" == IF { 2 R += } W \"a\" SUBSTR IF I ++ } { I 10000 < } WHILE",
       nullptr, "",
       "local names, s, i = {'alice', 'bob', 'carol', 'dave'}, 0, 0 while i < 10000 do local w = names[i % 4 + 1] "
       "if w == 'bob' then s = s + 1 end if string.find(w, 'a', 1, true) then s = s + 2 end i = i + 1 end return s",
       sumOf(10000, [](int64_t i) { return i % 4 == 1 ? 1 : 2; }), 6},
      // Word tests: == and SUBSTR of texts taken from an array under IF and IFELSE, counting
      // matches.
      {"word tests",
       "[ \"alpha\" \"bob\" \"carol\" \"delta\" \"echo\" \"foxtrot\" \"golf\" \"bob\" ] WORDS = 0 I = 0 R = "
       "{ WORDS I 8 % GET W = { R ++ } W \"bob\" == IF { 2 R += } { R -- } W \"o\" SUBSTR IFELSE "
       "{ 3 R += } W \"echo\" != IF I ++ } { I 10000 < } WHILE",
       nullptr, "",
       "local words, s, i = {'alpha', 'bob', 'carol', 'delta', 'echo', 'foxtrot', 'golf', 'bob'}, 0, 0 "
       "while i < 10000 do local w = words[i % 8 + 1] if w == 'bob' then s = s + 1 end "
       "if string.find(w, 'o', 1, true) then s = s + 2 else s = s - 1 end if w ~= 'echo' then s = s + 3 end "
       "i = i + 1 end return s",
       sumOf(10000, [](int64_t i) { return wordTest(kWords[i % 8]); }), 6},
      // The same with a block of other commands that a rare pass takes.
      {"word tests with a rare command",
       "[ \"alpha\" \"bob\" \"carol\" \"delta\" \"echo\" \"foxtrot\" \"golf\" \"bob\" ] WORDS = 0 I = 0 R = "
       "{ WORDS I 8 % GET W = { R ++ } W \"bob\" == IF { 2 R += } { R -- } W \"o\" SUBSTR IFELSE "
       "{ 3 R += } W \"echo\" != IF { W UPPERCASE POP } I 1000 % 999 == IF I ++ } { I 10000 < } WHILE",
       nullptr, "",
       "local words, s, i = {'alpha', 'bob', 'carol', 'delta', 'echo', 'foxtrot', 'golf', 'bob'}, 0, 0 "
       "while i < 10000 do local w = words[i % 8 + 1] if w == 'bob' then s = s + 1 end "
       "if string.find(w, 'o', 1, true) then s = s + 2 else s = s - 1 end if w ~= 'echo' then s = s + 3 end "
       "if i % 1000 == 999 then local _ = string.upper(w) end i = i + 1 end return s",
       sumOf(10000, [](int64_t i) { return wordTest(kWords[i % 8]); }), 6},
      // A short text built per pass, parts added under text tests.
      {"text building in IF",
       "[ \"alpha\" \"bob\" \"carol\" \"delta\" ] WORDS = 0 I = 0 R = "
       "{ WORDS I 4 % GET W = W \".\" & S = { \"+\" S &= } W \"o\" SUBSTR IF { \"!\" S &= } W \"bob\" == IF "
       "S STRLEN R += I ++ } { I 8000 < } WHILE",
       nullptr, "",
       "local words, s, i = {'alpha', 'bob', 'carol', 'delta'}, 0, 0 while i < 8000 do local w = words[i % 4 + 1] "
       "local t = w .. '.' if string.find(w, 'o', 1, true) then t = t .. '+' end if w == 'bob' then t = t .. '!' end "
       "s = s + #t i = i + 1 end return s",
       sumOf(8000, [](int64_t i) { return textBuilt(kWords[i % 4]); }), 6},
      // A hash looked up by text keys taken from an array inside WHILE.
      {"hash by text key",
       "[ \"red\" \"green\" \"blue\" \"cyan\" \"gold\" ] K = 0 I = { I 1 + H K I GET PUT I ++ } { I 5 < } WHILE "
       "0 I = 0 R = { H K I 5 % GET GET R += I ++ } { I 10000 < } WHILE",
       [](ZirnExecutionContext& c) { set(c, "H", zirnMake<HashToken>(nullptr, false, -1)); }, "",
       "local h, k, s, i = {}, {'red', 'green', 'blue', 'cyan', 'gold'}, 0, 0 for j = 1, 5 do h[k[j]] = j end "
       "while i < 10000 do s = s + h[k[i % 5 + 1]] i = i + 1 end return s",
       sumOf(10000, [](int64_t i) { return i % 5 + 1; }), 6},
      // The same with the key given to a name first and a test of the word beside it.
      {"hash by a named text key",
       "[ \"red\" \"green\" \"blue\" \"cyan\" \"gold\" ] K = 0 I = { I 1 + H K I GET PUT I ++ } { I 5 < } WHILE "
       "0 I = 0 R = { K I 5 % GET W = H W GET R += { R ++ } W \"blue\" == IF I ++ } { I 10000 < } WHILE",
       [](ZirnExecutionContext& c) { set(c, "H", zirnMake<HashToken>(nullptr, false, -1)); }, "",
       "local h, k, s, i = {}, {'red', 'green', 'blue', 'cyan', 'gold'}, 0, 0 for j = 1, 5 do h[k[j]] = j end "
       "while i < 10000 do local w = k[i % 5 + 1] s = s + h[w] if w == 'blue' then s = s + 1 end i = i + 1 end return s",
       sumOf(10000, [](int64_t i) { return i % 5 + 1 + (i % 5 == 2 ? 1 : 0); }), 6},
  };
  return kinds;
}

// Each kind's Zirnscript run, then its twin.
const bool kRegistered = [] {
  // ZIRN_TOKEN_RUN=1 times every loop without the whole-pass form, to show what it gives.
  if (const char* v = std::getenv("ZIRN_TOKEN_RUN"); v && *v == '1') ZirnIntegerPass::enabled = false;
  // ZIRN_WATCH_ESC=1 runs as the program does, with Esc in the keyboard map to be watched.
  if (const char* v = std::getenv("ZIRN_WATCH_ESC"); v && *v == '1') Globals::Keys[Globals::kEsc] = 53;
  for (const LoopKind& k : loopKinds()) {
    benchmark::RegisterBenchmark((std::string("Zirn/") + k.name).c_str(), [&k](benchmark::State& s) { runZirn(s, k); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Lua/") + k.name).c_str(), [&k](benchmark::State& s) { runLua(s, k); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
