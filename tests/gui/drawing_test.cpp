// The drawing primitives: blits clipped to the draw clip with the blend modes, film-strip
// frames, and text drawn within (and only within) the draw clip, or measured.
#include <gtest/gtest.h>

#include "raster/blend_mode.h"
#include "raster/blit.h"
#include "tests/gui/gui_fixture.h"

namespace {

// Each test paints into the fixture editor's drawing bitmap and reads its pixels back. Image 1
// becomes `strip`, whose pixels give their own coordinates, so a pixel's value shows which source
// pixel landed there.
class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest() {
    // Colour 0 makes the loader code each pixel's position. Pixel (x, y) of this 100 x 200 image
    // is 0xFF000000 | y << 8 | x, so a blit's source offset can be read straight from the
    // destination.
    f.loader.images[1] = {100, 200, 0};  // position-coded
    // A plain 10 x 10 image whose top byte is below 0xFF, loaded as `translucent` by the blend
    // test.
    f.loader.images[2] = {10, 10, 0x80C0A020u};
    strip = f.editor->LoadBitmapStrip(1, "a.png");
  }
  // Runs draw inside a paint of clip, as a control's Draw does.
  void Paint(const IRectangle& clip, std::function<bool(IGraphics&)> draw) {
    // Each Paint adds a new control as large as the editor and draws only `clip`.
    auto* control = new DrawingControl(IRectangle(0, 0, 200, 100), std::move(draw));
    const int32_t index = f.editor->AddControl(control);
    f.editor->Draw(clip);
    // Hidden afterwards, so a later Draw does not run this control's lambda again. Those lambdas
    // capture locals by reference, and the locals may be gone by then.
    f.editor->GetControl(index)->SetHidden(true);
  }
  GuiFixture f;
  IBitmapStrip strip;
};

TEST_F(DrawingTest, BlitIsClippedToTheDrawClipWithItsSourceOffset) {
  f.FillDrawBitmap(0xFF000001u);
  // Destination (10, 10, 60, 60) with source offset (0, 60), meeting clip (30, 0, 100, 40). Only x
  // 30..59 and y 10..39 are copied. Destination (30, 10) takes source (0 + 20, 60 + 0).
  Paint(IRectangle(30, 0, 100, 40), [&](IGraphics& g) {
    return g.BlitBitmap(strip, IRectangle(10, 10, 60, 60), 0, 60, nullptr);
  });
  // 30 x 30 from (20, 60) to (30, 10).
  EXPECT_EQ(f.Pixel(30, 10), 0xFF000000u | 60u << 8 | 20u);
  // The last copied pixel, (59, 39), comes from source (49, 89).
  EXPECT_EQ(f.Pixel(59, 39), 0xFF000000u | 89u << 8 | 49u);
  // Just left of the clip.
  EXPECT_EQ(f.Pixel(29, 10), 0xFF000001u);
  // The clip's bottom edge is exclusive.
  EXPECT_EQ(f.Pixel(30, 40), 0xFF000001u);
  // Inside the clip, but right of the destination rectangle.
  EXPECT_EQ(f.Pixel(60, 20), 0xFF000001u);
}

TEST_F(DrawingTest, ABlitOutsideTheDrawClipCopiesNothing) {
  f.FillDrawBitmap(0xFF000001u);
  // The destination and the clip do not meet at all.
  Paint(IRectangle(100, 50, 150, 90), [&](IGraphics& g) {
    return g.BlitBitmap(strip, IRectangle(10, 10, 60, 40), 0, 0, nullptr);
  });
  EXPECT_EQ(f.Pixel(10, 10), 0xFF000001u);
}

