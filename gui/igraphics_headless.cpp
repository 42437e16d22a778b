// IGraphicsHeadless: the windowless editor.
#include "gui/igraphics_headless.h"

#include <utility>

#include "core/iparameter.h"
#include "core/iplug_base.h"

namespace {
// A null text is recorded as an empty string, so the dialog records can always be joined with "|".
std::string Text(const char* text) { return text ? text : ""; }
}  // namespace

// One timer tick: the dirty controls' drawn rectangles are joined and drawn in one paint. It
// returns false and records no paint when no control is dirty.
bool IGraphicsHeadless::Tick() {
  IRectangle rect;
  if (!CollectDirtyRect(rect)) return false;
  Draw(rect);
  return true;
}

// Each painted rectangle is kept in order for a test to read.
bool IGraphicsHeadless::PaintScreen(const IRectangle& rect) {
  painted.push_back(rect);
  return true;
}

// The capture is released as a modal menu would release it. OnMouseDown then sees the capture gone
// and ends the gesture. The preset answer is returned.
IPopupMenu* IGraphicsHeadless::ShowPopupMenu(IPopupMenu* /*menu*/, const IRectangle& rect) {
  ReleaseMouseCapture();
  menusShown.push_back(rect);
  return menuAnswer;
}

void IGraphicsHeadless::ShowTextEntry(IControl* /*control*/, const ITextStyle& /*style*/, const IRectangle& rect,
                                      const char* /*text*/, IParameter* /*param*/) {
  textEntries.push_back(rect);
}

// A prompt without a control or a parameter records nothing. onPrompt runs after the record is
// stored, so a test can act inside the prompt as a host would.
void IGraphicsHeadless::PromptForValue(IControl* control, IParameter* param, const IRectangle& rect) {
  if (!control || !param) return;
  prompts.push_back(Prompt{control, param, rect});
  if (onPrompt) onPrompt(prompts.back());
}

// Before the add, this records the indices of the parameters whose type is not kTypeNone, one list
// per call, even when the add then fails. The list is empty without a plug.
int32_t IGraphicsHeadless::AddControl(IControl* control) {
  std::vector<int32_t> declared;
  if (IPlugBase* plug = GetPlug()) {
    for (int32_t i = 0; i < plug->GetParameterCount(); ++i)
      if (plug->GetParameter(i)->Type() != IParameter::kTypeNone) declared.push_back(i);
  }
  declaredAtAdd.push_back(std::move(declared));
  return IGraphics::AddControl(control);
}

// Only a file name with a png extension is loaded, by resource id through the cache's loader.
// Otherwise null is returned, which counts as a missing image.
LICE_IBitmap* IGraphicsHeadless::LoadBitmapResource(int32_t resourceId, const char* fileName) {
  IImageLoader* loader = BitmapCache().GetLoader();
  if (!loader || !HasPngExtension(fileName)) return nullptr;
  return loader->Load(resourceId);
}

// The window handle is the editor itself, so GetWindow is non-null. Marking every control dirty
// makes the next Tick draw them all.
void* IGraphicsHeadless::OpenWindow(void* parentWindow) {
  (void)parentWindow;
  window_ = this;
  MarkAllControlsDirty();
  return window_;
}

void IGraphicsHeadless::CloseWindow() {
  // Tests drive the mouse without opening a window: a gesture ends whether or not one is open.
  EndMouseGesture();
  window_ = nullptr;
}

// ---- Dialogs ------------------------------------------------------------------------------------

void IGraphicsHeadless::CancelTextEntry() { dialogs.push_back("CancelTextEntry"); }

int32_t IGraphicsHeadless::ShowMessageBox(const char* text, const char* caption, uint32_t type) {
  dialogs.push_back("ShowMessageBox " + Text(text) + "|" + Text(caption) + "|" + std::to_string(type));
  return messageBoxAnswer;
}

void IGraphicsHeadless::HostFolder(GrowString* out) {
  dialogs.push_back("HostFolder");
  if (out) out->Set(hostFolder.c_str());
}

void IGraphicsHeadless::PluginFolder(GrowString* out) {
  dialogs.push_back("PluginFolder");
  if (out) out->Set(pluginFolder.c_str());
}

void IGraphicsHeadless::DesktopFolder(GrowString* out) {
  dialogs.push_back("DesktopFolder");
  if (out) out->Set(desktopFolder.c_str());
}

void IGraphicsHeadless::AppDataFolder(GrowString* out) {
  dialogs.push_back("AppDataFolder");
  if (out) out->Set(appDataFolder.c_str());
}

// The folder changes only when a file name was answered. An empty answer acts as a cancel and
// leaves the folder as it was.
void IGraphicsHeadless::AskForFile(GrowString* fileName, int32_t action, GrowString* folder, const char* extensions) {
  dialogs.push_back("AskForFile " + std::to_string(action) + "|" + Text(extensions));
  if (!fileName) return;
  fileName->Set(fileAnswer.c_str());
  if (folder && !fileAnswer.empty()) folder->Set(folderAnswer.c_str());
}

// Only red, green and blue are copied, so the colour keeps its alpha. False when no answer is set.
bool IGraphicsHeadless::AskForColour(IArgb* colour, const char* prompt) {
  dialogs.push_back("AskForColour " + Text(prompt));
  if (!colour || !colourAnswered) return false;
  colour->R = colourAnswer.R, colour->G = colourAnswer.G, colour->B = colourAnswer.B;
  return true;
}

// The confirmation and error texts are ignored.
bool IGraphicsHeadless::OpenURL(const char* url, const char* caption, const char* /*confirmation*/,
                                const char* /*error*/) {
  dialogs.push_back("OpenURL " + Text(url) + "|" + Text(caption));
  return urlOpened;
}
