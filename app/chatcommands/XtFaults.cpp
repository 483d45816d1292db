// "~xt" fault injections: each arms a one-shot flag on the code it tests, which clears it
// at its check point before it fails, so one arming fails one operation.
#include <initializer_list>
#include <string_view>

#include "app/chatcommands/Xt.h"
#include "graphics/VideoCodec.h"
#include "mainwindow/Main.h"
#include "mainwindow/roomview/ChatEnvironment.h"
#include "platform/gui/Canvas.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "props/PropSmileys.h"
#include "room/TheRoom.h"
#include "ui/tabs/CustomTab.h"

namespace ChatCommands {
namespace {

// Arms simulated failures and tells the tester how to set them off. XtFault serves the faults
// whose flag is one bool for the whole program: it finds the subcommand in kFaults, sets the flag
// and prints the lines of that entry, leaving the failure to the next matching operation. XtOOM
// and XtOOMRoom set flags on the room instead and ask for the paint themselves where they can.
// Warnings and hints go through Announce, apart from the two messages of XtOOMRoom, which depend
// on the room's state.
struct Fault {
  std::string_view name;
  // Points at a static flag of the code under test, so the pointer holds for the whole run, and
  // the flag can be written although the table is const.
  bool* flag;
  // An initializer_list does not own its strings. The arrays behind these live as long as kFaults
  // because the braces initialise the table directly; a list stored from a function argument would
  // be left dangling.
  std::initializer_list<std::string_view> lines;  // the first is the warning, the rest how to trigger it
};

// XtFault finds an entry by the same name that led Xt to it, so each name here must match a row in
// kRows that runs XtFault. Entries may have any number of lines: propoom has three, since it can
// be set off in two ways, and the others have two.
const Fault kFaults[] = {
    {"propwrite", &PropM::simulatePropBagWriteIOOnNext,
     {"~xt propwrite: next PropBagWrite will raise IOException 665. Open Debug Console (~cvdb on <code>) to see catch log + skipped entry.",
      "Trigger a prop download (someone in room dressing, or open a prop bag refresh) for the write to fire."}},
    {"propread", &PropM::simulatePropBagReadIOOnNext,
     {"~xt propread: next PropBagStream READ will raise IOException 131 from inside the try block. Validates 2026-05-09 fix for clientid APPABNDB.",
      "Trigger a prop render (paint a remote user, dress yourself, scroll your prop bag) to fire it. Should NOT crash; check Debug Console for the [PROPM] catch log entry."}},
    {"propoom", &PropM::simulatePropBagCorruptPayloadOnNext,
     {"~xt propoom: next CUSTOMPNG/ADVANCED bag read (either RetrieveBagProp OR processPOSTNEWresponce upload) substitutes payloadLen with 2GB. Validates 2026-05-21 OOM guards (3 crash reports on 5.0.250.0 lite).",
      "Trigger A (self-upload path): drag a CUSTOMPNG/ADVANCED prop from your bag onto your avatar. Expect [BAG] processPOSTNEWresponce skipped log.",
      "Trigger B (other-user path): have another user wear a CUSTOMPNG/ADVANCED prop you have in your bag. Expect [PROPM] corrupt payloadLen log + [propheal] invalidate + re-request. Should NOT crash either way."}},
    {"propquery", &PropM::simulateQueryPropRequestIOOnNext,
     {"~xt propquery: next queryPROPrequest will raise IOException 131 reading prop flag header. Validates 2026-05-11 fix for clientid IHHGGOCGG / APPABNDB.",
      "Trigger a prop request (someone in room with new props, prop bag refresh, ~purgeprops) to fire it. Should NOT crash; check Debug Console for [queryPROPrequest] catch log."}},
    {"flushtimer", &PropM::simulateFlushTimerIOOnNext,
     {"~xt flushtimer: next FlushTimer.Action tick will raise IOException 131 from PropBagStream.Flush. Validates commit b980731 wrap.",
      "Trigger: just wait ~1 second after any prop op (dressing, prop bag refresh, downloading a prop). The Timer fires periodically. Should NOT crash; check Debug Console for [BAG] FlushTimer catch log."}},
    {"smiley", &PropM::simulateGetSmileyIOOnNext,
     {"~xt smiley: next GetSmiley call will raise IOException 131 from PropBagStream.Position. Validates commit b980731 wrap on the face-render hot path.",
      "Trigger: change your own face (smiley dropdown), or have a user in the room change face, or refresh the user list. Should NOT crash; check Debug Console for [BAG] GetSmiley catch log + FailedProp fallback."}},
    {"postresp", &PropM::simulatePOSTNewIOOnNext,
     {"~xt postresp: next processPOSTNEWresponce will raise IOException 131 before the first PropBagStream.Position. Validates commit b980731 wrap on HTTP upload response handler.",
      "Trigger: upload a custom PNG or WebP prop (drag image onto PropEditor + Save to bag + upload). Should NOT crash; check Debug Console for [BAG] processPOSTNEWresponce catch log."}},
    {"propaspng", &PropM::simulateGetPropAsPNGIOOnNext,
     {"~xt propaspng: next PropCatagory.getPropAsPNG will raise IOException 131. Validates commit b980731 wrap on export/thumbnail path.",
      "Trigger: right-click a prop in your bag and choose 'Save as PNG' / export, or refresh PropWindow thumbnails. Should NOT crash; check Debug Console for [BAG] getPropAsPNG catch log + empty PNG return."}},
    {"macroset", &PropM::simulateMacroSetIOOnNext,
     {"~xt macroset: next F1-F10 keypress will raise IOException 131 from PropBagMacroStream inside MacroSet. Validates commit b980731 wrap on the macro hot path.",
      "Trigger: press F1, F2, ... F10. Should NOT crash; check Debug Console for [BAG] MacroSet catch log. No props/face should be applied, no broadcast to room."}},
    {"propdecode", &PropM::simulatePropDecodeNOEOnNext,
     {"~xt propdecode: the next prop decode will raise the NullTargetException a 5.0.290.0 user crashed on (2026-10-11).",
      "Trigger: wear a prop you have not worn this session, or enter a room with someone new. Should NOT crash; that prop shows the red 'failed to load, reconnect' placeholder (not the yellow 'update' one) and the log shows [PROP] decode failed ... (Simulated by ~xt propdecode)."}},
    {"videooom", &VideoCodec::simulateOOMOnNext,
     {"~xt videooom: the next video import runs out of memory halfway, as a 5.0.290.0 Win32 user crashed on (2026-10-11).",
      "Trigger: Prop Window > import a video file as an avatar and pick Auto. Should NOT crash; a 'Not enough memory' message shows, and the log has [video] out of memory ... and a [MEM] line."}},
    {"tabpaint", &CustomTab::simulateOOMOnNext,
     {"~xt tabpaint: the next tab strip paint will raise the GDI+ 'out of memory' a 32-bit user crashed on (5.0.290.0, 2026-10-10).",
      "Trigger: move the mouse over a tab or switch tabs. Should NOT crash; the strip skips one frame and the log shows [TABPAINT] ... (Simulated by ~xt tabpaint)."}},
    {"macros", &PropM::simulateMacrosCellIOOnNext,
     {"~xt macros: next macros window CellTextPaint will raise IOException 131. Validates commit 9821cb7 wrap on the cell paint hot path (fix for crash report 5.0.250.0 Win 2026-05-24).",
      "Trigger: Tools > Macros (or whatever opens the macros window in your version). The first row paint will fire the exception. Should NOT crash; check Debug Console for [BAG] macros CellTextPaint catch log + the row paints empty."}},
};

// Prints the first line in orange as the warning and the later ones in blue as hints. The list is
// used only during the call, so a temporary one, as in XtOOM, is fine.
void Announce(Command& c, std::initializer_list<std::string_view> lines) {
  bool first = true;
  for (auto line : lines) {
    c.log(std::string(line), first ? kOrange : kBlue);
    first = false;
  }
}

// The room view's canvas of the main window, when it shows a room.
std::shared_ptr<fw::Canvas> RoomCanvas() {
  auto main = MainIfOpen();
  auto view = main ? main->ChatEnvironment1() : nullptr;
  // Null comes back without a main window, without a room view or when the view has no canvas yet,
  // so callers test the result before painting.
  return view ? view->bg : nullptr;
}

}  // namespace

// Sets the flag and does not start the operation, which may come much later or not at all in this
// session. Because the flag is a bool, arming it twice before it fires still gives one failure. A
// name without an entry in kFaults prints nothing.
End XtFault(Command& c, const std::string& sub) {
  for (const auto& f : kFaults)
    if (f.name == sub) {
      *f.flag = true;
      Announce(c, f.lines);
    }
  return End::Common;
}

End XtOOM(Command& c, const std::string&) {
  // Set before the refresh below, so that the paint it leads to already finds the flag.
  c.room.simulateOOMOnNextPaint = true;
  Announce(c, {"~xt oom: next bg.Paint will raise OutOfMemoryException. Open Debug Console (~cvdb on <code>) to see catch log."});
  // The refresh is only queued, with no UpdateNow as in XtPaintNest, so the failure comes after
  // the command has ended and its message is in the log. Without a canvas the flag simply waits
  // for the next paint.
  if (auto bg = RoomCanvas()) bg->Refresh(true);
  return End::Common;
}

// Tests the room's own drawing rather than the canvas paint that XtOOM aims at, and uses a
// separate flag, so arming one does not set off the other.
End XtOOMRoom(Command& c, const std::string&) {
  // Set ahead of the branch, so the fault is armed in both cases; the branch decides only whether
  // it is set off now.
  c.room.simulateOOMOnPaintRoom = true;
  // The guarded allocation is on the path that GraphicsToggle selects. With the toggle off a paint
  // here would not reach it, so the other branch paints nothing and explains how to get there.
  if (c.room.GraphicsToggle) {
    // A rectangle of 1 by 1 is enough, as the failure is meant to strike when the graphics object
    // is made, before the size of the area matters.
    c.room.paintrect(0, 0, 1, 1, false);
    c.room.PAINTnow();
    // Logged after PAINTnow because it speaks of the failure as done; reaching this line also
    // shows that the exception did not escape from the paint.
    c.log("~xt oomroom: raised OOM at MyGraphics creation. Watch ~cvdb for [PAINTROOM] ... frame skipped -- the app must stay up.",
          kOrange);
  } else {
    // The flag stays set on this room object, so the tester has to bring about a paint on the
    // other path for it to fire.
    c.log("~xt oomroom ARMED, but this room is NOT on the GDI+ path now (GraphicsToggle off -- it is set at room LOAD from "
          "the zoom, not when you zoom later). Re-enter a room with a saved zoom <> 100% to engage it; then it fires. That "
          "path is the only place the guard lives -- exactly where the .270.3 crash was.",
          kOrange);
  }
  return End::Common;
}

}  // namespace ChatCommands