// A method of -1 passes no blend setting. An unlisted method such as 7 is expected to map like
// kBlendNone, to source alpha.
TEST_F(DrawingTest, BlendMethodsMapToTheRasterModes) {
  struct Case {
    int method;  // -1: no setting
    float weight;
    int mode;
  };
  const Case cases[] = {
      {-1, 1.0f, LICE_MODE_SOURCE_ALPHA},
      {IBlendSetting::kBlendNone, 0.5f, LICE_MODE_SOURCE_ALPHA},
      {IBlendSetting::kBlendClobber, 1.0f, LICE_MODE_COPY},
      {IBlendSetting::kBlendAdd, 0.75f, LICE_MODE_ADD | LICE_MODE_SOURCE_ALPHA},
      {IBlendSetting::kBlendColorDodge, 1.0f, LICE_MODE_DODGE | LICE_MODE_SOURCE_ALPHA},
      {7, 0.25f, LICE_MODE_SOURCE_ALPHA},
  };
  const IBitmapStrip translucent = f.editor->LoadBitmapStrip(2, "b.png");
  for (const Case& c : cases) {
    f.FillDrawBitmap(0xFF406080u);
    // The expectation is made by the raster library itself, applied to a copy of the same
    // background with the same weight and mode.
    LICE_MemBitmap expected(200, 100, 4);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) expected.GetBits()[y * expected.GetRowSpan() + x] = 0xFF406080u;
    LICE_CopyRect(&expected, translucent.mBitmap, 5, 5, 0, 0, 10, 10, c.weight, c.mode);
    const IBlendSetting blend(c.method, c.weight);
    Paint(IRectangle(0, 0, 200, 100), [&](IGraphics& g) {
      return g.BlitBitmap(translucent, IRectangle(5, 5, 15, 15), 0, 0, c.method < 0 ? nullptr : &blend);
    });
    // A 12 x 12 square from 4 to 15 includes a one-pixel border around the 10 x 10 blit, which
    // checks that nothing spills outside it.
    for (int y = 4; y < 16; ++y)
      for (int x = 4; x < 16; ++x)
        ASSERT_EQ(f.Pixel(x, y), expected.GetBits()[y * expected.GetRowSpan() + x]) << "method " << c.method;
  }
}

TEST_F(DrawingTest, FilmStripFramesStartAtTheirOffsets) {
  struct Case {
    int32_t w, h, frames;
    bool horizontal;
    int32_t frame;
    uint32_t firstPixel;  // what lands at the destination's corner
  };
  // Frames count from 1, and frame 0 is treated like frame 1. For 4 vertical frames of 200 rows,
  // frame 2 starts at row 50. For 3 frames, 200 / 3 = 66.67 rounds to row 67. For horizontal
  // frames, frame 3 of 4 across 100 columns starts at column 50.
  const Case cases[] = {
      {100, 200, 1, false, 5, 0u},                  // one frame: offset 0
      {100, 200, 4, false, 1, 0u},                  // frame 1
      {100, 200, 4, false, 0, 0u},                  // below 1
      {100, 200, 4, false, 2, 50u << 8},            // 200 x 1 / 4
      {100, 200, 3, false, 2, 67u << 8},            // (int)(66.67 + 0.5)
      {100, 200, 4, true, 3, 50u},                  // horizontal: 100 x 2 / 4
  };
  for (const Case& c : cases) {
    f.loader.images[10] = {c.w, c.h, 0};
    // A cache and editor of its own for each case, so image 10 is loaded at this case's size.
    IBitmapCache fresh;
    fresh.SetLoader(&f.loader);
    IGraphicsHeadless editor(&f.plug, 200, 100, 0, &fresh, &f.fonts);
    // The drawing bitmaps must exist before Draw or GetDrawBitmap, as GuiFixture also ensures.
    editor.CreateDrawBitmaps();
    const IBitmapStrip s = editor.LoadBitmapStrip(10, "s.png", c.frames, c.horizontal);
    editor.AddControl(new DrawingControl(IRectangle(0, 0, 200, 100), [&](IGraphics& g) {
      return g.DrawBitmapFrame(s, IRectangle(0, 0, 20, 20), c.frame, nullptr);
    }));
    editor.Draw(IRectangle(0, 0, 200, 100));
    LICE_IBitmap* b = editor.GetDrawBitmap();
    // Bits[0] is the destination's corner (0, 0), and it holds the frame's first source pixel.
    EXPECT_EQ(b->GetBits()[0], 0xFF000000u | c.firstPixel) << c.frames << " frames, frame " << c.frame;
  }
}

