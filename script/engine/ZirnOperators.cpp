// Placeholder work of the operators until their rules are built: they take no operands.
#include "script/engine/ZirnOperators.h"

#define ZIRN_DEFINE_OPERATOR(Name) \
  void Name::execute(ZirnExecutionContext&) {}
ZIRN_OPERATORS(ZIRN_DEFINE_OPERATOR)
#undef ZIRN_DEFINE_OPERATOR
