/*
 * Holds a JSON tree as shared nodes, with one list of named entries serving both objects and
 * arrays. Writes first turn a Variant or a child item into an Entry, then store it with setMember
 * or addElement. Reads find the entry through member or element, which also raise the errors for a
 * wrong kind, name or index, and unpack it with entryValue or entryChild. Because a handle is a
 * shared pointer, a child put in or taken out is still the same node.
 */
#include "platform/data/JSONItem.h"

#include <algorithm>

#include "platform/data/JSONItemNode.h"

namespace fw {
namespace {

using Entry = JSONItem::Node::Entry;

// Runs before the node is touched, so a value that is refused here leaves the item as it was.
Entry scalarEntry(const Variant& value) {
  Entry e;
  switch (value.GetType()) {
    case Variant::Type::Nil: return e;
    case Variant::Type::Boolean: e.type = JSONItem::Type::Boolean; break;
    case Variant::Type::Integer: e.type = JSONItem::Type::Integer; break;
    case Variant::Type::Double: e.type = JSONItem::Type::Double; break;
    case Variant::Type::Object:
      if (auto child = value.ObjectValue<JSONItem>()) {
        e.type = child->IsArray() ? JSONItem::Type::Array : JSONItem::Type::Object;
        // Copies the handle, not the tree: later changes through the caller's item show up in this
        // one.
        e.child = *child;
        return e;
      }
      throw TypeMismatchException("only JSON items can be stored as objects in JSON");
    case Variant::Type::Color:
      e.type = JSONItem::Type::Integer;
      e.scalar = value.IntegerValue();
      return e;
    // Whatever is left is labelled String but stored as the Variant it is; its text is asked for
    // only when ToString writes it.
    default: e.type = JSONItem::Type::String; break;
  }
  e.scalar = value;
  return e;
}

Entry childEntry(const JSONItem& child) {
  Entry e;
  e.type = child.IsArray() ? JSONItem::Type::Array : JSONItem::Type::Object;
  e.child = child;
  return e;
}

// Reading a child makes a new JSONItem around the same node, so two reads differ as objects but
// agree under SameItem.
Variant entryValue(const Entry& e) {
  if (e.type == JSONItem::Type::Object || e.type == JSONItem::Type::Array)
    return Variant::FromObject(std::make_shared<JSONItem>(e.child));
  return e.scalar;
}

JSONItem entryChild(const Entry& e) {
  if (e.type != JSONItem::Type::Object && e.type != JSONItem::Type::Array)
    throw TypeMismatchException("JSON value is not an object or array");
  return e.child;
}

}  // namespace

JSONItem::JSONItem() : node_(Node::Make(false)) {}
JSONItem JSONItem::NewArray() { return JSONItem(Node::Make(true)); }

bool JSONItem::IsArray() const { return node_->array; }
int64_t JSONItem::Count() const { return static_cast<int64_t>(node_->members.size()); }

namespace {
auto findName(std::vector<std::pair<std::string, Entry>>& members, std::string_view name) {
  return std::find_if(members.begin(), members.end(), [name](const auto& m) { return m.first == name; });
}
}  // namespace

// The reference points into the node's list and can go stale when a member is added or removed, so
// callers use it at once.
static const Entry& member(const JSONItem::Node& node, std::string_view name) {
  if (node.array) throw TypeMismatchException("JSON array has no names");
  for (const auto& m : node.members)
    if (m.first == name) return m.second;
  throw KeyNotFoundException("JSON item has no \"" + std::string(name) + "\"");
}

static const Entry& element(const JSONItem::Node& node, int64_t index) {
  if (!node.array) throw TypeMismatchException("JSON object has no indexes");
  if (index < 0 || index >= static_cast<int64_t>(node.members.size()))
    throw OutOfBoundsException("JSON array index " + std::to_string(index));
  return node.members[static_cast<size_t>(index)].second;
}

bool JSONItem::HasName(std::string_view name) const {
  return !node_->array && findName(node_->members, name) != node_->members.end();
}

std::vector<std::string> JSONItem::Names() const {
  std::vector<std::string> names;
  if (!node_->array)
    for (const auto& m : node_->members) names.push_back(m.first);
  return names;
}

JSONItem::Type JSONItem::TypeOf(std::string_view name) const { return member(*node_, name).type; }
Variant JSONItem::Value(std::string_view name) const { return entryValue(member(*node_, name)); }
JSONItem JSONItem::Child(std::string_view name) const { return entryChild(member(*node_, name)); }

// A name that is present with null gives nil, not the fallback; an array has no names and so gives
// the fallback.
Variant JSONItem::Lookup(std::string_view name, const Variant& fallback) const {
  return HasName(name) ? Value(name) : fallback;
}

namespace {
// Replacing keeps the member's place: setting a to 3 in {"a":1,"b":2} gives {"a":3,"b":2}.
void setMember(JSONItem::Node& node, std::string_view name, Entry e) {
  if (node.array) throw TypeMismatchException("JSON array has no names");
  auto it = findName(node.members, name);
  if (it != node.members.end()) it->second = std::move(e);
  else node.members.emplace_back(std::string(name), std::move(e));
}
void addElement(JSONItem::Node& node, Entry e) {
  if (!node.array) throw TypeMismatchException("JSON object has no indexes");
  node.members.emplace_back(std::string(), std::move(e));
}
}  // namespace

void JSONItem::SetValue(std::string_view name, const Variant& value) { setMember(*node_, name, scalarEntry(value)); }
void JSONItem::SetChild(std::string_view name, const JSONItem& child) { setMember(*node_, name, childEntry(child)); }
void JSONItem::SetNull(std::string_view name) { setMember(*node_, name, Entry()); }

void JSONItem::Remove(std::string_view name) {
  // Called only for its exceptions: with a missing name, findName would return the end iterator,
  // and erasing that is undefined behaviour.
  member(*node_, name);
  node_->members.erase(findName(node_->members, name));
}

JSONItem::Type JSONItem::TypeAt(int64_t index) const { return element(*node_, index).type; }
Variant JSONItem::ValueAt(int64_t index) const { return entryValue(element(*node_, index)); }
JSONItem JSONItem::ChildAt(int64_t index) const { return entryChild(element(*node_, index)); }
void JSONItem::Add(const Variant& value) { addElement(*node_, scalarEntry(value)); }
void JSONItem::AddChild(const JSONItem& child) { addElement(*node_, childEntry(child)); }
void JSONItem::AddNull() { addElement(*node_, Entry()); }

void JSONItem::RemoveAt(int64_t index) {
  // Checks the index before it serves as an iterator offset; after the erase, later elements move
  // down by one.
  element(*node_, index);
  node_->members.erase(node_->members.begin() + index);
}

}  // namespace fw
