// The process's text port at unload. This executable makes the system port a probe of its own
// (it defines the platform's constructor, so the library's is not linked), which sees a call
// made after its destruction whatever the optimiser kept of the destructor. In a fresh process
// the fonts are made as an editor makes them: the process font cache first, then the first font,
// which first asks for the port; the process then exits and its statics go in reverse order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "gui/font_cache.h"
#include "gui/itext_style.h"
#include "raster/cached_font.h"
#include "raster/font.h"
#include "raster/mem_bitmap.h"
#include "raster/text_port.h"

namespace {

bool gPortDestroyed = false;  // outside the port, so still readable once it is gone
char gHandle = 0;

class ProbePort : public LICE_TextPort {
 public:
  ~ProbePort() override { gPortDestroyed = true; }
  void* MakeFont(const LICE_FontRequest&) override { return &gHandle; }
  void DeleteFont(void* font) override {
    if (gPortDestroyed) {
      std::fputs("a font deleted its handle through a destroyed text port\n", stderr);
      std::_Exit(3);
    }
    if (font == &gHandle) std::fputs("font handle deleted\n", stderr);
  }
  int LineHeight(void*) override { return 10; }
  void MeasureGlyph(void*, int, int* width, int* height) override { *width = 4, *height = 8; }
  void RenderGlyph(void*, int, LICE_IBitmap&, int, int) override {}
  bool IsWine() override { return true; }  // the cached way, through the scratch bitmap
  bool IsNineX() override { return false; }
  int DrawString(void*, LICE_IBitmap&, const char*, int, LICE_Rect*, unsigned int,
                 const LICE_NativeTextStyle&) override {
    return 0;
  }
};

}  // namespace

LICE_TextPort* LICE_NewSystemTextPort() { return new ProbePort; }

namespace {

// As an editor does: the process font cache first, then the first font, through the port;
// some text drawn; then the process exits.
void DrawWithAProcessFontAndExit() {
  IFontCache& cache = ProcessFontCache();
  LICE_TextPort& port = LICE_SystemTextPort();
  auto* font = new LICE_CachedFont(port);
  font->SetFontHandle(port.MakeFont(LICE_FontRequest()), LICE_FONT_OWNS_HANDLE | LICE_FONT_NATIVE_OK);
  cache.Add(font, ITextStyle());
  LICE_MemBitmap bitmap(16, 16);
  LICE_Rect r{0, 0, 16, 16};
  font->DrawText(&bitmap, "ab", -1, &r, 0);
  std::exit(0);
}

TEST(TextPortUnloadDeathTest, TheProcessFontsDeleteTheirHandlesThroughALivePort) {
  // A fresh process: nothing made in this one can change the order there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DrawWithAProcessFontAndExit(), testing::ExitedWithCode(0), "font handle deleted");
}

}  // namespace
