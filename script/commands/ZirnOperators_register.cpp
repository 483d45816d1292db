/*
 * Enters the three logical operators and the assignment under their names, each with a factory
 * that makes a new token at every call; the comparison operators are not entered here.
 */
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommands.h"
#include "script/engine/ZirnOperators.h"

void ZirnCommandFamilies::registerOperators() {
  ZirnCommands::Register("LogicalAndOperator", [] { return ZirnRef<ZirnToken>(new LogicalAndOperator(-1)); });
  ZirnCommands::Register("LogicalOrOperator", [] { return ZirnRef<ZirnToken>(new LogicalOrOperator(-1)); });
  ZirnCommands::Register("LogicalNotOperator", [] { return ZirnRef<ZirnToken>(new LogicalNotOperator(-1)); });
  ZirnCommands::Register("AssignOperator", [] { return ZirnRef<ZirnToken>(new AssignOperator(-1)); });
}
