// The room as the prop cache sees it: its users' worn props and faces, its loose props, and
// the marks of a changed prop.
#include <algorithm>

#include "room/model/TheRoomModel.h"

namespace {
std::vector<std::shared_ptr<PropInfo>> noProps;
bool noHead = false;
}  // namespace

std::vector<std::shared_ptr<PropInfo>>& TheRoomModel::WornProps(int64_t i) {
  const auto& u = user[size_t(i)];
  if (!u) {
    noProps.clear();
    return noProps;
  }
  return u->props;
}

const PropInfo* TheRoomModel::FaceProp(int64_t i) const {
  const auto& u = user[size_t(i)];
  return u ? u->Smiley.get() : nullptr;
}

int64_t TheRoomModel::UserX(int64_t i) const { return user[size_t(i)] ? user[size_t(i)]->x : 0; }
int64_t TheRoomModel::UserY(int64_t i) const { return user[size_t(i)] ? user[size_t(i)]->y : 0; }

bool& TheRoomModel::UserHeadprop(int64_t i) {
  if (const auto& u = user[size_t(i)]) return u->headprop;
  noHead = true;  // an empty entry never takes a mark
  return noHead;
}

void TheRoomModel::UserInitAnimate(int64_t i) {
  if (const auto& u = user[size_t(i)]) u->InitAnimate();
}

int64_t TheRoomModel::LoosePropX(int64_t n) const { return n < int64_t(loosepropsx.size()) ? loosepropsx[size_t(n)] : 0; }
int64_t TheRoomModel::LoosePropY(int64_t n) const { return n < int64_t(loosepropsy.size()) ? loosepropsy[size_t(n)] : 0; }

void TheRoomModel::PropPaintRect(int64_t left, int64_t top, int64_t width, int64_t height) {
  paintrect(left, top, width, height, false);
}

void TheRoomModel::PropFlushSoon() { StartPaintFlushTimer(); }

void TheRoomModel::PropRequestAgain(int64_t id) {
  if (auto it = std::find(quepids.begin(), quepids.end(), id); it != quepids.end()) quepids.erase(it);
  requestPWSprop(id, 3000);
}
