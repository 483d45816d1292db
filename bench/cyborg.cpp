// The script editor's colouring on the display: a full run over 150,000 characters (250 ms
// or less), the edit run after one keystroke (15 ms or less), and the scanner alone (30 MB/s
// or more) beside a regular expression finding the same comments and strings; a script's box
// of 16 KiB up on screen (50 ms or less). Run under Xvfb.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/data/RegEx.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "ui/controls/SuperTextArea.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/cyborg/CyborgSyntax.h"
#include "windows/cyborg/ScriptMessageBox.h"

namespace {

std::string Script(size_t chars) {
  static const char* kLines[] = {
      "ON OUTCHAT {\n", "  \"hello \" CHATSTR & CHATSTR =  ; greet\n", "  [ 1 2 3 ] { SAY } FOREACH\n",
      "  # a comment line with words SAY and \"quotes\"\n", "  x 1 + x = x 10 > { BREAK } IF\n", "}\n"};
  std::string s;
  for (size_t i = 0; s.size() < chars; ++i) s += kLines[i % 6];
  s.resize(chars);
  return s;
}

// The run's own time and its phases, from its log line.
std::string Phases(const std::string& line) {
  const size_t at = line.find(" ms = ");
  return at == std::string::npos ? line : line.substr(at > 8 ? at - 8 : 0, 170);
}

std::shared_ptr<CyborgEditor> Editor(const std::string& text) {
  fw::Application::StartForTests();
  static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kc-bench-cyborg";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Cyborg.txt", std::ios::binary) << text;
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  Pref::syntaxHighlight = true;
  auto e = CyborgEditor::Instance();
  if (!fw::RunLoopUntil([&] { return e->Loaded(); }, 20000)) std::fprintf(stderr, "the editor did not load\n");
  return e;
}

void BM_FullRun150k(benchmark::State& state) {
  auto e = Editor(Script(150000));
  for (auto _ : state) {
    e->ApplySyntaxHighlight();
    fw::DoEvents(0);
  }
  state.SetLabel(Phases(e->LastHighlightLine()));
}
BENCHMARK(BM_FullRun150k)->Unit(benchmark::kMillisecond);

void BM_EditRunAfterOneKey(benchmark::State& state) {
  // Room below the colouring limit for the keys typed.
  auto e = Editor(Script(145000));
  auto& area = *e->CustomEditField1;
  e->ApplySyntaxHighlight();
  int64_t at = 70000;
  if (area.Length() > 145000) area.SetText(Script(145000));
  for (auto _ : state) {
    state.PauseTiming();
    area.SetSelection(at, 0);
    area.SetSelectedText("x");
    at += 37;
    state.ResumeTiming();
    e->tmrHighlight_Action();
  }
  state.SetLabel(Phases(e->LastHighlightLine()));
}
BENCHMARK(BM_EditRunAfterOneKey)->Unit(benchmark::kMillisecond);

void BM_Scanner(benchmark::State& state) {
  const std::string text = Script(1 << 20);
  const auto words = CyborgSyntax::CommandSet();
  for (auto _ : state) {
    const auto units = CyborgSyntax::HlReadUnits(text);
    CyborgSyntax::Regions r;
    CyborgSyntax::HlScan(units, words, r);
    benchmark::DoNotOptimize(r.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Scanner)->Unit(benchmark::kMillisecond);

// The same comments and strings found by a regular expression, for the ratio.
void BM_RegExCommentsAndStrings(benchmark::State& state) {
  const std::string text = Script(1 << 20);
  fw::RegEx re;
  re.SearchPattern = "[;#][^\\r\\n]*|\"(?:\\\\.|[^\"\\\\])*\"?";
  for (auto _ : state) {
    int64_t at = 0, found = 0;
    while (auto m = re.Search(text, at)) {
      const int64_t start = m->SubExpressionStartB(0);
      const int64_t length = int64_t(m->SubExpressionString(0).size());
      at = start + std::max<int64_t>(1, length);
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_RegExCommentsAndStrings)->Unit(benchmark::kMillisecond);

// A script's box of the longest text a script may show, from Ask until it is on screen and
// drawn: one unbroken word (0), lines of short words (1), one paragraph of short words (2).
void BM_ScriptBoxUp(benchmark::State& state) {
  fw::Application::StartForTests();
  const char* pieces[] = {"x", "a few words on a line\n", "a few words "};
  std::string text;
  while (text.size() < (16 << 10)) text += pieces[state.range(0)];
  text.resize(16 << 10);
  for (auto _ : state) {
    auto box = std::make_shared<ScriptMessageBox>();
    std::function<void()> poll = [&] {
      if (!box->OnScreen()) return void(fw::CallLater(1, poll));
      fw::DoEvents();
      box->Close();
    };
    fw::CallLater(0, poll);
    box->Ask("The box", text, false);
  }
}
BENCHMARK(BM_ScriptBoxUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
