#pragma once
// The framework's JSON item: an object (names in document order, compared exactly) or an
// array. Copies share one item, as the framework's items are references; a child read from
// an item is that same child, so changing it changes its parent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Variant.h"

namespace fw {

class JSONException : public RuntimeException {
public:
  using RuntimeException::RuntimeException;
  const char* TypeName() const override { return "JSONException"; }
};

class JSONItem {
public:
  enum class Type { Null, Boolean, Integer, Double, String, Object, Array };
  static constexpr int kDefaultMaxDepth = 256;

  JSONItem();  // an empty object
  static JSONItem NewArray();
  // Raises JSONException for text that is no JSON object or array, or that nests deeper
  // than maxDepth objects and arrays.
  static JSONItem Parse(std::string_view text, int maxDepth = kDefaultMaxDepth);

  bool IsArray() const;
  int64_t Count() const;
  bool SameItem(const JSONItem& other) const { return node_ == other.node_; }

  // Objects. Value of a child gives a Variant holding a JSONItem object; null gives nil.
  bool HasName(std::string_view name) const;
  std::vector<std::string> Names() const;
  Type TypeOf(std::string_view name) const;      // raises KeyNotFoundException
  Variant Value(std::string_view name) const;     // raises KeyNotFoundException
  Variant Lookup(std::string_view name, const Variant& fallback) const;
  JSONItem Child(std::string_view name) const;    // raises KeyNotFound or TypeMismatch
  void SetValue(std::string_view name, const Variant& value);  // a new name goes last
  void SetChild(std::string_view name, const JSONItem& child);
  void SetNull(std::string_view name);
  void Remove(std::string_view name);

  // Arrays, 0-based; OutOfBoundsException outside.
  Type TypeAt(int64_t index) const;
  Variant ValueAt(int64_t index) const;
  JSONItem ChildAt(int64_t index) const;
  void Add(const Variant& value);
  void AddChild(const JSONItem& child);
  void AddNull();
  void RemoveAt(int64_t index);

  // A text as it stands between the quotes of a JSON string (bytes that are no UTF-8 become
  // the replacement character).
  static std::string EscapeString(std::string_view text);
  // Compact by default; pretty puts each member on its own line, indented by two.
  std::string ToString(bool pretty = false) const;

  struct Node;

private:
  explicit JSONItem(std::shared_ptr<Node> node) : node_(std::move(node)) {}
  std::shared_ptr<Node> node_;
};

}  // namespace fw
