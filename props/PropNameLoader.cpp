#include "props/PropNameLoader.h"

#include "core/Pref.h"
#include "platform/base/String.h"
#include "props/PropBag.h"

namespace PropM {

std::vector<std::string> PBCachePropNames;
std::shared_ptr<LoadPropNames> PropNameThread;

LoadPropNames::LoadPropNames() {
  mTimer.SetPeriod(1);
  mTimer.Action = [this](fw::Timer&) { Step(); };
}

LoadPropNames::~LoadPropNames() { Kill(); }

void LoadPropNames::Run() {
  PBCachePropNames.clear();
  next = 0;
  mTimer.SetRunMode(fw::Timer::Mode::Multiple);
}

void LoadPropNames::Kill() { mTimer.SetRunMode(fw::Timer::Mode::Off); }

void LoadPropNames::Step() {
  auto& bag = Bag();
  for (int64_t n = 0; n < kNamesPerStep && next < bag.RecordCount(); ++n, ++next)
    PBCachePropNames.push_back(bag.RecordName(next));
  if (next < bag.RecordCount()) return;
  Kill();
  if (PropNameThread.get() == this) {
    // Kept until the next loader ends: this step runs inside the loader's own timer.
    static std::shared_ptr<LoadPropNames> retired;
    retired = std::move(PropNameThread);
  }
}

void LoadPropNames::Finish() {
  if (!PropNameThread) return;
  auto loader = PropNameThread;
  loader->Kill();
  PBCachePropNames.clear();
  auto& bag = Bag();
  for (int64_t i = 0; i < bag.RecordCount(); ++i) PBCachePropNames.push_back(bag.RecordName(i));
  PropNameThread.reset();
}

void StartPropNameLoader() {
  if (Pref::disableZirnPropNames) {
    // The names of the bag opened before would stand at indices of other records here.
    PBCachePropNames.clear();
    return;
  }
  if (PropNameThread) PropNameThread->Kill();
  PropNameThread = std::make_shared<LoadPropNames>();
  PropNameThread->Run();
}

void StopPropNameLoader() {
  if (PropNameThread) PropNameThread->Kill();
  PropNameThread.reset();
}

void PropNameFiled(int64_t index, const std::string& name) {
  if (!Pref::disableZirnPropNames && !PropNameThread && int64_t(PBCachePropNames.size()) == index)
    PBCachePropNames.push_back(name);
}

int64_t FindPropName(const std::string& name) {
  if (Pref::disableZirnPropNames) return -1;
  LoadPropNames::Finish();
  // Letter case is ignored; the newest record of a name wins.
  for (size_t i = PBCachePropNames.size(); i-- > 0;)
    if (fw::String::Equals(PBCachePropNames[i], name)) return int64_t(i);
  return -1;
}

}  // namespace PropM
