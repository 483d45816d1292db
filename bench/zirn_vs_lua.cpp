// Three Zirnscript loops beside their Lua 5.4 twins (the same algorithm), each a whole run
// repeated. Lua is loaded in-process from liblua5.4 (Debian liblua5.4-dev) at start, so the
// benchmark needs no link flags of its own; each Lua twin reports its Zirnscript loop's
// time over its own as "zirn_over_lua" and prints the ratio.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lua5.4/lua.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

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

// Runs `setup` once, then times whole runs of the chunk `loop` (which returns an integer).
void runLua(benchmark::State& state, const char* label, const char* setup, const char* loop, int64_t expected, double zirnNs) {
  Lua& L = Lua::get();
  lua_State* s = L.newstate();
  L.openlibs(s);
  if (L.loadstring(s, setup) != 0 || L.pcallk(s, 0, 0, 0, 0, nullptr) != 0) {
    state.SkipWithError(L.tolstring(s, -1, nullptr));
    L.close(s);
    return;
  }
  if (L.loadstring(s, loop) != 0) {
    state.SkipWithError(L.tolstring(s, -1, nullptr));
    L.close(s);
    return;
  }
  double totalNs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    L.pushvalue(s, -1);
    if (L.pcallk(s, 0, 1, 0, 0, nullptr) != 0) {
      state.SkipWithError(L.tolstring(s, -1, nullptr));
      break;
    }
    int64_t got = L.tointegerx(s, -1, nullptr);
    L.settop(s, -2);
    totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (got != expected) {
      state.SkipWithError("wrong Lua result");
      break;
    }
  }
  L.close(s);
  if (state.iterations() > 0 && zirnNs > 0) {
    double ratio = zirnNs / (totalNs / double(state.iterations()));
    state.counters["zirn_over_lua"] = ratio;
    std::printf("%s: Zirnscript / Lua = %.2f\n", label, ratio);
  }
}

// --- Zirnscript ------------------------------------------------------------------------
double gIntegerNs = 0, gStringNs = 0, gArrayNs = 0;

// Times whole runs of the script; `prepare` sets variables of each run's fresh context.
template <class Prepare, class Check>
void runZirn(benchmark::State& state, const std::string& script, Prepare prepare, Check check, double& perRunNs) {
  ZirnManager m;
  std::string error;
  m.OnTrace = [&](const std::string& t) { error = t; };
  ZirnRef<ZirnTokenList> list = m.parser->tokenize(script, 0, false);
  double totalNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    prepare(*ctx);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    m.executeTokenListWithContext(*list, *ctx);
    totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    bool ok = error.empty() && check(*ctx);
    ctx->Destructor();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError(error.empty() ? "wrong Zirnscript result" : error.c_str());
      break;
    }
  }
  if (state.iterations() > 0) perRunNs = totalNs / double(state.iterations());
}

int64_t variable(ZirnExecutionContext& c, const char* name) { return c.variableStore->getVariable(name)->value()->toInteger(); }

constexpr int64_t kSum = int64_t(29999) * 30000 / 2;
constexpr int64_t kArraySum = int64_t(39999) * 40000 / 2;

void BM_Zirn_IntegerLoop(benchmark::State& state) {
  runZirn(
      state, "0 I = 0 S = { I S += I ++ } { I 30000 < } WHILE", [](ZirnExecutionContext&) {},
      [](ZirnExecutionContext& c) { return variable(c, "S") == kSum; }, gIntegerNs);
}
void BM_Lua_IntegerLoop(benchmark::State& state) {
  runLua(state, "integer loop", "", "local i, s = 0, 0 while i < 30000 do s = s + i i = i + 1 end return s", kSum, gIntegerNs);
}

void BM_Zirn_StringBuilding(benchmark::State& state) {
  runZirn(
      state, "0 I = \"\" S = { \"x\" S &= I ++ } { I 10000 < } WHILE", [](ZirnExecutionContext&) {},
      [](ZirnExecutionContext& c) { return c.variableStore->getVariable("S")->value()->toString().size() == 10000; },
      gStringNs);
}
void BM_Lua_StringBuilding(benchmark::State& state) {
  runLua(state, "string building", "", "local s, i = '', 0 while i < 10000 do s = s .. 'x' i = i + 1 end return #s", 10000, gStringNs);
}

void BM_Zirn_ArraySum(benchmark::State& state) {
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  for (int64_t i = 0; i < 40000; ++i) array->data->elements.push_back(zirnMake<IntegerToken>(i, int64_t(-1)));
  runZirn(
      state, "0 S = { S += } A FOREACH",
      [&](ZirnExecutionContext& c) { c.variableStore->getVariable("A")->setValue(ZirnRef<ZirnToken>(array)); },
      [](ZirnExecutionContext& c) { return variable(c, "S") == kArraySum; }, gArrayNs);
}
void BM_Lua_ArraySum(benchmark::State& state) {
  runLua(state, "array sum", "t = {} for i = 1, 40000 do t[i] = i - 1 end",
         "local t, s = t, 0 for i = 1, #t do s = s + t[i] end return s", kArraySum, gArrayNs);
}

BENCHMARK(BM_Zirn_IntegerLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lua_IntegerLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zirn_StringBuilding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lua_StringBuilding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zirn_ArraySum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lua_ArraySum)->Unit(benchmark::kMicrosecond);

}  // namespace