TEST_F(DrawingTest, ThirtyOneFrameStripFrameKStartsSixtyRowsPerFrameDown) {
  f.loader.images[11] = {30, 31 * 60, 0};
  const IBitmapStrip s = f.editor->LoadBitmapStrip(11, "k.png", 31);
  // Frame k starts at row 60 * (k - 1). For k = 31 that is row 1800, which still fits the loader's
  // 16-bit row code.
  for (int32_t k : {2, 16, 31}) {
    Paint(IRectangle(0, 0, 200, 100), [&](IGraphics& g) {
      return g.DrawBitmapFrame(s, IRectangle(0, 0, 30, 60), k, nullptr);
    });
    EXPECT_EQ(f.Pixel(0, 0), 0xFF000000u | static_cast<uint32_t>(60 * (k - 1)) << 8) << "frame " << k;
  }
}

TEST_F(DrawingTest, AStripWithoutAnImageDrawsNothing) {
  f.FillDrawBitmap(0xFF000001u);
  // Resource 77 has no image, so the loader returns null for it.
  const IBitmapStrip missing = f.editor->LoadBitmapStrip(77, "missing.png", 3);
  Paint(IRectangle(0, 0, 200, 100), [&](IGraphics& g) {
    return g.DrawBitmapFrame(missing, IRectangle(0, 0, 50, 50), 2, nullptr);
  });
  EXPECT_EQ(f.Pixel(0, 0), 0xFF000001u);
}

// ---- Text ------------------------------------------------------------------------------------

TEST_F(DrawingTest, EmptyTextDrawsNothingAndLooksUpNoFont) {
  ITextStyle style;
  IRectangle r(0, 0, 10, 10);
  // Both the empty string and null return true before any font lookup, so no request is made and
  // `mCached` stays null.
  EXPECT_TRUE(f.editor->DrawText(style, "", r));
  EXPECT_TRUE(f.editor->DrawText(style, nullptr, r));
  EXPECT_TRUE(f.factory.requests.empty());
  EXPECT_EQ(style.mCached, nullptr);
}

TEST_F(DrawingTest, TextFormatFollowsAlignmentAndTranslucency) {
  struct Case {
    int32_t align, alpha;
    unsigned int format;
  };
  const Case cases[] = {
      {ITextStyle::kAlignCenter, 255, 0x101u},
      {ITextStyle::kAlignFar, 128, 0x40000102u},
      {ITextStyle::kAlignNear, 255, 0x100u},
  };
  for (const Case& c : cases) {
    // Each case checks the format flags and the raster colour that reach the font's last call, per
    // alignment and alpha.
    ITextStyle style("Verdana", 12, IArgb(c.alpha, 1, 2, 3), 0, c.align);
    Paint(IRectangle(0, 0, 200, 100), [&](IGraphics& g) {
      IRectangle r(10, 10, 50, 30);
      return g.DrawText(style, "x", r);
    });
    ASSERT_FALSE(f.factory.made.empty());
    // The most recently made font's last call is the draw itself, after any measuring call.
    const FakeFont::DrawCall& call = f.factory.made.back()->calls.back();
    EXPECT_EQ(call.format, c.format);
    EXPECT_EQ(call.colour, IArgb(c.alpha, 1, 2, 3).ToRaster());
  }
}

TEST_F(DrawingTest, MeasuringSetsTheExtentByAlignment) {
  struct Case {
    int32_t align;
    IRectangle result;
  };
  const Case cases[] = {
      {ITextStyle::kAlignNear, {10, 0, 40, 14}},
      {ITextStyle::kAlignCenter, {45, 0, 75, 14}},  // trunc(60.0f) - 15
      {ITextStyle::kAlignFar, {80, 0, 110, 14}},
  };
  for (const Case& c : cases) {
    ITextStyle style("Verdana", 12, kColorBlack, 0, c.align);
    IRectangle r(10, 0, 110, 20);
    EXPECT_TRUE(f.editor->MeasureText(style, "abc", r));
    EXPECT_EQ(r, c.result) << "alignment " << c.align;
  }
  // Measuring passes LICE_DT_CALCRECT, so the fake font only sets the extent and draws nothing.
  EXPECT_EQ(f.factory.made.back()->calls.back().format & LICE_DT_CALCRECT, LICE_DT_CALCRECT);
}

