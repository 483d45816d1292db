// The server's control messages in JSON: a name that selects the action and a body.
// Parsing is held to a shallow depth: the server's objects nest two levels at most.
#include "platform/data/JSONItem.h"
#include "room/dispatch/JSONFields.h"
#include "room/dispatch/TheRoomDispatch.h"

namespace {

constexpr int kJSONDepth = 16;
using JSONFields::Integer;
using JSONFields::Text;

}  // namespace

void TheRoomDispatch::json(const fw::MemoryBlock& m) {
  const std::string text = m.StringValue(12, m.Size() - 12);
  fw::JSONItem top;
  try {
    if (text.empty()) return;
    top = fw::JSONItem::Parse(text, kJSONDepth);
  } catch (const fw::RuntimeException&) {
    return;  // not JSON: dropped without a word, as the server expects of old clients
  }
  if (top.IsArray()) return;
  std::optional<fw::JSONItem> body;
  if (top.HasName("body") && top.TypeOf("body") != fw::JSONItem::Type::Null) {
    // An array would read as a body with every key missing and switch things off; fail the message instead.
    if (top.TypeOf("body") != fw::JSONItem::Type::Object) throw fw::TypeMismatchException("JSON body is no object");
    body = top.Child("body");
  }
  const std::string name = Text(top, "name");
  if (!body) return;
  const fw::JSONItem& b = *body;
  if (name == "ptoken") {
    mHooks.SetKeldarToken(Text(b, "t"), Text(b, "u"));
  } else if (name == "zirngag") {
    mHooks.SetZirnGag(Integer(b, "on") != 0);
  } else if (name == "punish") {
    mHooks.SetPunishGags(Integer(b, "uid"), Text(b, "g"));
  } else if (name == "rejpriv") {
    if (Integer(b, "ready") != 0) {
      mHooks.SetRejPrivReady();
      mHooks.sendTalk(mHooks.currentUserId(), "`clientcaps rejpriv");
    } else if (b.HasName("say")) {
      mHooks.RejPrivSayLog(b);
    } else {
      mHooks.SetRejPriv(Integer(b, "uid"), Integer(b, "on") != 0, Integer(b, "left"));
    }
  } else if (name == "jail") {
    mHooks.SetJailed(Integer(b, "on") != 0);
  } else if (name == "nickpw") {
    mHooks.AskNickPassword(Text(b, "mode"), Text(b, "salt"), Text(b, "nick"));
  } else if (name == "propauth") {
    std::vector<int64_t> ids;
    if (b.HasName("ids") && b.TypeOf("ids") == fw::JSONItem::Type::Array) {
      const fw::JSONItem list = b.Child("ids");
      for (int64_t i = 0; i < list.Count(); ++i) {
        const auto t = list.TypeAt(i);
        if (t == fw::JSONItem::Type::Integer || t == fw::JSONItem::Type::Double || t == fw::JSONItem::Type::String)
          ids.push_back(list.ValueAt(i).IntegerValue());
      }
    }
    if (ids.empty()) return;
    const int64_t mins = b.HasName("mins") ? Integer(b, "mins") : 30;
    mHooks.AskPropAuth(ids, mins, Integer(b, "open") != 0);
  } else if (name == "attest") {
    const int64_t nonce = Integer(b, "nonce");
    if (nonce > 0) mHooks.sendTalk(mHooks.currentUserId(), mHooks.AttestReply(nonce));
  }
}
