/*
 * Makes the performance pane from a table of rows, binds handlers by control name and carries out
 * what they ask. The switch and cap handlers store their value in Pref first, then go through one
 * shared helper that finds the room on show, or does nothing if there is none. The cache buttons
 * hand over to the thumbnail cache and to dialogs. The status line's colour is remembered apart
 * from the theme, so that a theme change can put it back.
 */
#include "windows/prefs/PerformanceModule.h"

#include <utility>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "graphics/WebPCache.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/Controls.h"
#include "props/BagThumbCache.h"
#include "room/TheRoom.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedKinds.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/AnimCacheManagerDialog.h"
#include "windows/prefs/PaneRows.h"
#include "windows/small/PreCacheProgressDialog.h"

namespace {
using PaneRows::Row;
using PaneRows::Settings;
// For rows that are tied to the pane's right edge as well. It is Row's last argument, so such a
// row must spell out its settings too.
constexpr unsigned LTR = fw::LockLeftEdge | fw::LockTopEdge | fw::LockRightEdge;

const Settings kBlack = {{"TextColor", "#000000"}};
const Settings kNote = {{"Italic", "true"}, {"TextColor", "#666666"}, {"Multiline", "true"}};
const Settings kStatus = {{"Italic", "true"}, {"TextColor", "#666666"}};
Settings withTip(const std::string& text, Settings more = {}) {
  more.push_back({"HelpTag", text});
  return more;
}
const fw::Color kLogColour = fw::Color::RGB(255, 127, 0);
std::string onOff(bool on) { return on ? "ON" : "OFF"; }
}  // namespace

std::vector<fw::ControlSpec> PerformanceModule::Layout() {
  using namespace Strings;
  Settings heading = kBlack;
  heading.push_back({"Bold", "true"});
  // The Strings:: prefix marks texts whose name is also an accessor of this class; without it the
  // accessor would be found first.
  return {
      Row("animSectionLabel", "Label", 20, 10, 362, 20, 34, anim_section(), heading),
      Row("animation", "ThemedCheckBox", 40, 40, 341, 20, 2, disablepropanimations()),
      Row("hideDecorations", "ThemedCheckBox", 41, 65, 341, 20, 17, Strings::hideDecorations()),
      Row("roomAnimDisabled", "ThemedCheckBox", 40, 90, 400, 20, 35, Strings::roomAnimDisabled(),
          withTip(roomAnimDisabledTip())),
      Row("webForceLowQuality", "ThemedCheckBox", 40, 120, 400, 20, 34, Strings::webForceLowQuality(),
          withTip(webForceLowQualityTip())),
      Row("sharpRoomOff", "ThemedCheckBox", 40, 145, 341, 20, 26, Strings::sharpRoomOff(), withTip(sharpRoomOffTip())),
      Row("webSoftwareRendering", "ThemedCheckBox", 40, 170, 400, 20, 29, Strings::webSoftwareRendering(),
          withTip(webSoftwareRenderingTip())),
      Row("chkWebEmbedOff", "ThemedCheckBox", 40, 195, 400, 20, 43, opt_webembed_off(),
          withTip("Anything already playing closes right away. Scripts stop being able to open more")),
      Row("precacheBagBtn", "ThemedButton", 42, 235, 200, 22, 32, precache_btn()),
      Row("rebuildThumbCacheBtn", "ThemedButton", 252, 235, 180, 22, 34, thumb_rebuild_btn()),
      Row("precacheBagLabel", "Label", 40, 265, 380, 80, 33, precache_explanation(), kNote, LTR),
      Row("animPropsFpsLabel", "Label", 40, 355, 200, 20, 35, anim_props_fps(), kBlack),
      Row("popAnimPropsFps", "ThemedPopupMenu", 245, 354, 140, 22, 36),
      Row("animBgFpsLabel", "Label", 40, 385, 200, 20, 37, anim_bg_fps(), kBlack),
      Row("popAnimBgFps", "ThemedPopupMenu", 245, 384, 140, 22, 38),
      Row("animFpsHint", "Label", 40, 415, 380, 54, 39, anim_fps_hint(), kNote, LTR),
      Row("chkCacheAnimFrames", "ThemedCheckBox", 40, 490, 380, 22, 40, cache_anim_toggle(), {{"Value", "true"}}, LTR),
      Row("animCacheStatusLabel", "Label", 60, 515, 370, 18, 41, {}, kStatus),
      Row("btnAnimCacheManage", "ThemedButton", 305, 540, 120, 22, 42, cache_anim_manage_btn()),
  };
}