TEST_F(DrawingTest, TextIsDrawnOnlyWithinTheDrawClip) {
  f.FillDrawBitmap(0xFF000001u);
  ITextStyle style("Verdana", 12, kColorWhite);
  // The clip (0, 0, 40, 100) cuts the text rectangle (10, 10, 60, 30) at x = 40. The fake fills
  // its rectangle, so only x 10..39 turns white.
  Paint(IRectangle(0, 0, 40, 100), [&](IGraphics& g) {
    IRectangle r(10, 10, 60, 30);
    return g.DrawText(style, "text", r);
  });
  EXPECT_EQ(f.Pixel(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(f.Pixel(39, 29), 0xFFFFFFFFu);
  EXPECT_EQ(f.Pixel(40, 10), 0xFF000001u);
  EXPECT_EQ(f.Pixel(59, 29), 0xFF000001u);
}

TEST_F(DrawingTest, TextMissingTheDrawClipIsNotDrawnAtAll) {
  ITextStyle style;
  Paint(IRectangle(100, 50, 150, 90), [&](IGraphics& g) {
    IRectangle r(10, 10, 60, 30);
    return g.DrawText(style, "text", r);
  });
  ASSERT_EQ(f.factory.made.size(), 1u);
  EXPECT_EQ(f.factory.made[0]->DrawCount(), 0);  // measured where it reaches, not drawn
}

TEST_F(DrawingTest, WithoutAFontTextReportsFalseAndTheNextDrawTriesAgain) {
  f.factory.fail = true;
  ITextStyle style;
  IRectangle r(0, 0, 10, 10);
  EXPECT_FALSE(f.editor->DrawText(style, "x", r));
  // A failed font is not kept in the cache, so the next DrawText asks the factory again, making
  // two requests in all.
  EXPECT_EQ(f.fonts.GetSize(), 0);
  f.factory.fail = false;
  EXPECT_TRUE(f.editor->DrawText(style, "x", r));
  EXPECT_EQ(f.factory.requests.size(), 2u);
  EXPECT_EQ(f.fonts.GetSize(), 1);
}

}  // namespace

// ---- Text reaching beyond its rectangle -------------------------------------------------------

namespace {

// Fills what the paint's clip holds of the drawing bitmap with one colour, as a background does.
void FillClip(IGraphics& g, uint32_t colour) {
  // Bounded by the bitmap as well, in case the clip reaches beyond it.
  LICE_IBitmap* b = g.GetDrawBitmap();
  const IRectangle& c = g.GetDrawClip();
  for (int y = c.T; y < c.B && y < b->GetHeight(); ++y)
    for (int x = c.L; x < c.R && x < b->GetWidth(); ++x) b->GetBits()[y * b->GetRowSpan() + x] = colour;
}

constexpr uint32_t kBack = 0xFF000001u, kWhite = 0xFFFFFFFFu;

// A control holding only its text's rectangle (as the cabinet's name does), which says where its
// text really reaches.
class TextControl : public IControl {
 public:
  TextControl(const IRectangle& rect, const ITextStyle& style) : IControl(nullptr, rect) { mText = style; }
  bool Draw(IGraphics& g) override {
    ++draws;
    // DrawText takes a modifiable rectangle, so it gets a copy and `mRECT` is left as it is.
    IRectangle r = mRECT;
    return g.DrawText(mText, "Tassoven", r);
  }
  // The area this control reports as drawn is its rectangle joined with where the font places the
  // text. The dirty union and the overlap test both use it.
  IRectangle GetDrawnRECT() override { return GetGraphics()->TextArea(mText, "Tassoven", mRECT); }
  int draws = 0;
};

}  // namespace

TEST_F(DrawingTest, TextAreaIsTheRectangleAndWhereTheFontPlacesTheText) {
  // Seven pixels per character and 22 rows against a rectangle 16 high, so every non-empty case
  // reaches row 62.
  f.factory.measureW = 7, f.factory.widthPerChar = true, f.factory.measureH = 22;
  struct Case {
    int32_t align;
    const char* text;
    IRectangle area;
  };
  const IRectangle rect(20, 40, 80, 56);  // 60 x 16
  const Case cases[] = {
      {ITextStyle::kAlignNear, "abc", {20, 40, 80, 62}},             // 21 wide: only below
      {ITextStyle::kAlignCenter, "abc", {20, 40, 80, 62}},
      {ITextStyle::kAlignNear, "abcdefghijk", {20, 40, 97, 62}},     // 77 wide: beyond the right
      {ITextStyle::kAlignCenter, "abcdefghijk", {12, 40, 89, 62}},   // 20 + (60 - 77) / 2, toward 0
      {ITextStyle::kAlignFar, "abcdefghijk", {3, 40, 80, 62}},       // beyond the left
      {ITextStyle::kAlignCenter, "", rect},                          // no text
  };
  for (const Case& c : cases) {
    ITextStyle style("Verdana", 18, kColorWhite, 0, c.align);
    EXPECT_EQ(f.editor->TextArea(style, c.text, rect), c.area) << c.align << " " << c.text;
  }
  // Without a font nothing can be measured, so the area is the rectangle unchanged.
  GuiFixture noFont;
  noFont.factory.fail = true;
  ITextStyle style;
  EXPECT_EQ(noFont.editor->TextArea(style, "abc", rect), rect);
}

// Verdana 18 in a rectangle 16 pixels high, as the amplifier's texts are: the font draws below
// the rectangle, and an exposure of only that strip repaints the background there, so the text
// must be drawn there again (a control as large as the editor, as the amplifier picture is).
TEST_F(DrawingTest, TextReachingBelowItsRectangleIsDrawnAgainWhereAnExposureMeetsOnlyThatPart) {
  // With default alignment the 30-wide text is centred in the 60-wide rectangle from x = 20: 20 +
  // 15 = 35. So the text covers x 35..64 and y 40..61.
  f.factory.measureH = 22, f.factory.placesText = true;  // 30 x 22 from (35, 40)
  ITextStyle style("Verdana", 18, kColorWhite);
  f.editor->AddControl(new DrawingControl(IRectangle(0, 0, 200, 100), [&](IGraphics& g) {
    FillClip(g, kBack);
    IRectangle r(20, 40, 80, 56);
    return g.DrawText(style, "Stygra", r);
  }));
  f.editor->Draw(IRectangle(0, 0, 200, 100));
  ASSERT_EQ(f.Pixel(50, 60), kWhite);
  // This clip misses the text's rectangle (y 40..55) entirely and meets only the rows below it.
  f.editor->Draw(IRectangle(0, 58, 200, 100));  // the descenders' strip alone
  EXPECT_EQ(f.Pixel(50, 60), kWhite);
  // Row 62 is the first below the 22-row text.
  EXPECT_EQ(f.Pixel(50, 62), kBack);  // below the text
  // x = 30 is left of the text's start at 35.
  EXPECT_EQ(f.Pixel(30, 60), kBack);  // beside it
}

// A control whose rectangle is its text's: the dirty union covers where the text reaches, and a
// paint of only that part draws it.
TEST_F(DrawingTest, WhereAControlsTextReachesIsInItsDirtyAreaAndItsOverlapTest) {
  f.factory.measureH = 22, f.factory.placesText = true;
  ITextStyle style("Verdana", 18, kColorWhite);
  f.editor->AddControl(new DrawingControl(IRectangle(0, 0, 200, 100), [](IGraphics& g) {
    FillClip(g, kBack);
    return true;
  }));
  auto* text = new TextControl(IRectangle(20, 40, 80, 56), style);
  f.editor->AddControl(text);
  // Every control starts out dirty, so the first Tick draws them all and clears that.
  f.editor->Tick();  // everything is new, drawn once
  IRectangle dirty;
  text->MarkDirty(false);
  ASSERT_TRUE(f.editor->CollectDirtyRect(dirty));
  // The rectangle (20, 40, 80, 56) joined with the text's box (35, 40, 65, 62) gives (20, 40, 80,
  // 62).
  EXPECT_EQ(dirty, IRectangle(20, 40, 80, 62));
  f.editor->Tick();
  const int draws = text->draws;
  // A paint of rows 58 and below still redraws the text control, because its drawn area reaches
  // row 62.
  f.editor->Draw(IRectangle(0, 58, 200, 100));
  EXPECT_EQ(text->draws, draws + 1);
  EXPECT_EQ(f.Pixel(50, 60), kWhite);
}
