#pragma once
// A spot's two private copies of itself and the three-way merge on a room reload.
//
// The saved copy (`copy`) is the spot just before its first change made on this client
// only; restoring it undoes all such changes at once. The server copy (`lastPacket`) is
// the spot's room-description fields as the server last described them, the base of the
// merge: a field the server changed since the base comes from the server, every other
// field keeps its local value.
//
// Written once over the room model's spot type. A Spot offers, by these names:
//   fields id, name, script, dest, flags, refCon, type, state, drawlayer, x, y, temp,
//          Points (vector<int64_t>, element 0 no coordinate), stateInfos (a vector of
//          shared_ptr<State>), copy and lastPacket (shared_ptr<Spot>), parentroom
//          (a pointer-like link); methods clone(bool) -> shared_ptr<Spot>, doorPrep();
//   a State: fields picId, picX, picY, temp, a default constructor giving a plain state;
//          method Clone() -> shared_ptr<State>.
// Used when the spot has them: ZirnEventHandlers and scriptHandlers (shared_ptr to maps
// of one mapped type; an empty value in scriptHandlers records a handler removed at run
// time), scriptChangedBySave, RefreshMacGradient(), moveWebViewer(), and the state's
// InvalidateMacOpacity().
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Globals.h"

namespace SpotCopies {

template <class Spot>
using StateOf = typename std::remove_cvref_t<decltype(std::declval<Spot&>().stateInfos)>::value_type::element_type;

template <class Spot>
void storeCopy(Spot& s) {
  if (!s.copy && !s.temp) s.copy = s.clone(false);
}

template <class Spot>
void restore(Spot& s, bool dropOnly) {
  if (!s.copy) return;
  if (!dropOnly) {
    const Spot& c = *s.copy;
    s.parentroom = c.parentroom;
    s.dest = c.dest;
    s.flags = c.flags;
    s.name = c.name;
    s.refCon = c.refCon;
    s.script = c.script;
    s.state = c.state;
    s.type = c.type;
    s.drawlayer = c.drawlayer;
    s.id = c.id;
    s.x = c.x;
    s.y = c.y;
    s.Points = c.Points;
    s.doorPrep();
    s.stateInfos.clear();
    for (const auto& st : c.stateInfos) s.stateInfos.push_back(st->Clone());
  }
  s.copy->parentroom = {};
  s.copy.reset();
}

template <class Spot>
bool hasState(const Spot& s, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(s.stateInfos.size());
}

template <class Spot>
void KeepCopyLoc(Spot& s, int64_t x, int64_t y) {
  if (!s.copy) return;
  s.copy->x = x;
  s.copy->y = y;
}

template <class Spot>
void KeepCopyPicLoc(Spot& s, int64_t i, int64_t x, int64_t y) {
  if (!s.copy || !hasState(*s.copy, i)) return;
  s.copy->stateInfos[i]->picX = x;
  s.copy->stateInfos[i]->picY = y;
}

template <class Spot>
void KeepCopyState(Spot& s, int64_t state) {
  if (s.copy) s.copy->state = state;
}

template <class Spot>
void NoteServerLoc(Spot& s) {
  for (Spot* c : { s.lastPacket.get(), s.copy.get() }) {
    if (!c) continue;
    c->x = s.x;
    c->y = s.y;
  }
}

template <class Spot>
void NoteServerState(Spot& s, int64_t state) {
  if (s.lastPacket) s.lastPacket->state = state;
  if (s.copy) s.copy->state = state;
}

template <class Spot>
void NoteServerPicLoc(Spot& s) {
  if (!s.lastPacket || !hasState(s, s.state)) return;
  const auto& src = *s.stateInfos[s.state];
  for (Spot* c : { s.lastPacket.get(), s.copy.get() }) {
    if (!c || !hasState(*c, s.state)) continue;
    c->stateInfos[s.state]->picX = src.picX;
    c->stateInfos[s.state]->picY = src.picY;
  }
}

template <class Spot>
std::shared_ptr<Spot> PacketCopy(const Spot& s) {
  auto p = std::make_shared<Spot>();
  p->dest = s.dest;
  p->flags = s.flags;
  p->drawlayer = s.drawlayer;
  p->name = s.name;
  p->refCon = s.refCon;
  p->script = s.script;
  p->state = s.state;
  p->type = s.type;
  p->id = s.id;
  p->x = s.x;
  p->y = s.y;
  p->Points = s.Points;
  p->stateInfos.clear();
  for (const auto& st : s.stateInfos)
    if (!st->temp) {
      auto n = std::make_shared<StateOf<Spot>>();
      n->picId = st->picId;
      n->picX = st->picX;
      n->picY = st->picY;
      p->stateInfos.push_back(n);
    }
  return p;
}

template <class Spot>
void RememberPacket(Spot& s) {
  s.lastPacket = PacketCopy(s);
}

template <class Spot>
bool SameGeometry(const Spot& a, const Spot& b) {
  if (a.x != b.x || a.y != b.y || a.Points.size() != b.Points.size()) return false;
  for (size_t i = 1; i < a.Points.size(); ++i)
    if (a.Points[i] != b.Points[i]) return false;
  return true;
}

template <class Spot>
bool SameStates(const Spot& a, const Spot& b) {
  auto lasting = [](const Spot& s) {
    std::vector<const StateOf<Spot>*> v;
    for (const auto& st : s.stateInfos)
      if (!st->temp) v.push_back(st.get());
    return v;
  };
  const auto sa = lasting(a), sb = lasting(b);
  if (sa.size() != sb.size()) return false;
  for (size_t i = 0; i < sa.size(); ++i)
    if (sa[i]->picId != sb[i]->picId || sa[i]->picX != sb[i]->picX || sa[i]->picY != sb[i]->picY) return false;
  return true;
}

// Line endings as LF only, so a script that comes back with other line endings is no edit.
std::string UnifyLineEndings(const std::string& text);
// The "[ROOMSET]" line about a script that differs from the base.
void LogScriptCompare(int64_t spotId, size_t baseLength, size_t newLength, bool changed);

// Merges the newly read spot n into s and empties n.
template <class Spot>
void MergePacket(Spot& s, Spot& n) {
  const std::shared_ptr<Spot> base = s.lastPacket;
  const Spot* b = base.get();
  bool destChanged = true, refChanged = true, typeChanged = true, stateChanged = true;
  bool nameChanged = true, scriptChanged = true, geometryChanged = true, statesChanged = true;
  if (b) {
    destChanged = n.dest != b->dest;
    refChanged = n.refCon != b->refCon;
    typeChanged = n.type != b->type;
    stateChanged = n.state != b->state;
    nameChanged = n.name != b->name;
    scriptChanged = false;
    if (n.script != b->script) {
      scriptChanged = UnifyLineEndings(n.script) != UnifyLineEndings(b->script);
      LogScriptCompare(s.id, b->script.size(), n.script.size(), scriptChanged);
    }
    geometryChanged = !SameGeometry(n, *b);
    statesChanged = !SameStates(n, *b);
  }
  if constexpr (requires { s.scriptChangedBySave; }) s.scriptChangedBySave = scriptChanged;
  if (destChanged) s.dest = n.dest;
  if (refChanged) s.refCon = n.refCon;
  if (typeChanged) s.type = n.type;
  if (stateChanged) s.state = n.state;
  if (nameChanged) s.name = n.name;

  bool takeLayer = true;
  if (!b) {
    s.flags = n.flags;
  } else {
    const int64_t m = n.flags ^ b->flags;
    s.flags = (s.flags & ~m) | (n.flags & m);
    takeLayer = (m & 0x45) != 0;
  }
  if (takeLayer) s.drawlayer = n.drawlayer;

  if (geometryChanged) {
    s.x = n.x;
    s.y = n.y;
    s.Points = n.Points;
  }

  if (scriptChanged) {
    s.script = n.script;
    if constexpr (requires { s.ZirnEventHandlers; }) {
      auto h = n.ZirnEventHandlers ? n.ZirnEventHandlers
                                   : std::make_shared<typename decltype(n.ZirnEventHandlers)::element_type>();
      if (s.scriptHandlers)
        for (const auto& [k, v] : *s.scriptHandlers) {
          if (!v) h->erase(k);
          else (*h)[k] = v;
        }
      if (s.ZirnEventHandlers && s.ZirnEventHandlers != h) s.ZirnEventHandlers->clear();
      s.ZirnEventHandlers = h;
      n.ZirnEventHandlers.reset();
    }
  }

  if (statesChanged) {
    // A temporary state on show stays on show when the server kept the state index.
    auto cur = !stateChanged && hasState(s, s.state) ? s.stateInfos[s.state] : nullptr;
    std::vector<std::shared_ptr<StateOf<Spot>>> temps;
    for (const auto& st : s.stateInfos)
      if (st->temp) temps.push_back(st);
    s.stateInfos = n.stateInfos;
    s.stateInfos.insert(s.stateInfos.end(), temps.begin(), temps.end());
    if (cur && cur->temp)
      for (size_t i = 0; i < s.stateInfos.size(); ++i)
        if (s.stateInfos[i] == cur) s.state = static_cast<int64_t>(i);
  }
  if constexpr (requires(StateOf<Spot>& st) { st.InvalidateMacOpacity(); })
    for (const auto& st : s.stateInfos) st->InvalidateMacOpacity();

  if (s.copy) {
    s.copy->parentroom = {};
    s.copy = n.clone(false);
  }
  s.lastPacket = n.lastPacket ? n.lastPacket : PacketCopy(n);
  if (geometryChanged) {
    s.doorPrep();
    if constexpr (requires { s.RefreshMacGradient(); }) s.RefreshMacGradient();
    if constexpr (requires { s.moveWebViewer(); }) s.moveWebViewer();
  }
  if constexpr (requires { n.ZirnEventHandlers; }) {
    if (n.ZirnEventHandlers) n.ZirnEventHandlers->clear();
    n.ZirnEventHandlers.reset();
  }
  n.lastPacket.reset();
  n.parentroom = {};
}

}  // namespace SpotCopies
