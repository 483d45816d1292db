#include "net/Kdns.h"

namespace Kdns {

std::optional<Table> entries;

}  // namespace Kdns
