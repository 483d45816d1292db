#pragma once
// A binder for the GDI+ wrapper tests: it answers "supported" as asked, records every
// look-up and call with its arguments, answers a set status, and lets a test act inside
// a call (GDI+ calling back) or leave an entry point out.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/GdiPlus.h"

namespace gdiplus_test {

struct Recorded {
  std::string function;
  std::vector<GdiValue> args;
};

class RecordingBinder : public GdiPlusBinder {
public:
  bool supported = true;
  int32_t answer = 0;
  // Answers of a function's next calls, each used once, before answer.
  std::map<std::string, std::deque<int32_t>> queued;
  // The libraries it has functions in.
  std::set<std::string> libraries = {"gdiplus.dll"};
  std::set<std::string> missing;
  std::vector<std::string> lookups;
  std::vector<Recorded> calls;
  // Runs inside the named function's call, with its arguments.
  std::function<void(const std::string&, std::span<GdiValue>)> during;

  bool IsSupported() override { return supported; }
  GdiFunction Bind(std::string_view library, std::string_view function) override {
    lookups.emplace_back(function);
    if (!libraries.count(std::string(library)) || missing.count(std::string(function))) return {};
    return [this, name = std::string(function)](std::span<GdiValue> args) {
      int32_t result = answer;
      if (auto q = queued.find(name); q != queued.end() && !q->second.empty()) {
        result = q->second.front();
        q->second.pop_front();
      }
      calls.push_back({name, std::vector<GdiValue>(args.begin(), args.end())});
      if (during) during(name, args);
      return result;
    };
  }
};

// Installs a recording binder for the test's life and puts the program's own back after.
struct WithBinder {
  std::shared_ptr<RecordingBinder> binder = std::make_shared<RecordingBinder>();
  std::shared_ptr<GdiPlusBinder> before;
  explicit WithBinder(bool supported = true) {
    binder->supported = supported;
    before = GdiPlusBinding::Install(binder);
  }
  ~WithBinder() { GdiPlusBinding::Install(before); }
  RecordingBinder* operator->() { return binder.get(); }
};

// A member's call with what it answers and the status it leaves for GetLastStatus, which
// reads it once: each case runs on a status cleared first.
struct AnswerCase {
  const char* name;
  std::function<int64_t()> call;
  int64_t answer;
  int32_t status;
};
template <size_t N>
void ExpectAnswers(GdiPlusObject& object, const AnswerCase (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    object.GetLastStatus();
    EXPECT_EQ(c.call(), c.answer);
    EXPECT_EQ(object.GetLastStatus(), c.status);
    EXPECT_EQ(object.GetLastStatus(), 0);
  }
}

}  // namespace gdiplus_test
