// Speech and messages a script sends: bubbles placed at a point, room and server-wide
// messages, private messages, the status line, the server's operators, and the keywords of
// features this client does not offer.
#include "host/HostCommandFrame.h"

using namespace HostFrame;

namespace {

void StatusMsg(ZirnExecutionContext& c) {
  const std::string text = PopShownText(c);
  if (KeldarController* kc = Controller(c)) kc->STATUSMSG(text);
}

// text colour seconds STATUSMSGEX: the same class as STATUSMSG, made coloured by its keyword.
void StatusMsgColoured(ZirnExecutionContext& c) {
  const int64_t seconds = PopInt(c);
  const std::string colour = PopText(c);
  const std::string text = PopShownText(c);
  if (KeldarController* kc = Controller(c)) kc->STATUSMSGEX(text, colour, seconds);
}

const HostCommandRow kRows[] = {
    // text x y SAYAT: the bubble's "@x,y" prefix places it at that point for everyone.
    {"SAYATCommand", [](ZirnExecutionContext& c) {
       const int64_t y = PopInt(c), x = PopInt(c);
       const std::string text = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->SAYAT(text, x, y);
     }},
    {"GLOBALMSGCommand", [](ZirnExecutionContext& c) {
       const std::string text = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->GLOBALMSG(text);
     }},
    {"ROOMMSGCommand", [](ZirnExecutionContext& c) {
       const std::string text = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->ROOMMSG(text);
     }},
    // text userid PRIVATEMSG
    {"PRIVATEMSGCommand", [](ZirnExecutionContext& c) {
       const int64_t to = PopInt(c);
       const std::string text = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->PRIVATEMSG(to, text);
     }},
    {"STATUSMSGCommand", StatusMsg},
    {"SUSRMSGCommand", [](ZirnExecutionContext& c) {
       const std::string text = PopText(c);
       if (KeldarController* kc = Controller(c)) kc->SUSRMSG(text);
     }},
    // The operand goes as it is, a variable unread.
    {"UnsupportedCommand", [](ZirnExecutionContext& c) { c.stack->pop(); }},
    {"KILLUSERCommand", [](ZirnExecutionContext& c) {
       const int64_t id = PopInt(c);
       if (KeldarController* kc = Controller(c)) kc->KILLUSER(id);
     }},
};

}  // namespace

void HostFrame::RegisterMessageCommands() {
  Register(kRows);
  ZirnCommands::RegisterKeyword(
      "STATUSMSGEX", [] { return ZirnRef<ZirnToken>(new HostCommand("STATUSMSGCommand", StatusMsgColoured)); });
}
