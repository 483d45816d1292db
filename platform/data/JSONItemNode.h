#pragma once
// Internal to JSONItem: the tree its handles share.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/JSONItem.h"

namespace fw {

struct JSONItem::Node {
  struct Entry {
    Type type = Type::Null;
    Variant scalar;  // boolean, integer, double or text
    JSONItem child;  // object or array
    Entry() : child(std::shared_ptr<Node>()) {}
  };
  bool array = false;
  std::vector<std::pair<std::string, Entry>> members;  // objects: name and value; arrays: "" and value

  static std::shared_ptr<Node> Make(bool isArray) {
    auto n = std::make_shared<Node>();
    n->array = isArray;
    return n;
  }
  static const std::shared_ptr<Node>& Of(const JSONItem& item) { return item.node_; }
  static JSONItem Wrap(std::shared_ptr<Node> node) { return JSONItem(std::move(node)); }
};

}  // namespace fw
