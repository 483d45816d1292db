// Reading and writing JSON text for JSONItem, on nlohmann-json. Reading goes through the
// event interface so that the nesting depth is checked before anything deep is built.
#include <nlohmann/json.hpp>

#include "platform/data/JSONItem.h"
#include "platform/data/JSONItemNode.h"
#include "platform/base/TextEncoding.h"

namespace fw {
namespace {

using Node = JSONItem::Node;
using Entry = Node::Entry;

// Receives the parser's events and builds the node tree. The stack holds the containers still
// open, innermost last, and values go to its top. Its raw pointers stay good because root owns the
// tree and each node has its own heap block, so a growing member list moves entries but not nodes.
// A handler that returns false stops the parse.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
  explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

  std::shared_ptr<Node> root;
  std::string error;

  bool null() override { return put(Entry()); }
  bool boolean(bool v) override { return put(scalar(JSONItem::Type::Boolean, v)); }
  bool number_integer(number_integer_t v) override { return put(scalar(JSONItem::Type::Integer, int64_t{v})); }
  // Integers written without a minus sign arrive here, 42 included. 9223372036854775807 is the
  // last kept as Integer; 9223372036854775808 becomes a Double.
  bool number_unsigned(number_unsigned_t v) override {
    // Past the signed range the value can only be held approximately.
    if (v > static_cast<number_unsigned_t>(INT64_MAX)) return put(scalar(JSONItem::Type::Double, static_cast<double>(v)));
    return put(scalar(JSONItem::Type::Integer, static_cast<int64_t>(v)));
  }
  bool number_float(number_float_t v, const string_t&) override { return put(scalar(JSONItem::Type::Double, v)); }
  bool string(string_t& v) override { return put(scalar(JSONItem::Type::String, std::move(v))); }
  bool binary(binary_t&) override { return fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return open(false); }
  // The name waits in key_ until the event for its value arrives and put uses it.
  bool key(string_t& v) override {
    key_ = std::move(v);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return fail(e.what());
  }

private:
  static Entry scalar(JSONItem::Type type, Variant v) {
    Entry e;
    e.type = type;
    e.scalar = std::move(v);
    return e;
  }

  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  bool put(Entry e) {
    // No open container means a bare value at the top level, such as 42.
    if (stack_.empty()) return fail("JSON text must be an object or an array");
    Node& top = *stack_.back();
    if (top.array) {
      top.members.emplace_back(std::string(), std::move(e));
      return true;
    }
    // A repeated name keeps its first place and takes the last value.
    for (auto& m : top.members)
      if (m.first == key_) {
        m.second = std::move(e);
        return true;
      }
    top.members.emplace_back(std::move(key_), std::move(e));
    return true;
  }

  bool open(bool array) {
    // With maxDepth 2, "[[" opens at stack sizes 0 and 1; a third bracket finds size 2 and fails
    // before its node is made.
    if (static_cast<int>(stack_.size()) >= maxDepth_)
      return fail("JSON nested deeper than " + std::to_string(maxDepth_) + " levels");
    auto node = Node::Make(array);
    if (stack_.empty()) {
      root = node;
    } else {
      Entry e;
      e.type = array ? JSONItem::Type::Array : JSONItem::Type::Object;
      e.child = Node::Wrap(node);
      // Must come before the push below, while the parent is still on top and key_ still holds
      // this member's name. The result can be ignored, since put fails only on an empty stack.
      put(std::move(e));
    }
    stack_.push_back(node.get());
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  int maxDepth_;
  std::vector<Node*> stack_;
  std::string key_;
};

nlohmann::ordered_json toJson(const Node& node);

nlohmann::ordered_json entryJson(const Entry& e) {
  switch (e.type) {
    case JSONItem::Type::Null: return nullptr;
    case JSONItem::Type::Boolean: return e.scalar.BooleanValue();
    case JSONItem::Type::Integer: return e.scalar.IntegerValue();
    case JSONItem::Type::Double: return e.scalar.DoubleValue();
    case JSONItem::Type::String: return MakeValidUTF8(e.scalar.StringValue());
    // Only Object and Array are left, and entries of these types get their child node where they
    // are made.
    default: return toJson(*Node::Of(e.child));
  }
}

// ordered_json keeps members in insertion order, where plain json would sort them by name.
nlohmann::ordered_json toJson(const Node& node) {
  nlohmann::ordered_json j = node.array ? nlohmann::ordered_json::array() : nlohmann::ordered_json::object();
  for (const auto& [name, e] : node.members) {
    if (node.array) j.push_back(entryJson(e));
    else j[MakeValidUTF8(name)] = entryJson(e);
  }
  return j;
}

}  // namespace

JSONItem JSONItem::Parse(std::string_view text, int maxDepth) {
  Builder builder(maxDepth);
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  // A parse that breaks off can leave a partial tree: "[1," has already set root to an array
  // holding 1. So ok is tested as well as root.
  if (!ok || !builder.root)
    throw JSONException(builder.error.empty() ? "not a JSON object or array" : builder.error);
  return JSONItem(builder.root);
}

std::string JSONItem::EscapeString(std::string_view text) {
  const std::string quoted =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dump has a quote at each end, even for empty text, so two characters can be cut: a"b is
  // dumped as "a\"b" and returned as a\"b.
  return quoted.substr(1, quoted.size() - 2);
}

std::string JSONItem::ToString(bool pretty) const {
  // An infinite or NaN Double is written as null, since JSON has no such number.
  return toJson(*node_).dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace fw
