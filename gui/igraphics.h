// IGraphics: the platform-neutral editor of one plug-in instance. It owns an ordered list of
// controls (index 0 the background), keeps their values in step with the parameters, collects
// the rectangles of controls that changed and redraws them into its drawing bitmap, which the
// window layer copies to the screen; it routes mouse and key events to the controls and opens
// and closes the host's gestures. The window, menus and text entry are the subclass's.
//
// Threads: SetControlValue, GetControl(...)->SetHidden and UpdateParameterControls may run on
// the audio thread (no lock, no allocation: they store atomics the next tick picks up).
// Everything else is the UI thread's. Bitmaps and fonts live in the process caches, not here.
//
// Windows' headers define DrawText as a macro: a file that includes them before this header
// must #undef DrawText.
//
// Sources: igraphics.cpp (list, values, dirty union, drawing), igraphics_dispatch.cpp (mouse
// and keys, gestures), igraphics_caches.cpp (bitmap strips, fonts, the process caches).
#pragma once

#include <cstdint>
#include <memory>

#include "core/editor.h"
#include "core/grow_string.h"
#include "core/ptr_array.h"
#include "gui/bitmap_cache.h"
#include "gui/font_cache.h"
#include "gui/gesture_record.h"
#include "gui/iargb.h"
#include "gui/ibitmap_strip.h"
#include "gui/iblend_setting.h"
#include "gui/icontrol.h"
#include "gui/imouse_modifiers.h"
#include "gui/irectangle.h"
#include "gui/itext_style.h"
#include "platform/recursive_lock.h"

class IParameter;
class IPlugBase;
class IPopupMenu;
class LICE_IBitmap;
class LICE_IFont;
class LICE_MemBitmap;
class LICE_SysBitmap;

// A mark held on the stack across a call that may run the host's messages (a modal menu, an edit
// box taking the focus, a key sent to the host's window, a control's handler that prompts): the
// host may delete the editor there, or have it delete its controls (a resize). The editor marks
// every guard it still has when it goes or deletes its controls, so the code after the call
// knows what it may touch. [UI thread; no allocation] Guards end in the reverse order they began.
class EditorGuard {
 public:
  explicit EditorGuard(IGraphics& graphics);
  ~EditorGuard();
  EditorGuard(const EditorGuard&) = delete;
  EditorGuard& operator=(const EditorGuard&) = delete;

  bool EditorGone() const { return graphics_ == nullptr; }
  // The editor went or deleted its controls: no control held across the call is left.
  bool ControlsGone() const { return controlsGone_; }

 private:
  friend class IGraphics;
  IGraphics* graphics_;
  EditorGuard* outer_;
  bool controlsGone_ = false;
};

class IGraphics : public IEditor {
 public:
  static constexpr int32_t kDefaultFPS = 25;

