/*
 * Keeps the byte count and container list of a script budget, and frees array and hash stores that
 * reference counts alone would leave alive. A container's count changes through `settle`, which
 * charges or credits the budget and, on the first count made under a current budget, lists the
 * container there. `collectCycles` and `breakAll` start from that list. It holds plain pointers,
 * while each listed container holds a counted reference to its budget, so the budget outlives
 * them.
 */
#include "script/engine/ZirnMemory.h"

#include <unordered_map>

#include "script/engine/ZirnError.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnVariable.h"

thread_local ZirnMemory* ZirnMemory::current_ = nullptr;
thread_local int64_t ZirnContainer::live_ = 0;

namespace {

// Tokens through which one container can hold another.
bool holdsOthers(const ZirnToken* t) {
  const int64_t k = t->tokenType();
  return k == ZirnConstants::ArrayType || k == ZirnConstants::HashType || k == ZirnConstants::VariableType;
}

// One object of the graph that cycles can run through: a container, or a token that
// holds one (array, hash, variable).
struct Node {
  ZirnContainer* container;
  ZirnToken* token;
  int64_t refs { 0 };
  bool reached { false };
  const ZirnRefCounted* object() const {
    return container ? static_cast<const ZirnRefCounted*>(container) : static_cast<const ZirnRefCounted*>(token);
  }
};

// Calls `fn` once per counted reference the node holds on another graph object. `collectCycles`
// subtracts one per call, so a reference reported twice could make a live object look dead, while
// a missed one merely keeps a dead object alive.
template <class Fn>
void forEachEdge(const Node& n, Fn&& fn) {
  if (n.container) {
    n.container->forEachElement([&](ZirnToken* e) {
      if (e && holdsOthers(e)) fn(nullptr, e);
    });
    return;
  }
  switch (n.token->tokenType()) {
    case ZirnConstants::ArrayType: fn(static_cast<ArrayToken*>(n.token)->data.get(), nullptr); break;
    case ZirnConstants::HashType:
      if (auto* h = static_cast<HashToken*>(n.token)->data.get()) fn(h, nullptr);
      break;
    case ZirnConstants::VariableType: {
      auto* v = static_cast<ZirnVariable*>(n.token);
      if (v->_value && holdsOthers(v->_value.get())) fn(nullptr, v->_value.get());
      if (v->_globalVariable) fn(nullptr, v->_globalVariable.get());
      break;
    }
    default: break;
  }
}

}  // namespace

std::string ZirnMemory::boundText() const {
  return std::string(holders_) + " may hold " + std::to_string(limit >> 20) + " MiB";
}

std::string ZirnMemory::outOfMemoryText() const { return "Out of script memory (" + boundText() + ")."; }

void ZirnMemory::outOfMemory() const { throw ZirnError(outOfMemoryText(), -1); }

void ZirnMemory::charge(int64_t bytes) {
  // Compared by subtraction, as `used + bytes` could overflow; a request for exactly what is left
  // passes.
  if (bytes > limit - used) outOfMemory();
  used += bytes;
}

void ZirnMemory::expect(int64_t bytes) {
  if (current_ && !current_->fits(bytes)) current_->outOfMemory();
}

void ZirnMemory::track(ZirnContainer* c) {
  c->prev_ = nullptr;
  c->next_ = head_;
  if (head_) head_->prev_ = c;
  head_ = c;
  ++containers_;
}

void ZirnMemory::untrack(ZirnContainer* c) {
  if (c->prev_) c->prev_->next_ = c->next_;
  else head_ = c->next_;
  if (c->next_) c->next_->prev_ = c->prev_;
  c->prev_ = c->next_ = nullptr;
  --containers_;
}

