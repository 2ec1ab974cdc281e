// pelmora-fonttool: writes a "G2F " font file from a TrueType face.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/fonttool/font_gen.h"

namespace {

// The defaults in this text are typed by hand and must follow those in FontGenOptions.
void Usage() {
  std::fprintf(stderr,
               "usage: pelmora-fonttool [options] OUTPUT.g2f\n"
               "  --face NAME|PATH   TrueType face (default \"DejaVu Sans\")\n"
               "  --name TEXT        face name stored in the file (default: the face's own)\n"
               "  --size N           pixel size (default 24)\n"
               "  --outline N        dark outline radius in pixels (default 2, 0 = none)\n"
               "  --shadow X Y       drop-shadow offset in pixels (default 1 1)\n"
               "  --condense F       horizontal scale (default 1.0)\n"
               "  --embolden F       extra stroke weight in pixels (default 0)\n"
               "  --max-texture N    largest image side (default 2048)\n");
}

}  // namespace

// Exit codes: 0 for success or help, 1 when the font cannot be made or written, 2 for a bad
// command line.
int main(int argc, char** argv) {
  fontgen::FontGenOptions o;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Ends the program unless n more arguments follow. With "--size" last, i + 1 equals argc, so
    // argv is not read past its end.
    auto need = [&](int n) {
      if (i + n >= argc) {
        Usage();
        std::exit(2);
      }
    };
    // The comma operator runs need() before the value is read. Values are consumed with their
    // option, so "--shadow -1 -1" is not taken for unknown options. Of several plain arguments the
    // last becomes the output.
    if (a == "--face") need(1), o.face = argv[++i];
    else if (a == "--name") need(1), o.faceName = argv[++i];
    else if (a == "--size") need(1), o.size = std::atoi(argv[++i]);
    else if (a == "--outline") need(1), o.outline = std::atoi(argv[++i]);
    else if (a == "--shadow") need(2), o.shadowX = std::atoi(argv[i + 1]), o.shadowY = std::atoi(argv[i + 2]), i += 2;
    else if (a == "--condense") need(1), o.condense = float(std::atof(argv[++i]));
    else if (a == "--embolden") need(1), o.embolden = float(std::atof(argv[++i]));
    else if (a == "--max-texture") need(1), o.maxTextureSize = std::atoi(argv[++i]);
    else if (a == "-h" || a == "--help") return Usage(), 0;
    else if (!a.empty() && a[0] == '-') return Usage(), 2;
    else output = a;
  }
  // atoi gives 0 for text that is no number, so "--size abc" ends here too.
  if (output.empty() || o.size <= 0) {
    Usage();
    return 2;
  }
  std::string error;
  if (!fontgen::WriteG2FFile(o, output, &error)) {
    std::fprintf(stderr, "pelmora-fonttool: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
