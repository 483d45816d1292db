#pragma once
// What the scripts of one manager may hold and do. Room scripts come from servers, so both
// are bounded:
// - memory: the bytes of their texts, arrays and hashes, counted where they grow and
//   given back when they go, against a limit per manager;
// - work: bytes copied by the run in hand, which the run loop turns into steps, so a step
//   that copies a long text costs as much of the step limit as the copying takes.
// The manager whose scripts run makes its budget current for the run (a `Scope`); values
// made while none is current (by the host, between runs) are not counted.
//
// Containers (arrays and hashes) are also listed with the budget that first counted them,
// so those that hold one another in a cycle, which reference counts never free, can be
// found and freed: `collectCycles` frees the ones nothing outside the cycles holds,
// `breakAll` empties every one when the manager goes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/engine/ZirnRef.h"

class ZirnToken;
class ZirnContainer;

class ZirnMemory : public ZirnRefCounted {
public:
  static constexpr int64_t kDefaultLimit = int64_t(64) << 20;
  // What a tab's globals may hold, counted apart from what its running scripts hold (see
  // `moveHeld`), and who is named when a budget is full.
  static constexpr int64_t kGlobalsLimit = int64_t(64) << 20;
  static constexpr const char* kRoomScripts = "the scripts of a room";
  static constexpr const char* kTabGlobals = "the globals of a tab";
  // Bytes copied that count as one step.
  static constexpr int64_t kWorkBytesPerStep = 1024;

  explicit ZirnMemory(int64_t limitBytes = kDefaultLimit, const char* holders = kRoomScripts)
      : limit(limitBytes), holders_(holders) {}

  static ZirnMemory* current() { return current_; }
  class Scope {
  public:
    explicit Scope(ZirnMemory* m) : saved_(current_) { current_ = m; }
    ~Scope() { current_ = saved_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    ZirnMemory* saved_;
  };

  // Counts the bytes, or raises the script error "Out of script memory ..." when they
  // would pass the limit (nothing is counted then).
  void charge(int64_t bytes);
  void credit(int64_t bytes) { used -= bytes; }
  // Whether the bytes still fit.
  bool fits(int64_t bytes) const { return bytes <= limit - used; }
  static void addWork(int64_t bytes) {
    if (current_) current_->work += bytes;
  }
  // Bytes read by an operation whose cost grows with them (a conversion, a comparison, a
  // search, a case fold, a hash of a key): counted as copying, so a loop that reads a long
  // text at every pass meets the step limit as soon as one that copies it.
  // Slow readings count each byte as more than one copied.
  static void addReading(size_t bytes, int64_t perByte = 1) { addWork(int64_t(bytes) * perByte); }
  // Per byte, as measured against a copy: a number read from a text (a trimmed copy, then
  // parsed); characters walked one by one; texts ordered letter case ignored; letters mapped
  // through the Unicode tables (folded, or compared folded beyond ASCII).
  static constexpr int64_t kNumberReading = 8;
  static constexpr int64_t kCharacterWalk = 4;
  static constexpr int64_t kOrdering = 4;
  static constexpr int64_t kCaseFolding = 32;
  static constexpr int64_t kFoldedComparing = 64;
  // A search for a part in a text, per byte of both, at its worst (long near-matches): an
  // ASCII part compares each byte of the text about twice; a part beyond ASCII has the
  // text folded first.
  static constexpr int64_t kSearching = 4;
  static constexpr int64_t kFoldedSearching = 16;
  // An element of an array or hash that a host command walks (read, converted, looked up),
  // per byte of its slot: a command handed a million elements at every pass of a loop would
  // else hold the loop for minutes within the step limit.
  static constexpr int64_t kElementReading = 8;
  // A text a host command takes: copied on, encoded for the server, case-mapped; a name
  // looked up as a file in several places and forms, or cleaned as a user's name, dearer still.
  static constexpr int64_t kHostTextReading = 64;
  static constexpr int64_t kNameReading = 512;
  // A text shown in the log, a bubble or the status line: shaped and laid out, some
  // microsecond a byte.
  static constexpr int64_t kShownTextReading = 2048;
  // An element a command makes or writes out (a value read from JSON text or written as
  // JSON, a piece of a split text, an element joined into one) costs as much as one walked.
  static void addElementsRead(size_t count) { addReading(count * sizeof(void*), kElementReading); }
  // A key stored new in a hash is hashed, copied in and placed in an index that grows as it
  // fills, scattered over memory: measured, several elements made (a JSON object of many
  // short keys took three times as long as an array of as many texts).
  static constexpr size_t kKeyElements = 6;
  static void addKeysStored(size_t count) { addElementsRead(count * kKeyElements); }
  // What a command's making of tokens costs beside the texts and element stores counted
  // where they grow: the bytes a small token holds (a text, a name, a keyword), and those of
  // an array, a hash or a block with its own objects; and its work, as elements made (a
  // token about one, a container several, as measured).
  static constexpr int64_t kMadeTokenBytes = 64;
  static constexpr int64_t kMadeContainerBytes = 256;
  static constexpr size_t kMadeTokenElements = 1;
  static constexpr size_t kMadeContainerElements = 2;
  static void addTokensMade(size_t count) { addElementsRead(count * kMadeTokenElements); }
  static void addContainersMade(size_t count) { addElementsRead(count * kMadeContainerElements); }
  // The steps of one run, and their work: a step charged that much ends its run whatever
  // it makes. Walks within one step may read elements for twice that: a walk that pays for
  // the whole run still completes (the run then ends at its step limit), and one beyond is
  // refused rather than finished.
  static constexpr int64_t kMaxRunSteps = 500000;
  static constexpr int64_t kRunWork = kMaxRunSteps * kWorkBytesPerStep;
  // Elements a walk may still read in this step (all of them while no budget is current).
  static int64_t elementsWithinStep() {
    if (!current_) return INT64_MAX;
    return std::max<int64_t>(0, 2 * kRunWork - current_->work) / (int64_t(sizeof(void*)) * kElementReading);
  }
  // An occurrence a replacement finds and replaces: the search starts afresh after each,
  // and beyond ASCII maps the occurrence in the folded text back onto the text, measured
  // at twice that.
  static constexpr int64_t kOccurrenceBytes = 16;
  static constexpr int64_t kFoldedOccurrenceBytes = 32;
  static int64_t occurrenceBytes(bool partAscii) { return partAscii ? kOccurrenceBytes : kFoldedOccurrenceBytes; }
  static void addOccurrences(size_t count, bool partAscii) { addWork(int64_t(count) * occurrenceBytes(partAscii)); }
  // A text written whole to the debug log or the error window (a trace): copied and cut on
  // the way, a few bytes copied a byte.
  static constexpr int64_t kLoggedTextReading = 16;
  // A change of the user's own face or colour: the avatar is drawn anew and the change
  // sent, some tens of microseconds on a busy machine.
  static constexpr int64_t kAvatarRedrawBytes = int64_t(64) << 10;
  // Raises the memory error of the current budget when the bytes cannot fit in it.
  static void expect(int64_t bytes);

