/*
 * Builds a font image from the options, encodes it as PNG and wraps it in the font file format, in
 * memory first. WriteG2FFile touches the disk only once all bytes exist, so a failed build leaves
 * an existing file as it was.
 */
#include "tools/fonttool/font_gen.h"

#include "engine/g2_font_builder.h"
#include "engine/g2_font_file.h"
#include "platform/file_system.h"
#include "platform/image_io.h"

namespace fontgen {

bool WriteG2F(const FontGenOptions& o, std::vector<uint8_t>& out, std::string* error) {
  TG2FontBuildOptions bo;
  bo.face = o.face;
  bo.size = o.size;
  bo.outline = o.outline;
  bo.shadowX = o.shadowX;
  bo.shadowY = o.shadowY;
  bo.condense = o.condense;
  bo.embolden = o.embolden;
  bo.maxTextureSize = o.maxTextureSize;
  TG2FontBuildResult built;
  if (G2ResFail(G2BuildFontImage(bo, built, error))) return false;
  TG2FontFileData f;
  f.version = TG2FontFileData::kVersion1;
  f.face = o.faceName.empty() ? built.family : o.faceName;
  f.size = bo.size;
  f.glyphSizes = built.glyphSizes;
  // The image is stored in the font file as PNG bytes, so encoding must come before
  // G2WriteFontFile.
  if (!platform::EncodePNG(built.image, f.image)) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  if (G2ResFail(G2WriteFontFile(f, out))) {
    if (error) *error = "face name holds a zero byte";
    return false;
  }
  return true;
}

// On a build failure the reason is already in `error`; only a failed write sets its own here.
bool WriteG2FFile(const FontGenOptions& o, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!WriteG2F(o, bytes, error)) return false;
  if (!platform::WriteFileAtomicNative(path, bytes.data(), bytes.size())) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace fontgen
