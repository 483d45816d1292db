#include "script/engine/ZirnToken.h"

#include <algorithm>
#include <cmath>

#include "platform/base/String.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnUtil.h"

ZirnRef<ZirnToken> ZirnToken::clone() const { return zirnMake<ZirnToken>(-1); }

ZirnRef<ZirnToken> StringToken::clone() const { return zirnMake<StringToken>(data, -1); }

bool StringToken::isNumerical() const {
  ZirnMemory::addReading(data.size(), ZirnMemory::kNumberReading);
  return fw::String::IsNumeric(data);
}

int64_t StringToken::toInteger() const {
  // Through a double, as the framework reads numbers; out of range (either way) and NaN
  // give the smallest integer. The range test comes first: the cast would be undefined.
  ZirnMemory::addReading(data.size(), ZirnMemory::kNumberReading);
  double v = fw::String::Val(data);
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(v);
}

ZirnRef<ZirnToken> IntegerToken::clone() const { return zirnMake<IntegerToken>(data, int64_t(-1)); }

std::string IntegerToken::toString() const { return std::to_string(data); }

ArrayToken::ArrayToken(ZirnRef<ZirnArray> elements, int64_t offset)
    : ZirnToken(offset, ZirnConstants::ArrayType, 0), data(elements ? std::move(elements) : zirnMake<ZirnArray>()) {}

ZirnRef<ZirnToken> ArrayToken::clone() const { return zirnMake<ArrayToken>(data, -1); }

namespace {
// The arrays whose texts are being written, outermost first. An array met again inside
// itself writes nothing there, and so does one nested deeper than the bound, so an array
// that holds itself is written once instead of without end. Arrays shared many times over
// (each holding the next one twice) would still make an endless walk of empty texts: every
// element counts against the walk as a byte of text would, and is charged as an element
// read. A command that writes many arrays (a search through arrays of arrays) shares one
// run's work among all its walks.
constexpr size_t kMaxTextNesting = 64;
thread_local const ZirnArray* beingWritten[kMaxTextNesting];
thread_local size_t writingDepth = 0;
thread_local size_t elementsLeft = 0;

struct Writing {
  explicit Writing(const ZirnArray* a) {
    if (writingDepth == 0)
      elementsLeft = size_t(std::min<int64_t>(int64_t(ZirnUtil::kMaxTextResult), ZirnMemory::elementsWithinStep()));
    beingWritten[writingDepth++] = a;
  }
  ~Writing() { --writingDepth; }
  static bool skips(const ZirnArray* a) {
    if (writingDepth >= kMaxTextNesting) return true;
    for (size_t i = 0; i < writingDepth; ++i)
      if (beingWritten[i] == a) return true;
    return false;
  }
};
}  // namespace

std::string ArrayToken::toString() const {
  if (Writing::skips(data.get())) return {};
  Writing writing(data.get());
  // One growing buffer: a long array costs one pass. The same long text may stand in many
  // slots, so the length is bounded as it grows, as every text result is.
  std::string out;
  if (data->elements.size() > elementsLeft) throw ZirnError("Text too long", -1);
  elementsLeft -= data->elements.size();
  ZirnMemory::addElementsRead(data->elements.size());
  for (const auto& e : data->elements) {
    if (!e) continue;
    if (e->tokenType() == ZirnConstants::StringType) {
      const std::string& t = static_cast<const StringToken&>(*e).data;
      if (t.size() > ZirnUtil::kMaxTextResult - out.size()) throw ZirnError("Text too long", -1);
      out += t;
    } else {
      out += e->toString();
      if (out.size() > ZirnUtil::kMaxTextResult) throw ZirnError("Text too long", -1);
    }
  }
  ZirnMemory::addWork(int64_t(out.size()));
  return out;
}

void ZirnArray::takeElements(std::vector<ZirnRef<ZirnToken>>& into) {
  for (auto& e : elements) into.push_back(std::move(e));
  std::vector<ZirnRef<ZirnToken>>().swap(elements);
  if (counted()) accountEmptied();
}

void StringToken::chargeCapacity(size_t capacity) {
  if (!budget_) {
    ZirnMemory* m = ZirnMemory::current();
    if (!m) return;
    budget_ = ZirnRef<ZirnMemory>(m);
  }
  const int64_t want = int64_t(capacity) + 1;
  if (want > charged_) budget_->charge(want - charged_);
  else budget_->credit(charged_ - want);
  charged_ = want;
}

void StringToken::count() {
  ZirnMemory* m = ZirnMemory::current();
  if (!m) return;
  m->work += int64_t(data.size());
  chargeCapacity(data.capacity());
}

void StringToken::appendInPlace(const std::string& more) {
  const size_t need = data.size() + more.size();
  if (need > data.capacity()) {
    // Counted before the text grows, so a refusal leaves it as it was.
    const size_t capacity = std::max(need, data.capacity() * 2);
    if (capacity >= kCountedLength) chargeCapacity(capacity);
    data.reserve(capacity);
  }
  data.append(more);
  keyHash_ = 0;
  ZirnMemory::addWork(int64_t(more.size()));
  if (ascii_ == 1)
    for (unsigned char c : more)
      if (c >= 0x80) {
        ascii_ = -1;
        break;
      }
  if (ascii_ == 0) ascii_ = -1;
}
