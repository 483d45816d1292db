#pragma once
// After a saved room is read back in place: the spots and states that scripts made on
// this client are put back after the saved ones, with the pictures they show. A script
// picture whose id the saved room now uses for another file moves to a free id from
// 20000 upward, and every script state that showed it follows.
//
// Written over the room model's types: a Spot has `id`, `temp` and `stateInfos` (shared
// states with `temp` and `picId`); a Picture has `id` and `fullname`.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Globals.h"

namespace RoomSetReload {

// Names of picture files compare without regard to letter case.
bool SameFileName(const std::string& a, const std::string& b);
void LogMovedPicture(int64_t oldId, const std::string& oldName, const std::string& savedName, int64_t newId);
void LogSharedSpotIds(const std::string& ids);

template <class SpotPtr, class PicturePtr>
void PutBackScriptContent(std::vector<SpotPtr>& door, std::vector<PicturePtr>& pictures,
                          const std::vector<SpotPtr>& oldScriptSpots, const std::vector<PicturePtr>& oldPictures) {
  bool scriptStates = false;
  for (const auto& s : door)
    for (const auto& st : s->stateInfos) scriptStates = scriptStates || st->temp;
  if (oldScriptSpots.empty() && !scriptStates) return;

  door.insert(door.end(), oldScriptSpots.begin(), oldScriptSpots.end());
  std::set<int64_t> scriptIds;
  for (const auto& s : door)
    for (const auto& st : s->stateInfos)
      if (s->temp || st->temp) scriptIds.insert(st->picId);
  std::set<int64_t> inUse(scriptIds);
  for (const auto& p : pictures) inUse.insert(p->id);
  for (const auto& p : oldPictures) inUse.insert(p->id);

  int64_t nextFree = 20000;
  std::map<int64_t, int64_t> moved;
  std::vector<PicturePtr> addBack;
  for (const auto& p : oldPictures) {
    if (!scriptIds.count(p->id)) continue;
    PicturePtr saved;
    for (const auto& q : pictures)
      if (q->id == p->id) { saved = q; break; }
    if (!saved) {
      addBack.push_back(p);
      continue;
    }
    if (SameFileName(saved->fullname, p->fullname)) continue;
    while (inUse.count(nextFree)) ++nextFree;
    moved[p->id] = nextFree;
    inUse.insert(nextFree);
    LogMovedPicture(p->id, p->fullname, saved->fullname, nextFree);
    p->id = nextFree;
    addBack.push_back(p);
  }
  if (!moved.empty())
    for (const auto& s : door)
      for (const auto& st : s->stateInfos)
        if (s->temp || st->temp) {
          const auto it = moved.find(st->picId);
          if (it != moved.end()) st->picId = it->second;
        }
  pictures.insert(pictures.end(), addBack.begin(), addBack.end());

  std::set<int64_t> seen;
  std::string shared;
  for (const auto& s : door)
    if (!seen.insert(s->id).second) shared += " " + std::to_string(s->id);
  if (!shared.empty()) LogSharedSpotIds(shared);
}

}  // namespace RoomSetReload