  // Frees the containers that only cycles of containers hold; answers how many.
  size_t collectCycles();
  // Empties every listed container (the manager is going).
  void breakAll();
  // Moves to `to` the count of everything reachable from the value that this budget counts
  // (texts, arrays, hashes, token lists), so that what is kept for long is counted apart;
  // false, moving nothing, when it does not fit in `to`.
  bool moveHeld(ZirnToken* value, ZirnMemory& to);
  // The memory error of this budget, and its text.
  [[noreturn]] void outOfMemory() const;
  std::string outOfMemoryText() const;
  std::string boundText() const;  // "<holders> may hold N MiB"
  size_t containerCount() const { return containers_; }

  int64_t used { 0 };
  int64_t limit;
  int64_t work { 0 };  // bytes copied since the run loop last took them

private:
  friend class ZirnContainer;
  const char* holders_;
  void track(ZirnContainer* c);
  void untrack(ZirnContainer* c);
  static thread_local ZirnMemory* current_;
  ZirnContainer* head_ { nullptr };
  size_t containers_ { 0 };
};

// The element store of an array or a hash.
class ZirnContainer : public ZirnRefCounted {
public:
  ZirnContainer() { ++live_; }
  ~ZirnContainer() override;

  // Counts the container at this many bytes in its budget (the current one, which it
  // joins, when it has none yet); raises the memory error when they do not fit.
  void account(int64_t bytes);
  // Counts beside its store the bytes of values made into it by the command that filled it
  // (a JSON text's tokens), which no other count holds; given back when it goes. Raises the
  // memory error when they do not fit.
  void holdMade(int64_t bytes) { settle(store_, made_ + bytes); }
  // Joins the current budget when it has none (a script changes it) and counts its bytes.
  void adopt() {
    if (!budget_) account(storeBytes());
  }
  bool adopted() const { return bool(budget_); }
  virtual int64_t storeBytes() const = 0;
  virtual void forEachElement(const std::function<void(ZirnToken*)>& fn) const = 0;
  // Moves every element out (into `into`, released by the caller).
  virtual void takeElements(std::vector<ZirnRef<ZirnToken>>& into) = 0;

  // Containers alive in this thread (tests read it to see cycles freed).
  static int64_t liveCount() { return live_; }

protected:
  bool counted() const { return bool(budget_); }
  // Every element taken out: nothing is held any more, the values made with it neither.
  void accountEmptied() { settle(0, 0); }

private:
  friend class ZirnMemory;
  void settle(int64_t store, int64_t made);
  ZirnRef<ZirnMemory> budget_;
  int64_t charged_ { 0 };
  int64_t store_ { 0 };
  int64_t made_ { 0 };
  ZirnContainer* prev_ { nullptr };
  ZirnContainer* next_ { nullptr };
  static thread_local int64_t live_;
};
