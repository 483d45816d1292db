#pragma once
// The program's one progress window, as the layers above the interface reach it (the
// update download): a headline and a detail line, a bar's end and value. Until the window
// is installed at start-up every call does nothing.
#include <cstdint>
#include <memory>
#include <string>

struct ProgressDisplay {
  virtual ~ProgressDisplay() = default;
  // Shows the window; an empty text leaves that line as it was.
  virtual void Message(const std::string& headline, const std::string& detail) { (void)headline; (void)detail; }
  virtual void Maximum(int64_t maximum) { (void)maximum; }
  virtual void Value(int64_t value) { (void)value; }
  virtual int64_t CurrentValue() const { return 0; }
  virtual void Close() {}

  static std::shared_ptr<ProgressDisplay>& Slot() {
    static std::shared_ptr<ProgressDisplay> installed = std::make_shared<ProgressDisplay>();
    return installed;
  }
  static ProgressDisplay& Get() { return *Slot(); }
  static void Install(std::shared_ptr<ProgressDisplay> d) {
    Slot() = d ? std::move(d) : std::make_shared<ProgressDisplay>();
  }
};
