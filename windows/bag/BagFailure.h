#pragma once
// How the bag's grid and preview describe a failure their handlers caught, in the lines
// they log (and the crash ring keeps for a bug report).
#include <exception>
#include <string>

namespace BagFailure {

// The failure's type name: the framework's own, else "std::exception".
std::string TypeName(const std::exception& error);
// Its type name, its message, " | " and the frames where it was made (joined with " < ",
// the first 1500 characters; none when they cannot be had).
std::string Described(const std::exception& error);

}  // namespace BagFailure
