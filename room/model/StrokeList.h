#pragma once
// The paint strokes of a room, oldest first, with what they hold in bytes kept as a running
// total: a stroke taken in or the oldest let go costs the same however many are held, where
// summing every stroke on each arrival held a painting room's loop.
//
// Each stroke is counted as it holds when it comes in and uncounted by that same figure when
// it goes, so the total stays right whoever changes the list.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

#include "room/model/DrawInfo.h"

class StrokeList {
public:
  using value_type = std::shared_ptr<DrawInfo>;
  using const_iterator = std::deque<value_type>::const_iterator;

  StrokeList() = default;
  StrokeList(std::initializer_list<value_type> strokes) { *this = strokes; }
  StrokeList& operator=(std::initializer_list<value_type> strokes) {
    clear();
    for (const auto& s : strokes) push_back(s);
    return *this;
  }

  const_iterator begin() const { return strokes_.begin(); }
  const_iterator end() const { return strokes_.end(); }
  size_t size() const { return strokes_.size(); }
  bool empty() const { return strokes_.empty(); }
  const value_type& front() const { return strokes_.front(); }
  const value_type& back() const { return strokes_.back(); }
  const value_type& operator[](size_t i) const { return strokes_[i]; }

  void push_back(value_type stroke) {
    const int64_t held = stroke ? stroke->KeptBytes() : 0;
    strokes_.push_back(std::move(stroke));
    bytes_.push_back(held);
    total_ += held;
  }
  void pop_back() {
    total_ -= bytes_.back();
    bytes_.pop_back();
    strokes_.pop_back();
  }
  void pop_front() {
    total_ -= bytes_.front();
    bytes_.pop_front();
    strokes_.pop_front();
  }
  const_iterator erase(const_iterator at) {
    const auto i = at - strokes_.begin();
    total_ -= bytes_[size_t(i)];
    bytes_.erase(bytes_.begin() + i);
    return strokes_.erase(at);
  }
  void clear() {
    strokes_.clear();
    bytes_.clear();
    total_ = 0;
  }

  // What the held strokes keep, each as it held on coming in (DrawInfo::KeptBytes).
  int64_t Bytes() const { return total_; }

private:
  std::deque<value_type> strokes_;
  std::deque<int64_t> bytes_;
  int64_t total_ { 0 };
};