size_t ZirnMemory::collectCycles() {
  // Trial deletion: an object of the graph whose count is not all made of references from
  // inside the graph is held from outside; what such objects reach lives, the rest is
  // held only by cycles and is emptied.
  std::vector<Node> nodes;
  std::unordered_map<const ZirnRefCounted*, size_t> index;
  auto add = [&](ZirnContainer* c, ZirnToken* t) {
    Node n { c, t };
    if (index.emplace(n.object(), nodes.size()).second) nodes.push_back(n);
  };
  for (ZirnContainer* c = head_; c; c = c->next_) add(c, nullptr);
  // `nodes` grows while this loop runs, until no new object is met; the node is copied because
  // `add` may reallocate the vector.
  for (size_t i = 0; i < nodes.size(); ++i) forEachEdge(Node(nodes[i]), add);
  // Example: an array held only by its own element. Store and token both count 1, each loses 1 to
  // the other's edge, and both end at 0. If a variable outside the graph holds a second array
  // token on that store, the store ends at 1 and lives.
  for (Node& n : nodes) n.refs = n.object()->refCount();
  for (const Node& n : nodes)
    forEachEdge(n, [&](ZirnContainer* c, ZirnToken* t) { --nodes[index.at(Node { c, t }.object())].refs; });
  std::vector<size_t> work;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].refs > 0) {
      nodes[i].reached = true;
      work.push_back(i);
    }
  while (!work.empty()) {
    const Node n = nodes[work.back()];
    work.pop_back();
    forEachEdge(n, [&](ZirnContainer* c, ZirnToken* t) {
      Node& m = nodes[index.at(Node { c, t }.object())];
      if (!m.reached) {
        m.reached = true;
        work.push_back(size_t(&m - nodes.data()));
      }
    });
  }
  // Held while they are emptied, so none goes while another is still being emptied.
  std::vector<ZirnRef<ZirnContainer>> heldContainers;
  std::vector<ZirnRef<ZirnToken>> heldTokens;
  std::vector<ZirnRef<ZirnToken>> elements;
  for (const Node& n : nodes) {
    if (n.reached) continue;
    if (n.container) heldContainers.emplace_back(n.container);
    else heldTokens.emplace_back(n.token);
  }
  for (auto& c : heldContainers) c->takeElements(elements);
  // Array and hash tokens need no emptying, since their stores were emptied above; a variable can
  // close a cycle through its value or global link.
  for (auto& t : heldTokens)
    if (t->tokenType() == ZirnConstants::VariableType) {
      auto* v = static_cast<ZirnVariable*>(t.get());
      elements.push_back(std::move(v->_value));
      elements.push_back(ZirnRef<ZirnToken>(std::move(v->_globalVariable)));
      v->_globalized = false;
    }
  const size_t freed = heldContainers.size();
  elements.clear();
  heldTokens.clear();
  heldContainers.clear();
  return freed;
}

void ZirnMemory::breakAll() {
  std::vector<ZirnRef<ZirnContainer>> held;
  // References are taken on the whole list before anything is released, as a dying container
  // unlinks itself and would break a walk in progress.
  for (ZirnContainer* c = head_; c; c = c->next_) held.emplace_back(c);
  std::vector<ZirnRef<ZirnToken>> elements;
  for (auto& c : held) c->takeElements(elements);
  elements.clear();
  held.clear();
}

ZirnContainer::~ZirnContainer() {
  --live_;
  if (!budget_) return;
  budget_->credit(charged_);
  budget_->untrack(this);
}

void ZirnContainer::account(int64_t bytes) { settle(bytes, made_); }

void ZirnContainer::settle(int64_t store, int64_t made) {
  const int64_t want = store + made;
  if (!budget_) {
    ZirnMemory* m = ZirnMemory::current();
    if (!m) return;
    // Charged before joining: if this throws, the container has no budget and is not listed, so
    // its destructor gives nothing back.
    m->charge(want);
    budget_ = ZirnRef<ZirnMemory>(m);
    m->track(this);
  } else if (want > charged_) {
    // Just the difference moves: at 900 charged, a new total of 1000 charges 100 and one of 500
    // credits 400. A throw here leaves the recorded amounts as they were.
    budget_->charge(want - charged_);
  } else {
    budget_->credit(charged_ - want);
  }
  charged_ = want;
  store_ = store;
  made_ = made;
}