namespace {
using Bind = std::function<void(PerformanceModule&, fw::Control&)>;
// Makes a binder for a button or a box from a method pointer. The pointer cast gives null for
// anything but a button; the reference cast after it throws std::bad_cast if the control is not a
// box either.
Bind action(void (PerformanceModule::*m)()) {
  return [m](PerformanceModule& p, fw::Control& c) {
    if (auto* b = dynamic_cast<ThemedButton*>(&c)) b->OnAction = [&p, m](ThemedButton&) { (p.*m)(); };
    else dynamic_cast<ThemedCheckBox&>(c).OnAction = [&p, m](ThemedCheckBox&) { (p.*m)(); };
  };
}
Bind changed(void (PerformanceModule::*m)()) {
  return [m](PerformanceModule& p, fw::Control& c) {
    dynamic_cast<ThemedPopupMenu&>(c).OnChange = [&p, m](ThemedPopupMenu&) { (p.*m)(); };
  };
}
// The table is built once and can serve several panes, as the pane is passed in at binding. Boxes
// with no entry, such as sharpRoomOff, get no handler here and just hold their value.
const std::vector<std::pair<const char*, Bind>>& handlers() {
  using P = PerformanceModule;
  static const std::vector<std::pair<const char*, Bind>> table = {
      {"animation", action(&P::animation_Action)},
      {"hideDecorations", action(&P::hideDecorations_Action)},
      {"roomAnimDisabled", action(&P::roomAnimDisabled_Action)},
      {"precacheBagBtn", action(&P::precacheBagBtn_Action)},
      {"rebuildThumbCacheBtn", action(&P::rebuildThumbCacheBtn_Action)},
      {"popAnimPropsFps", changed(&P::popAnimPropsFps_Change)},
      {"popAnimBgFps", changed(&P::popAnimBgFps_Change)},
      {"chkCacheAnimFrames", action(&P::chkCacheAnimFrames_Action)},
      {"btnAnimCacheManage", action(&P::btnAnimCacheManage_Action)},
  };
  return table;
}
}  // namespace

PerformanceModule::PerformanceModule() {
  InstallThemedControlKinds();
  SetBounds(0, 0, 432, 600);
  // Values come before handlers, so that making the pane runs none of them.
  fw::LayoutTable::Apply(*this, Layout());
  for (const auto& [name, bind] : handlers())
    if (auto c = ControlByName(name)) bind(*this, *c);
}

