#pragma once
// The tab strip's artwork, read by name ("closeBoxData" reads "closeBoxData.bmp") from the
// program's "Interface Graphics" and kept once found; a missing picture is looked for again
// at the next request. Masks are grey pictures: black opaque, white clear.
#include <memory>
#include <string>

namespace fw {
class Picture;
}

namespace TabArt {
std::shared_ptr<fw::Picture> Get(const std::string& name);
// Width of the picture, or fallback while it is missing.
int64_t WidthOr(const std::string& name, int64_t fallback);
int64_t HeightOr(const std::string& name, int64_t fallback);
// Forgets every picture found (tests that change the resource folder).
void Forget();
}  // namespace TabArt
