// Arithmetic functions (SINE, COSINE, TANGENT, SQUAREROOT, RANDOM) and the time and
// environment commands (TICKS, DATETIME, UNIXTIME, PLATFORM, ZIRNVERSION, BEEP, DELAY).
// Every double is tested against the 64-bit range before it becomes an integer: the cast
// of an out-of-range double is undefined; such results give the smallest integer.
#include <cmath>

#include "platform/data/DateTime.h"
#include "platform/data/Random.h"
#include "platform/gui/Screen.h"
#include "platform/loop/Loop.h"
#include "script/commands/ScriptBeeps.h"
#include "script/commands/ZirnBuiltinsTime.h"
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnUtil.h"

// The function-local static is built on the first call and lives until the program ends, so all
// callers draw on one allowance and a new command object does not bring a fresh one.
OutputBudget& ScriptBeeps::Budget() {
  static OutputBudget budget(kPerSecond, kBurst);
  return budget;
}

namespace {

using ZirnConstants::IntegerType;

ZIRN_SIMPLE_COMMAND(SINECommand)
ZIRN_SIMPLE_COMMAND(COSINECommand)
ZIRN_SIMPLE_COMMAND(TANGENTCommand)
ZIRN_SIMPLE_COMMAND(SQUAREROOTCommand)
ZIRN_SIMPLE_COMMAND(RANDOMCommand)
ZIRN_SIMPLE_COMMAND(TICKSCommand)
ZIRN_SIMPLE_COMMAND(DATETIMECommand)
ZIRN_SIMPLE_COMMAND(UNIXTIMECommand)
ZIRN_SIMPLE_COMMAND(PLATFORMCommand)
ZIRN_SIMPLE_COMMAND(ZIRNVERSIONCommand)
ZIRN_SIMPLE_COMMAND(BEEPCommand)
ZIRN_SIMPLE_COMMAND(DELAYCommand)

int64_t doubleToInteger(double v) {
  // The test is negated so that NaN, which fails both comparisons, also lands here. The upper
  // bound is exclusive: 2^63 is exact as a double but one past INT64_MAX.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
  return int64_t(v);
}

// Pops the argument, so each caller must call it once only. The script gives whole degrees: 180
// becomes 3.14159.
double radians(ZirnExecutionContext& ctx) {
  double x = double(ctx.stack->popType(IntegerType)->toInteger());
  return x * 3.141592653589793 / 180.0;
}

// Scripts have integers only, so results are in thousandths: SINE of 30 gives 500. Rounding comes
// before the cast because the sine of 30 degrees is computed a hair under 0.5 and would otherwise
// be cut to 499.
void pushScaled(ZirnExecutionContext& ctx, double y) { ctx.stack->Push(ZirnUtil::integerResult(doubleToInteger(std::nearbyint(y * 1000.0)))); }

void SINECommand::execute(ZirnExecutionContext& ctx) { pushScaled(ctx, std::sin(radians(ctx))); }
void COSINECommand::execute(ZirnExecutionContext& ctx) { pushScaled(ctx, std::cos(radians(ctx))); }
// At 90 degrees the angle is not exactly half of pi, so the tangent is about 1.6e16; times 1000 it
// leaves the 64-bit range and the result is INT64_MIN.
void TANGENTCommand::execute(ZirnExecutionContext& ctx) { pushScaled(ctx, std::tan(radians(ctx))); }

void SQUAREROOTCommand::execute(ZirnExecutionContext& ctx) {
  double n = double(ctx.stack->popType(IntegerType)->toInteger());
  // The cast drops the fraction, so 10 gives 3. A negative argument makes NaN, which
  // doubleToInteger turns into INT64_MIN.
  ctx.stack->Push(ZirnUtil::integerResult(doubleToInteger(std::sqrt(n))));
}

void RANDOMCommand::execute(ZirnExecutionContext& ctx) {
  double n = double(ctx.stack->popType(IntegerType)->toInteger());
  ctx.stack->Push(ZirnUtil::integerResult(doubleToInteger(n * fw::Random::Shared().Number())));
}

void TICKSCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::integerResult(fw::Ticks())); }

// The clock is read once, so all the fields belong to the same moment. DATETIME and UNIXTIME both
// push this value.
int64_t now() {
  fw::DateTime d = fw::DateTime::Now();
  return ZirnBuiltinsTime::dateTimeValue(d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second(), d.GMTOffset());
}
void DATETIMECommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::integerResult(now())); }
void UNIXTIMECommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::integerResult(now())); }

void PLATFORMCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(zirnMake<StringToken>("LIN", -1)); }
void ZIRNVERSIONCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::integerResult(2)); }
void BEEPCommand::execute(ZirnExecutionContext&) {
  // A beep over the budget is dropped silently; the script runs on without an error.
  if (ScriptBeeps::Budget().TryCharge()) fw::Beep();
}
void DELAYCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->popType(IntegerType); }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: -1 gives era -1,
  // not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: March 1 gives 0, April 1 gives 31, January 1 gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080;
  // their sum, 719468, is taken off to give 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

namespace ZirnBuiltinsTime {
int64_t dateTimeValue(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                      double gmtOffset) {
  const int64_t h2 = int64_t(std::trunc(double(hour) - gmtOffset));
  // h2 may be negative or above 23 and needs no carry, as everything is summed in seconds: hour 1
  // at offset 2 gives -1, which is 23:00 of the day before.
  return daysFromCivil(year, month, day) * 86400 + h2 * 3600 + minute * 60 + second;
}
}  // namespace ZirnBuiltinsTime

void ZirnCommandFamilies::registerMathTimeCommands() {
  ZirnCommands::Register("SINECommand", zirnFactory<SINECommand>());
  ZirnCommands::Register("COSINECommand", zirnFactory<COSINECommand>());
  ZirnCommands::Register("TANGENTCommand", zirnFactory<TANGENTCommand>());
  ZirnCommands::Register("SQUAREROOTCommand", zirnFactory<SQUAREROOTCommand>());
  ZirnCommands::Register("RANDOMCommand", zirnFactory<RANDOMCommand>());
  ZirnCommands::Register("TICKSCommand", zirnFactory<TICKSCommand>());
  ZirnCommands::Register("DATETIMECommand", zirnFactory<DATETIMECommand>());
  ZirnCommands::Register("UNIXTIMECommand", zirnFactory<UNIXTIMECommand>());
  ZirnCommands::Register("PLATFORMCommand", zirnFactory<PLATFORMCommand>());
  ZirnCommands::Register("ZIRNVERSIONCommand", zirnFactory<ZIRNVERSIONCommand>());
  ZirnCommands::Register("BEEPCommand", zirnFactory<BEEPCommand>());
  ZirnCommands::Register("DELAYCommand", zirnFactory<DELAYCommand>());
}