#define KC_PANE_CONTROL(name, T) \
  std::shared_ptr<T> PerformanceModule::name() const { return ControlAs<T>(#name); }
#include "windows/prefs/PerformanceControls.def"
#undef KC_PANE_CONTROL

// ---- opening

void PerformanceModule::Event_Open() {
  // The pane grows from 432 to 540 before the controls are set, so that the numbers below have the
  // last word over any stretching through the right-edge locks.
  SetWidth(540);
  enum Side { Width, Left };
  // Width or Left says which measure the number replaces. The labels of the caps then end at 40 +
  // 280 = 320 and their menus start at 330; the manage button's 420 plus its width of 120 meets
  // the new edge at 540.
  static const std::tuple<const char*, Side, int64_t> wider[] = {
      {"animSectionLabel", Width, 500},     {"animPropsFpsLabel", Width, 280}, {"animBgFpsLabel", Width, 280},
      {"popAnimPropsFps", Left, 330},       {"popAnimBgFps", Left, 330},       {"precacheBagLabel", Width, 490},
      {"animFpsHint", Width, 490},          {"chkCacheAnimFrames", Width, 490}, {"animCacheStatusLabel", Width, 360},
      {"btnAnimCacheManage", Left, 420},    {"rebuildThumbCacheBtn", Width, 210}};
  for (const auto& [name, side, value] : wider)
    if (auto c = ControlByName(name)) side == Width ? c->SetWidth(value) : c->SetLeft(value);
  // The handler is already attached by now; should SetValue raise it, it stores the same value
  // back.
  chkCacheAnimFrames()->SetValue(Pref::cacheAnimFramesToDisk);
  if (auto status = animCacheStatusLabel()) {
    // No size is worked out on opening; the line shows a fixed text until RefreshAnimCacheStatus
    // is called.
    status->SetText(Strings::cache_anim_status_open_to_view());
    setStatusColor(fw::Color::RGB(102, 102, 102));
  }
  fw::ContainerControl::Event_Open();
}

// ---- the switches and the caps: stored at once, acted on in the shown room unless loading

void PerformanceModule::actOnShownRoom(const std::function<void(TheRoom&)>& act) const {
  // Callers store their setting before coming here, so loading the pane skips the repaint and the
  // log line but not the stored value. act runs before this returns, which lets a caller capture
  // its locals by reference.
  if (SuppressAnimLog) return;
  auto main = Globals::MainClosed ? nullptr : MainIfOpen();
  if (auto room = main ? main->currentroom : nullptr) act(*room);
}

void PerformanceModule::animation_Action() {
  const bool on = animation()->Value();
  // Stored just as ticked, under a caption taken from disablepropanimations, so true goes with the
  // disabling box being on, whatever the field's name suggests.
  Pref::animation = on;
  actOnShownRoom([on](TheRoom& room) {
    room.PAINTROOM();
    room.logmsg(Strings::disablepropanimations() + ": " + onOff(on), kLogColour);
  });
}

void PerformanceModule::hideDecorations_Action() {
  Pref::hideDecorations = hideDecorations()->Value();
  actOnShownRoom([](TheRoom& room) { room.PAINTROOM(); });
}

// Every player of the room, video included, stops on its frame or plays again.
void PerformanceModule::roomAnimDisabled_Action() {
  const bool on = roomAnimDisabled()->Value();
  Pref::roomAnimDisabled = on;
  actOnShownRoom([on](TheRoom& room) {
    // Ticked means disabled, so the timers are given the opposite of the box.
    room.SetAnimationTimersRunning(!on);
    room.logmsg(Strings::roomAnimDisabled() + ": " + onOff(on), kLogColour);
  });
}

void PerformanceModule::rateChanged(int64_t& setting, ThemedPopupMenu& menu, const std::string& caption) {
  const int64_t row = menu.SelectedRowIndex();
  if (row < 0) return;
  // The rate comes from the row's tag, not from the text shown, so a row's wording can change
  // without touching the stored number. The shown text goes to the log instead.
  setting = fw::String::ToInteger(menu.RowTagAt(row).StringValue());
  const std::string text = menu.Text();
  actOnShownRoom([&](TheRoom& room) { room.logmsg(caption + " " + text, kLogColour); });
}

void PerformanceModule::popAnimPropsFps_Change() {
  // The accessor's shared pointer lives to the end of this statement, so the menu reference stays
  // good through the call.
  rateChanged(Pref::animPropsFps, *popAnimPropsFps(), Strings::anim_props_fps());
}

void PerformanceModule::popAnimBgFps_Change() { rateChanged(Pref::animBgFps, *popAnimBgFps(), Strings::anim_bg_fps()); }

// ---- the caches

void PerformanceModule::precacheBagBtn_Action() {
  // During a run the button brings up the progress dialog instead of starting another run.
  if (BagThumbCache::PreCacheIsRunning()) PreCacheProgressDialog::Instance()->ShowModal();
  else BagThumbCache::PreCacheStart();
}

void PerformanceModule::rebuildThumbCacheBtn_Action() {
  // The rebuild starts on a result of 1 alone; any other answer leaves the cache as it is.
  if (Globals::ShowStandardAlert(nullptr, 1, Strings::thumb_rebuild_title(), Strings::thumb_rebuild_msg(),
                                 Strings::okay(), Strings::cancel(), "") == 1)
    BagThumbCache::PreCacheStartRebuild();
}

void PerformanceModule::chkCacheAnimFrames_Action() { Pref::cacheAnimFramesToDisk = chkCacheAnimFrames()->Value(); }

void PerformanceModule::btnAnimCacheManage_Action() {
  auto dialog = AnimCacheManagerDialog::Instance();
  // It opens over the window it is opened from.
  dialog->SetOwner(TrueWindow());
  dialog->ShowModal();
}

std::string PerformanceModule::HumanBytes(int64_t bytes) { return AnimCacheManagerDialog::HumanBytes(bytes); }

void PerformanceModule::RefreshAnimCacheStatus() {
  auto status = animCacheStatusLabel();
  if (!status) return;
  const int64_t total = WebPCache::TotalSize(), servers = WebPCache::PaletteCount();
  std::string text = fw::String::ReplaceAll(Strings::cache_anim_status_fmt(), "%1", HumanBytes(total));
  status->SetText(fw::String::ReplaceAll(text, "%2", std::to_string(servers)));
  // The larger limit is tested first, or 5 GiB would already match the 2 GiB case. A total of 3
  // GiB gives amber, exactly 5 GiB red and anything under 2 GiB grey. The 64-bit type matters, as
  // 5 * GiB is 5368709120, beyond 32 bits.
  constexpr int64_t GiB = int64_t(1) << 30;
  setStatusColor(total >= 5 * GiB   ? fw::Color::RGB(0xCC, 0, 0)
                 : total >= 2 * GiB ? fw::Color::RGB(0xCC, 0x88, 0)
                                    : fw::Color::RGB(102, 102, 102));
}

// Keeps the colour even if the label is missing. Until the first call mStatusColorSet is false,
// and ApplyTheme leaves the label with the colour from its row.
void PerformanceModule::setStatusColor(fw::Color c) {
  mStatusColor = c;
  mStatusColorSet = true;
  if (auto status = animCacheStatusLabel()) status->SetTextColor(c);
}

// ---- theming: the plain labels; the status line keeps its own colour

void PerformanceModule::ApplyTheme() {
  try {
    // Both colours are fetched before a label is touched, so a failed look-up changes nothing. The
    // list below points at these two locals and must not outlive them.
    const fw::Color primary = Theme::GetColor("text_primary"), secondary = Theme::GetColor("text_secondary");
    const std::pair<const char*, const fw::Color*> labels[] = {{"animSectionLabel", &primary},
                                                               {"animPropsFpsLabel", &primary},
                                                               {"animBgFpsLabel", &primary},
                                                               {"precacheBagLabel", &secondary},
                                                               {"animFpsHint", &secondary}};
    for (const auto& [name, colour] : labels)
      if (auto l = ControlAs<fw::Label>(name)) l->SetTextColor(*colour);
    if (auto status = animCacheStatusLabel(); status && mStatusColorSet) status->SetTextColor(mStatusColor);
  } catch (...) {
    // A failed look-up leaves the rest as it was.
  }
}
