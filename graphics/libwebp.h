#pragma once
// The WebP bridge as the codecs see it: whether it loaded, with the load's steps logged.
namespace libwebp {
// True when Pictohost.so beside the program loaded; only the first call of a run tries.
bool IsAvailable();
inline bool EnsureLoadedMac() { return IsAvailable(); }
}  // namespace libwebp
