#pragma once
// The script manager of one tab: every script of the tab runs through it, and it tells
// its controller (kc) of traces, aborts and alarm runs. Made only by the controller.
#include <cstdint>
#include <string>
#include <vector>

#include "script/engine/ZirnManager.h"

class KeldarController;

class KeldarZirnManager : public ZirnManager {
public:
  explicit KeldarZirnManager(KeldarController* controller);

  void Event_Abort() override;
  void Event_Finish() override;
  void Event_Trace(const std::string& message) override;
  // The debug log's line of a script error, in green; a torn-down tab writes only this.
  static void LogErrorLine(const std::string& message);
  bool IsEventImplemented(const std::string& name) const override;

  ZirnRef<ZirnExecutionContext> newExecutionContext(int64_t spotId) override;
  bool abortKeyHonoured() override;
  bool prepareAlarmRun(const ZirnAlarm& alarm) override;
  void alarmRunDone() override;
  void addAlarm(const ZirnRef<ZirnAlarm>& alarm) override;
  ZirnReportScope reportScope() const override;
  bool isRoomScript() const override;
  void boundMet(const std::string& bound, bool roomScripts) override;

  KeldarController* kc;  // cleared by the controller's Destroy

private:
  // The script kind and spot of what ran before each alarm under way, innermost last.
  struct Kind {
    bool room;
    int64_t spot;
  };
  std::vector<Kind> kindsBeforeAlarms_;
};