  // [UI thread] fps 0 or less means 25. Null caches mean the process-wide ones.
  IGraphics(IPlugBase* plug, int32_t width, int32_t height, int32_t fps = 0, IBitmapCache* bitmaps = nullptr,
            IFontCache* fonts = nullptr);
  // [UI thread] Ends a gesture still open, deletes the controls from the last to the first,
  // then the drawing bitmaps.
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- What the subclass provides [UI thread], in the editor's slot order ----------------------
  // Copies rect of the drawing bitmap to the window; ends the paint.
  virtual bool PaintScreen(const IRectangle& rect) = 0;
  // Text measured into rect (see DrawText).
  virtual bool MeasureText(ITextStyle& style, const char* text, IRectangle& rect) {
    return DrawText(style, text, rect, true);
  }
  // The open text entry closes at the next tick without taking its text; nothing when none is open.
  virtual void CancelTextEntry() = 0;
  // Base resize: deletes every control (the caller adds them again), remakes the drawing
  // bitmaps and asks the plug-in to resize its editor.
  virtual void Resize(int32_t width, int32_t height);
  virtual bool IsWindowOpen() { return GetWindow() != nullptr; }
  virtual const char* GetDescription() { return ""; }
  // A modal message box of the given Windows type (MB_...); the button the user pressed (ID...).
  virtual int32_t ShowMessageBox(const char* text, const char* caption, uint32_t type) = 0;
  // The menu holding the chosen item (its chosen index set), or null when nothing was chosen.
  // Releases the mouse capture first (a modal menu swallows the mouse-up).
  virtual IPopupMenu* ShowPopupMenu(IPopupMenu* menu, const IRectangle& rect) = 0;
  virtual void ShowTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rect, const char* text,
                             IParameter* param) = 0;
  // The folders of the host's program and of the plug-in's module (with their last separator),
  // the desktop and the user's local application data.
  virtual void HostFolder(GrowString* out) = 0;
  virtual void PluginFolder(GrowString* out) = 0;
  virtual void DesktopFolder(GrowString* out) = 0;
  virtual void AppDataFolder(GrowString* out) = 0;
  // Action 1 saves, any other opens. On OK the file name becomes the chosen path and the folder
  // its folder (an empty folder starts at the desktop); on cancel, or without a window, the file
  // name becomes empty. extensions: blank-separated, without dots.
  virtual void AskForFile(GrowString* fileName, int32_t action, GrowString* folder, const char* extensions) = 0;
  // False without a window or when the dialog is cancelled; on OK the colour's red, green and
  // blue are the user's, its alpha is kept.
  virtual bool AskForColour(IArgb* colour, const char* prompt) = 0;
  // Opens url in the system's browser after the user confirmed (when a confirmation text is
  // given); false when the user said no, or, after the error text (when given) was shown, when
  // there is no connection or the page did not open.
  virtual bool OpenURL(const char* url, const char* caption, const char* confirmation, const char* error) = 0;
  virtual void* GetWindow() = 0;
  virtual void HideMouseCursor() {}
  virtual void ShowMouseCursor() {}
  // A new bitmap of the resource, or null (the caller caches it).
  virtual LICE_IBitmap* LoadBitmapResource(int32_t resourceId, const char* fileName) = 0;
  // How a control asks for a value: a display-text menu or an edit box (the window layer's).
  virtual void PromptForValue(IControl* /*control*/, IParameter* /*param*/, const IRectangle& /*rect*/) {}

  // ---- The editor interface (core/editor.h) ---------------------------------------------------
  // [any thread; no allocation] A plain value of a parameter that does not exist does nothing.
  void UpdateParameterControls(int32_t paramIdx, double value, bool isNormalized) override;
  // [any thread; no allocation]
  void SetControlValue(int32_t controlIdx, double normalizedValue) override;
  // [any thread; no allocation]
  IControl* GetControl(int32_t controlIdx) override { return controls_.Get(controlIdx); }
  // [UI thread; allocates] The drawing bitmap at the editor's size and an empty scratch bitmap.
  void CreateDrawBitmaps() override;
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  void SetViewContainer(IHostViewContainer* container) override { viewContainer_ = container; }
  // [UI thread] From the plug-in's destructor: nothing calls the plug-in from here on (a gesture
  // still open is forgotten, not ended).
  void ForgetPlug() override { plug_ = nullptr; }

  // ---- Controls [UI thread] -------------------------------------------------------------------
  // Appends and takes ownership; the control's index, or -1 (the control deleted) when the list
  // cannot grow.
  virtual int32_t AddControl(IControl* control);
  // Inserts at index 0 a one-frame picture of the image, plain copy, bound to nothing.
  void AddBackground(int32_t resourceId, const char* fileName);
  int32_t GetNControls() const { return controls_.GetSize(); }
  // Marks every control dirty, pushing nothing (when the window opens).
  void MarkAllControlsDirty();
  // [UI thread, timer] The union of where the dirty controls draw (IControl::GetDrawnRECT) into
  // rect (passed empty); true when any control is dirty, hidden ones and empty rectangles
  // included.
  bool CollectDirtyRect(IRectangle& rect);
  // [UI thread, paint] Draws every visible control whose drawing reaches into rect, clipped to
  // it, marks drawn those it drew (and those with empty rectangles or hidden within rect; the
  // others stay dirty for the next tick) and paints rect to the screen.
  bool Draw(const IRectangle& rect);

  // ---- Drawing primitives [UI thread, paint] --------------------------------------------------
  // A rectangle of the strip's image to dest, clipped to the draw clip; blend null means copy
  // weighted by source alpha.
  bool BlitBitmap(const IBitmapStrip& strip, const IRectangle& dest, int32_t srcX, int32_t srcY,
                  const IBlendSetting* blend);
  // Frame (from 1) of the strip into dest.
  bool DrawBitmapFrame(const IBitmapStrip& strip, const IRectangle& dest, int32_t frame, const IBlendSetting* blend);
  // Draws text within rect, clipped to the draw clip (nothing where the text misses it; see
  // TextArea), or with measure sets rect to the text's extent by the style's alignment. False
  // without a font.
  bool DrawText(ITextStyle& style, const char* text, IRectangle& rect, bool measure = false);
  // [UI thread; may make the font] What text drawn into rect covers: rect and, as text is not
  // clipped to it, the text's extent placed as the font places it (from rect's top, by the
  // style's alignment), which reaches below a rectangle lower than the font's line or beside
  // one narrower than the text. rect alone without text or a font.
  IRectangle TextArea(ITextStyle& style, const char* text, const IRectangle& rect);

  // ---- Bitmaps and fonts [UI thread; may allocate] --------------------------------------------
  // The cached image, or one loaded now and cached; a missing image gives a strip without a
  // bitmap, of size 0 x 0, which is not cached (a later load is tried again).
  IBitmapStrip LoadBitmapStrip(int32_t resourceId, const char* fileName, int32_t frames = 1,
                               bool framesAreHorizontal = false);
  // The style's font from the font cache, made and cached when missing; kept in the style.
  LICE_IFont* GetCachedFont(ITextStyle& style);

  // ---- Mouse and keys [UI thread] -------------------------------------------------------------
  void OnMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod);
  void OnMouseUp(int32_t x, int32_t y, const IMouseModifiers& mod);
  void OnMouseDrag(int32_t x, int32_t y, const IMouseModifiers& mod);
  // True when the window must capture the mouse.
  bool OnMouseDblClick(int32_t x, int32_t y, const IMouseModifiers& mod);
  void OnMouseWheel(int32_t x, int32_t y, const IMouseModifiers& mod, int32_t steps);
  // Mouse-over handling is off in this editor: false, and nothing happens.
  bool OnMouseOver(int32_t x, int32_t y, const IMouseModifiers& mod);
  void OnMouseOut();
  // True when a control took the key; the background never does.
  bool OnKeyDown(int32_t x, int32_t y, int32_t key);
  // Forgets the captured control (before a modal menu).
  void ReleaseMouseCapture();
  // The window lost the mouse without a mouse-up (another window took it; the window is going):
  // the captured control is let go and the host hears the end of the gesture it held open.
  // Nothing when no control holds the mouse: the editor let it go itself (a modal menu took it
  // and the gesture ends when the menu has answered).
  void OnMouseCaptureLost();

  // ---- State ------------------------------------------------------------------------------------
  IPlugBase* GetPlug() const { return plug_; }
  int32_t FPS() const { return fps_; }
  const IRectangle& GetDrawClip() const { return drawClip_; }
  LICE_IBitmap* GetDrawBitmap() const;
  IHostViewContainer* GetViewContainer() const { return viewContainer_; }
  int32_t GetMouseCapture() const { return mouseCapture_; }
  int32_t GetLastMouseX() const { return mouseX_; }
  int32_t GetLastMouseY() const { return mouseY_; }
  bool IsGestureOpen() const { return gestures_.IsOpen(); }
  IBitmapCache& BitmapCache() const { return *bitmapCache_; }
  IFontCache& FontCache() const { return *fontCache_; }

 protected:
  // [UI thread] The window closes or the editor goes: the captured control is let go and an open
  // gesture ends (when the window closes in a drag, or the host closes the editor).
  void EndMouseGesture();

 private:
  int32_t HitTest(int32_t x, int32_t y) const;
  // True when the AAX host took the click on a control bound to paramIdx.
  bool HostTookClick(int32_t paramIdx, const IMouseModifiers& mod);
  void SetCapture(int32_t controlIdx, int32_t x, int32_t y) {
    mouseCapture_ = controlIdx, mouseX_ = x, mouseY_ = y;
  }
  // Deletes every control; the guards open hear of it.
  void DeleteControls();

  [[maybe_unused]] RecursiveLock lock_;  // created and deleted with the editor; nothing takes it
  PtrArray<IControl> controls_;
  IPlugBase* plug_;
  IRectangle drawClip_;
  std::unique_ptr<LICE_SysBitmap> drawBitmap_;
  IHostViewContainer* viewContainer_ = nullptr;
  std::unique_ptr<LICE_MemBitmap> scratchBitmap_;
  int32_t width_, height_;
  int32_t fps_;
  int32_t mouseCapture_ = -1, mouseOver_ = -1;
  int32_t mouseX_ = 0, mouseY_ = 0;
  GestureRecord gestures_;
  IBitmapCache* bitmapCache_;
  IFontCache* fontCache_;
  friend class EditorGuard;
  EditorGuard* guards_ = nullptr;  // the innermost open
};
