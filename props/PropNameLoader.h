#pragma once
// Collects the names of the bag's records for scripts that name a prop instead of giving
// its id. The names load in timer steps on the loop (a few hundred a step), so the user
// works on meanwhile; a lookup before the end completes the list at once (Finish).
// Everything is off while Pref::disableZirnPropNames is set.
//
// Edges:
// - Each step reads the record count again, so records filed meanwhile are included.
// - Finish always rebuilds the whole list on the caller's side; after it no step runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/Loop.h"

namespace PropM {

class LoadPropNames {
public:
  static constexpr int64_t kNamesPerStep = 300;
  LoadPropNames();
  ~LoadPropNames();
  void Run();   // starts the steps
  void Kill();  // stops them; the list keeps what it holds
  void Step();  // one step (the timer's action)
  static void Finish();
  int64_t next = 0;

private:
  fw::Timer mTimer;
};

// The name of bag record i at index i.
extern std::vector<std::string> PBCachePropNames;
// The running loader, or none.
extern std::shared_ptr<LoadPropNames> PropNameThread;

// The bag was opened: loads the names afresh (while names are on).
void StartPropNameLoader();
// The bag was closed: stops loading.
void StopPropNameLoader();
// Bag record `index` was filed: its name joins a list that holds a name for every record
// before it (a running loader reads it itself). A list that does not, as when names were
// switched on after the bag opened, would give the name another record's index.
void PropNameFiled(int64_t index, const std::string& name);
// The bag index of the last record with this name, −1 when none or names are off.
int64_t FindPropName(const std::string& name);

}  // namespace PropM
