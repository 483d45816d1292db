// Stacking and repaint timing: spot pins, a spot's web embed layer, avatars ordered by
// their height in the room, and repaints at the end of a run or at once. Local display
// only; any script may use them.
#include "host/spots/SpotCommandFrame.h"
#include "room/embeds/WebViewService.h"

using namespace SpotFrame;

namespace {

void Pin(ZirnExecutionContext& c, int64_t pin, const std::string& word, const char* side) {
  const int64_t id = PopInt(c);
  TheRoom* r = Room(c);
  std::shared_ptr<DoorInfo> spot = r ? r->RETURNdoorINDEX(id) : nullptr;
  const std::string n = std::to_string(id);
  if (!spot) return Log(Globals::WEB, word + ": no spot " + n);
  if (r->isAuthoring()) return Log(Globals::WEB, word + " skipped (authoring mode) spot=" + n);
  r->SetSpotPin(spot, pin);
  Log(Globals::WEB, word + " spot=" + n + " pinned " + side);
}

// layer spotid EMBEDLAYER: 0 to 3, kept on the spot for whenever it shows a page.
void EmbedLayer(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t layer = PopInt(c);
  TheRoom* r = Room(c);
  std::shared_ptr<DoorInfo> spot = r ? r->RETURNdoorINDEX(id) : nullptr;
  const std::string n = std::to_string(id);
  if (!spot) return Log(Globals::WEB, "EMBEDLAYER: no spot " + n);
  if (r->isAuthoring()) return Log(Globals::WEB, "EMBEDLAYER skipped (authoring mode) spot=" + n);
  spot->embedLayerOverride = int8_t(layer < 0 ? 0 : layer > 3 ? 3 : layer);
  Log(Globals::WEB, "EMBEDLAYER spot=" + n + " layer=" + std::to_string(spot->embedLayerOverride) +
                        " (compositionMode=" + TrueFalse(WebViewService::Get().CompositionMode()) +
                        " active=" + TrueFalse(spot->webViewerActive) + ")");
  spot->prepDraw(false);
  r->PAINTnowAtMostOncePerPeriod();
}

void AutoUserLayer(ZirnExecutionContext& c) {
  const bool on = PopInt(c) != 0;
  TheRoom* r = Room(c);
  if (!r) return;
  r->autouserlayer = on;
  if (on) r->autoLayerUser();
  else r->userLayered = r->user;  // arrival order again
  // The whole room, but no more often than the flush paints: a loop may set it at every pass.
  r->paintrect(0, 0, r->CurrentBG ? r->CurrentBG->Width() : 0, r->CurrentBG ? r->CurrentBG->Height() : 0, false);
  r->PAINTnowAtMostOncePerPeriod();
}

void UpdateLater(ZirnExecutionContext& c) {
  if (TheRoom* r = Room(c)) r->updateLater = true;
}

// Paints what is pending now, or by the flush when the room was painted less than a flush
// period ago (the screen shows no more often); an end-of-run repaint asked for before still follows.
void UpdateNow(ZirnExecutionContext& c) {
  TheRoom* r = Room(c);
  if (!r) return;
  const bool later = r->updateLater;
  r->updateLater = false;
  r->PAINTnowAtMostOncePerPeriod();
  r->updateLater = later;
}

const HostCommandRow kRows[] = {
    {"MOVESPOTTOPCommand", [](ZirnExecutionContext& c) { Pin(c, 1, "MOVESPOTTOP", "TOP"); }},
    {"MOVESPOTBOTTOMCommand", [](ZirnExecutionContext& c) { Pin(c, -1, "MOVESPOTBOTTOM", "BOTTOM"); }},
    {"EMBEDLAYERCommand", EmbedLayer},
    {"AUTOUSERLAYERCommand", AutoUserLayer},
    {"UPDATELATERCommand", UpdateLater},
    {"UPDATENOWCommand", UpdateNow},
};

}  // namespace

void KeldarSpotCommands::RegisterLayers() { Register(kRows); }

void KeldarSpotCommands::Register() {
  RegisterCreate();
  RegisterOutline();
  RegisterLayers();
  RegisterStyle();
}
