// The project file "<id>.kcdeco" beside a decoration made here: the whole design as one
// compact JSON object (the background, its frames as one animated WebP, the layers with
// their keyframes), written over the old file only once the new one is whole, and read
// back into the editor's state.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/base/Exceptions.h"
#include "platform/data/Codec.h"
#include "platform/data/JSONItem.h"
#include "platform/draw/Picture.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "props/decorations/DecorationManager.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"

namespace DecorationDesign {

namespace {

using Type = fw::JSONItem::Type;

// At most 15 decimals, and a whole number keeps its ".0" (the writer prints doubles so).
// Through text of our own, not the locale's, whose decimal comma would cut every fraction off.
double number(double v) {
  // JSON has no form for infinity or "not a number", so these are written as 0.
  if (!std::isfinite(v)) return 0.0;
  // Fixed notation of the largest double takes 309 digits, plus sign, point and 15 decimals, so
  // 400 characters always suffice.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 15);
  double out = 0.0;
  std::from_chars(buf, r.ptr, out);
  return out;
}

// A single-precision field as the decimal it was typed as, not its binary tail.
double single(float v) {
  // Without a precision to_chars gives the shortest text that reads back as the same float: 0.1f
  // is stored as 0.1, while a direct cast to double would store 0.10000000149011612.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  double read = 0.0;
  std::from_chars(buf, r.ptr, read);
  return number(read);
}

// An empty list is written as an empty object.
fw::JSONItem listOf(const std::vector<fw::JSONItem>& items) {
  // The reading side, elements, accepts an empty object as an empty list, so both have to keep to
  // this.
  if (items.empty()) return fw::JSONItem();
  fw::JSONItem a = fw::JSONItem::NewArray();
  for (const auto& i : items) a.AddChild(i);
  return a;
}

// Thrown by the reading helpers at any depth and caught in DeserializeProject, which answers
// false.
struct Stop {};  // a value that cannot be read ends the read where it stands

bool scalar(Type t) { return t != Type::Object && t != Type::Array; }

// Objects and arrays are turned away before the value is taken; scalars are left to the variant's
// own conversions, so a number's exact JSON type is not insisted on.
fw::Variant valueOf(const fw::JSONItem& o, const char* key) {
  if (!scalar(o.TypeOf(key))) throw Stop {};
  return o.Value(key);
}

// The elements of a list: an array's, none for an empty object; anything else stops.
std::vector<fw::JSONItem> elements(const fw::JSONItem& o, const char* key) {
  if (o.TypeOf(key) == Type::Object) {
    if (o.Child(key).Count() == 0) return {};
    throw Stop {};
  }
  if (o.TypeOf(key) != Type::Array) throw Stop {};
  fw::JSONItem a = o.Child(key);
  std::vector<fw::JSONItem> out;
  for (int64_t i = 0; i < a.Count(); ++i) {
    // One element that is not an object stops the whole read; it is not passed over.
    if (a.TypeAt(i) != Type::Object) throw Stop {};
    out.push_back(a.ChildAt(i));
  }
  return out;
}

// The names here are the file format and readLayer looks for the same ones, so a new field needs a
// line in both. Floats go through single so that they keep their short decimal form.
fw::JSONItem layerObject(const OverlayItem& l) {
  fw::JSONItem o;
  o.SetValue("type", int64_t(l.overlayType));
  o.SetValue("emoticonIndex", int64_t(l.emoticonIndex));
  o.SetValue("text", l.text);
  o.SetValue("x", single(l.x));
  o.SetValue("y", single(l.y));
  o.SetValue("scalePercent", int64_t(l.scalePercent));
  o.SetValue("angle", single(l.angle));
  o.SetValue("opacity", single(l.opacity));
  o.SetValue("fontSize", int64_t(l.fontSize));
  o.SetValue("fontColor", packColor(l.fontColor));
  o.SetValue("wrapEnabled", l.wrapEnabled);
  o.SetValue("visible", l.visible);
  o.SetValue("locked", l.locked);
  o.SetValue("customName", l.customName);
  o.SetValue("fontName", l.fontName);
  o.SetValue("hasOutline", l.hasOutline);
  o.SetValue("hasShadow", l.hasShadow);
  o.SetValue("decoEffect", int64_t(l.decoEffect));
  o.SetValue("stickerSourcePath", l.stickerSourcePath);
  // The picture itself goes into the file as PNG, so reopening the design does not depend on the
  // source path still existing.
  if (l.overlayType == 2 && l.stickerImage)
    o.SetValue("sticker", fw::Codec::EncodeBase64(l.stickerImage->toPngData(), 76));
  std::vector<fw::JSONItem> keys;
  for (const auto& k : l.keyframes) {
    fw::JSONItem ko;
    ko.SetValue("frameIdx", int64_t(k.frameIdx));
    ko.SetValue("x", single(k.x));
    ko.SetValue("y", single(k.y));
    ko.SetValue("angle", single(k.angle));
    ko.SetValue("scalePercent", int64_t(k.scalePercent));
    ko.SetValue("opacity", single(k.opacity));
    ko.SetValue("easeType", int64_t(k.easeType));
    keys.push_back(ko);
  }
  o.SetChild("keyframes", listOf(keys));
  return o;
}

// Every field is optional: one that is missing keeps what the constructor set, so a file with
// fewer fields still loads. A field that is there but holds an object or array stops the read.
std::shared_ptr<OverlayItem> readLayer(const fw::JSONItem& o) {
  auto has = [&o](const char* k) { return o.HasName(k); };
  auto integer = [&o](const char* k) { return valueOf(o, k).IntegerValue(); };
  auto real = [&o](const char* k) { return valueOf(o, k).DoubleValue(); };
  auto flag = [&o](const char* k) { return valueOf(o, k).BooleanValue(); };
  auto text = [&o](const char* k) { return valueOf(o, k).StringValue(); };
  // The type goes to the constructor and so has to be read before the other fields; without one
  // the layer is of type 0.
  auto l = std::make_shared<OverlayItem>(has("type") ? integer("type") : 0);
  if (has("emoticonIndex")) l->emoticonIndex = integer("emoticonIndex");
  if (has("text")) l->text = text("text");
  if (has("x")) l->x = float(real("x"));
  if (has("y")) l->y = float(real("y"));
  if (has("scalePercent")) l->scalePercent = integer("scalePercent");
  if (has("angle")) l->angle = float(real("angle"));
  if (has("opacity")) l->opacity = float(real("opacity"));
  if (has("fontSize")) l->fontSize = integer("fontSize");
  if (has("fontColor")) l->fontColor = unpackColor(integer("fontColor"), fw::Color::RGB(0, 0, 0));
  if (has("wrapEnabled")) l->wrapEnabled = flag("wrapEnabled");
  if (has("visible")) l->visible = flag("visible");
  if (has("locked")) l->locked = flag("locked");
  if (has("customName")) l->customName = text("customName");
  if (has("fontName")) l->fontName = text("fontName");
  if (has("hasOutline")) l->hasOutline = flag("hasOutline");
  if (has("hasShadow")) l->hasShadow = flag("hasShadow");
  if (has("decoEffect")) l->decoEffect = integer("decoEffect");
  if (has("stickerSourcePath")) l->stickerSourcePath = text("stickerSourcePath");
  // A sticker that cannot be decoded leaves a null picture, but the layer itself stays with its
  // place and settings.
  if (has("sticker")) l->stickerImage = decodePngB64(text("sticker"));
  if (has("keyframes")) {
    for (const auto& k : elements(o, "keyframes")) {
      // A keyframe is only usable with its whole pose, so these six are required, unlike the
      // layer's own fields; the ease alone may be missing.
      for (const char* required : {"frameIdx", "x", "y", "angle", "scalePercent", "opacity"})
        if (!k.HasName(required)) throw Stop {};
      OverlayKeyframe key(valueOf(k, "frameIdx").IntegerValue(), float(valueOf(k, "x").DoubleValue()),
                          float(valueOf(k, "y").DoubleValue()), float(valueOf(k, "angle").DoubleValue()),
                          valueOf(k, "scalePercent").IntegerValue(), float(valueOf(k, "opacity").DoubleValue()));
      if (k.HasName("easeType")) key.easeType = valueOf(k, "easeType").IntegerValue();
      l->keyframes.push_back(key);
    }
  }
  return l;
}

}  // namespace

// Red is the highest byte: (255, 45, 120) gives 16711680 + 11520 + 120 = 16723320.
int64_t packColor(fw::Color c) { return int64_t(c.red) * 65536 + int64_t(c.green) * 256 + int64_t(c.blue); }

// The inverse of packColor: 16723320 gives 255, then 65325 % 256 = 45, then 120. Values that do
// not fit in 24 bits yield the fallback instead of a wrapped colour.
fw::Color unpackColor(int64_t value, fw::Color fallback) {
  if (value < 0 || value > 0xFFFFFF) return fallback;
  return fw::Color::RGB(int((value / 65536) % 256), int((value / 256) % 256), int(value % 256));
}

// Text that is empty, not decodable or not a picture ends as null, and exceptions do not leave it,
// so callers need only test the result.
std::shared_ptr<MyPicture> decodePngB64(const std::string& text) {
  if (text.empty()) return nullptr;
  try {
    const std::string bytes = fw::Codec::DecodeBase64(text);
    if (bytes.size() < 12) return nullptr;
    auto pic = fw::Picture::FromData(bytes);
    if (!pic || pic->Width() < 1) return nullptr;
    return MyPicture::New(pic, GdiPlus::Format32bppARGB);
  } catch (...) {
    return nullptr;
  }
}

// Layers are written in list order, which is also the drawing order. The still picture mBgPic has
// no entry of its own; the reader takes it from the first frame.
std::string SerializeProject(const DecorationEditorState& s) {
  fw::JSONItem root;
  root.SetValue("version", int64_t(1));
  root.SetValue("bgMode", s.mBgMode);
  root.SetValue("bgColor", packColor(s.mBgColor));
  root.SetValue("grad1", packColor(s.mGrad1));
  root.SetValue("grad2", packColor(s.mGrad2));
  root.SetValue("grad3", packColor(s.mGrad3));
  root.SetValue("grad3Used", s.mGrad3Used);
  root.SetValue("bgScale", number(s.mBgScale));
  root.SetValue("bgOffsetX", number(s.mBgOffsetX));
  root.SetValue("bgOffsetY", number(s.mBgOffsetY));
  if (!s.mBgFrames.empty()) {
    const std::string webp = WebPCodec::EncodeAnimated(s.mBgFrames, s.mBgDelays, 80, 0);
    // If the encoding yields nothing the entry is left out, and the file reads back as one without
    // background frames.
    if (!webp.empty()) root.SetValue("bgWebP", fw::Codec::EncodeBase64(webp, 76));
  }
  std::vector<fw::JSONItem> layers;
  for (const auto& l : s.mLayers)
    if (l) layers.push_back(layerObject(*l));
  root.SetChild("layers", listOf(layers));
  return root.ToString(false);
}

// Works in two stages. Parsing and the version test come first and leave the state alone; after
// that the values go straight into s, so a false from the second stage can leave s partly changed.
bool DeserializeProject(DecorationEditorState& s, const std::string& text) {
  fw::JSONItem root;
  try {
    root = fw::JSONItem::Parse(text);
    if (root.IsArray()) return false;
    // A file of a later version is refused before anything is taken from it; one without a version
    // is accepted.
    if (root.HasName("version") && valueOf(root, "version").IntegerValue() > 1) return false;
  } catch (...) {
    return false;
  }
  try {
    auto has = [&root](const char* k) { return root.HasName(k); };
    // The fallback is for a stored number outside the colour range. A colour that is missing
    // altogether keeps the value s already has.
    auto colour = [&root](const char* k, fw::Color fallback) {
      return unpackColor(valueOf(root, k).IntegerValue(), fallback);
    };
    if (has("bgMode")) s.mBgMode = valueOf(root, "bgMode").IntegerValue();
    if (has("bgColor")) s.mBgColor = colour("bgColor", fw::Color::RGB(255, 255, 255));
    if (has("grad1")) s.mGrad1 = colour("grad1", fw::Color::RGB(255, 45, 120));
    if (has("grad2")) s.mGrad2 = colour("grad2", fw::Color::RGB(30, 144, 255));
    if (has("grad3")) s.mGrad3 = colour("grad3", fw::Color::RGB(255, 255, 255));
    if (has("grad3Used")) s.mGrad3Used = valueOf(root, "grad3Used").BooleanValue();
    if (has("bgScale")) s.mBgScale = valueOf(root, "bgScale").DoubleValue();
    if (has("bgOffsetX")) s.mBgOffsetX = valueOf(root, "bgOffsetX").DoubleValue();
    if (has("bgOffsetY")) s.mBgOffsetY = valueOf(root, "bgOffsetY").DoubleValue();
    // Frames are always dropped, even when the file has none, while the settings above keep their
    // old value if missing. Otherwise the previous design's picture would show behind the new one.
    s.mBgFrames.clear();
    s.mBgDelays.clear();
    s.mBgPic = nullptr;
    if (has("bgWebP")) {
      const std::string bytes = fw::Codec::DecodeBase64(valueOf(root, "bgWebP").StringValue());
      // Read within the import's own bound, so whatever the import let in reopens whole.
      if (bytes.size() >= 12) {
        std::vector<std::shared_ptr<MyPicture>> frames;
        std::vector<int64_t> delays;
        // The result need not be tested: when the bytes do not open, frames stays empty and the
        // project loads without background frames.
        decodeSampledWebP(bytes, kMaxBgFrames, kMaxBgSide, frames, delays);
        for (size_t i = 0; i < frames.size(); ++i) {
          // Frames that could not be reduced are skipped with their delays, so index k means the
          // same frame in both lists.
          if (!frames[i]) continue;
          s.mBgFrames.push_back(frames[i]);
          s.mBgDelays.push_back(delays[i]);
        }
      }
    } else if (has("bgFrames")) {
      for (const auto& f : elements(root, "bgFrames")) {
        if (!f.HasName("png")) throw Stop {};
        auto pic = decodePngB64(valueOf(f, "png").StringValue());
        if (!pic) continue;
        s.mBgFrames.push_back(pic);
        s.mBgDelays.push_back(f.HasName("delay") ? valueOf(f, "delay").IntegerValue() : 0);
      }
    }
    if (!s.mBgFrames.empty()) s.mBgPic = s.mBgFrames.front();
    s.mLayers.clear();
    // A file without layers is a valid design with none, and the old layers are already gone by
    // then.
    if (!has("layers")) return true;
    for (const auto& o : elements(root, "layers")) s.mLayers.push_back(readLayer(o));
    return true;
  } catch (const Stop&) {
    return false;
  } catch (const fw::RuntimeException&) {
    return false;
  }
}

// Reading comes through here too, so merely looking for a project can create the folder.
fw::FolderItem projectFileFor(int64_t id) {
  fw::FolderItem folder = DecorationManager::Folder();
  if (!folder) return {};
  if (!folder.Exists() && !folder.CreateFolder()) return {};
  return folder.Child(std::to_string(id) + ".kcdeco");
}

void writeProjectFile(const DecorationEditorState& s, int64_t id) {
  fw::FolderItem file = projectFileFor(id);
  if (!file) return;
  try {
    // The text is built in full before the save begins, and inside the try, so a failure while
    // serialising also leaves the old file untouched.
    fw::SaveAtomically(file, SerializeProject(s));
  } catch (...) {
    // The picture is stored already; a project that cannot be written leaves the old one.
  }
}

// The caller cannot tell a missing file from an unreadable or an empty one; all three give empty
// text.
std::string readProjectFile(int64_t id) {
  fw::FolderItem file = projectFileFor(id);
  if (!file || !file.Exists()) return {};
  try {
    auto in = fw::BinaryStream::Open(file);
    std::string text = in->Read(in->Length());
    in->Close();
    return text;
  } catch (...) {
    return {};
  }
}

}  // namespace DecorationDesign
