/*
 * Implements the two enum-bound controls: a picture-and-name control and a cabinet control that
 * draws only the name. Both read the parameter record through the plug-in base into a stack buffer
 * of IParameter::kTextCapacity and draw that text in the text rectangle. Each draw records the
 * text's measured extent, so GetDrawnRECT covers both the old and the new text.
 */
#include "plugin/kavrotel_controls.h"

#include "core/iparameter.h"
#include "core/iplug_base.h"
#include "gui/igraphics.h"

namespace {
const IRectangle kPreampText(29, 554, 109, 570);
constexpr int32_t kPictureLeft = 5, kPictureTop = 51;
}  // namespace

// The picture rectangle is one frame tall: strip.H / strip.N, or the whole strip when N is zero,
// which avoids dividing by zero; for example, H 300 and N 3 give rows 51 to 151.
IKnobMultiControlText::IKnobMultiControlText(IPlugBase* plug, const IRectangle& rect, int32_t paramIdx,
                                             const IBitmapStrip& strip, const ITextStyle& style)
    : IKnobControl(plug, rect, paramIdx, kVertical, kDefaultGearing, IBlendSetting()),
      mTextRECT(kPreampText),
      mPictureRECT(kPictureLeft, kPictureTop, kPictureLeft + strip.W,
                   kPictureTop + (strip.N > 0 ? strip.H / strip.N : strip.H)),
      mBitmap(strip) {
  mText = style;
  mDisablePrompt = false;
}

void IKnobMultiControlText::OnMouseDown(int32_t x, int32_t y, const IMouseModifiers& /*mod*/) {
  if (mTextRECT.Contains(x, y)) PromptForValueIn(mTextRECT);
}

bool IKnobMultiControlText::DisplayText(char* text) const {
  const IParameter* param = mPlug ? mPlug->GetParameter(mParamIdx) : nullptr;
  if (!param) return false;
  param->GetDisplayForHost(param->Value(), false, text, IParameter::kTextCapacity, true);
  // An empty display string counts as no text, so nothing is drawn and GetDrawnRECT adds no area
  // for it.
  return text[0] != 0;
}

bool IKnobMultiControlText::DrawDisplayText(IGraphics& graphics, bool& drawn) {
  char text[IParameter::kTextCapacity];
  if (!DisplayText(text)) return false;
  // The extent is stored before drawing, so the next GetDrawnRECT still includes this text after
  // the value changes.
  mLastTextArea = graphics.TextArea(mText, text, mTextRECT);
  IRectangle rect = mTextRECT;
  drawn = graphics.DrawText(mText, text, rect);
  return true;
}

IRectangle IKnobMultiControlText::GetDrawnRECT() {
  IRectangle area = mRECT.Union(mLastTextArea);
  char text[IParameter::kTextCapacity];
  // Without attached graphics, only the control rectangle and the last drawn area are counted.
  if (mGraphics && DisplayText(text)) area = area.Union(mGraphics->TextArea(mText, text, mTextRECT));
  return area;
}

bool IKnobMultiControlText::Draw(IGraphics& graphics) {
  const IParameter* param = mPlug ? mPlug->GetParameter(mParamIdx) : nullptr;
  if (param) {
    // An enum's value is a whole number within its range: no out-of-range conversion here.
    const int32_t frame = static_cast<int32_t>(param->Value() + 1.0);
    graphics.DrawBitmapFrame(mBitmap, mPictureRECT, frame, &mBlend);
  }
  bool drawn = true;
  // drawn stays true when there is no text, so a control without text still reports success.
  DrawDisplayText(graphics, drawn);
  return drawn;
}

ICabControl::ICabControl(IPlugBase* plug, const IRectangle& rect, int32_t paramIdx, const IBitmapStrip& strip,
                         const ITextStyle& style)
    : IKnobMultiControlText(plug, rect, paramIdx, strip, style) {
  // This replaces the preamp text position set by the base constructor.
  mTextRECT = rect;
}

bool ICabControl::Draw(IGraphics& graphics) {
  bool drawn = true;
  DrawDisplayText(graphics, drawn);
  return drawn;
}
