#pragma once
// A binder for the GDI+ wrapper tests: it answers "supported" as asked, records every
// look-up and call with its arguments, answers a set status, and lets a test act inside
// a call (GDI+ calling back) or leave an entry point out.
#include <gtest/gtest.h>

#include <functional>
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
  std::set<std::string> missing;
  std::vector<std::string> lookups;
  std::vector<Recorded> calls;
  // Runs inside the named function's call, with its arguments.
  std::function<void(const std::string&, std::span<GdiValue>)> during;

  bool IsSupported() override { return supported; }
  GdiFunction Bind(std::string_view library, std::string_view function) override {
    lookups.emplace_back(function);
    if (library != "gdiplus.dll" || missing.count(std::string(function))) return {};
    return [this, name = std::string(function)](std::span<GdiValue> args) {
      calls.push_back({name, std::vector<GdiValue>(args.begin(), args.end())});
      if (during) during(name, args);
      return answer;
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
