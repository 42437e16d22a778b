// IGraphicsHeadless: an editor with no window, drawing into its memory drawing bitmap. It
// stands in for the Win32 window where there is none: tests and the benchmark drive its timer
// tick and paints, its images come from the bitmap cache's image loader, and it records what a
// window would have shown (painted rectangles, menus, text entries, prompts, dialogs) and
// answers the dialogs as its fields say. Recording allocates: for tests and the benchmark, on
// the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/igraphics.h"

class IGraphicsHeadless : public IGraphics {
 public:
  struct Prompt {
    IControl* control;
    IParameter* param;
    IRectangle rect;
  };

  using IGraphics::IGraphics;

  // The window's timer tick: the dirty union, then (when there is one) its paint at once.
  // True when it painted.
  bool Tick();

  bool PaintScreen(const IRectangle& rect) override;
  // Releases the capture as a modal menu would, then answers with menuAnswer (null: dismissed).
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, const IRectangle& rect) override;
  void ShowTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rect, const char* text,
                     IParameter* param) override;
  // Records the prompt; onPrompt, when set, stands in for the menu or entry the user answers.
  void PromptForValue(IControl* control, IParameter* param, const IRectangle& rect) override;
  // A png name loads through the bitmap cache's image loader; any other name loads nothing.
  LICE_IBitmap* LoadBitmapResource(int32_t resourceId, const char* fileName) override;
  // Adds as a window's editor does, and records which of the plug-in's parameters were declared
  // by then (how a plug-in's constructor interleaves its parameters with its controls).
  int32_t AddControl(IControl* control) override;

  // Dialogs: each call is recorded in dialogs as one line ("ShowMessageBox <text>|<caption>|<type>",
  // "AskForFile <action>|<extensions>", "AskForColour <prompt>", "OpenURL <url>|<caption>",
  // "HostFolder", ...; a null text as "") and answered from the fields below.
  void CancelTextEntry() override;
  int32_t ShowMessageBox(const char* text, const char* caption, uint32_t type) override;
  void HostFolder(GrowString* out) override;
  void PluginFolder(GrowString* out) override;
  void DesktopFolder(GrowString* out) override;
  void AppDataFolder(GrowString* out) override;
  // The file name becomes fileAnswer (empty: cancelled) and, when one was chosen, the folder
  // becomes folderAnswer.
  void AskForFile(GrowString* fileName, int32_t action, GrowString* folder, const char* extensions) override;
  // With colourAnswered, the colour's red, green and blue become colourAnswer's.
  bool AskForColour(IArgb* colour, const char* prompt) override;
  bool OpenURL(const char* url, const char* caption, const char* confirmation, const char* error) override;

  // A stand-in window handle; marks every control dirty, as a window opening does.
  void* OpenWindow(void* parentWindow) override;
  // Ends a gesture still open, as the window's closing does.
  void CloseWindow() override;
  void* GetWindow() override { return window_; }

  std::vector<std::vector<int32_t>> declaredAtAdd;  // one entry per AddControl, the indices in order
  std::vector<IRectangle> painted;
  std::vector<IRectangle> menusShown;
  std::vector<IRectangle> textEntries;
  std::vector<Prompt> prompts;
  IPopupMenu* menuAnswer = nullptr;
  std::function<void(const Prompt&)> onPrompt;

  std::vector<std::string> dialogs;
  int32_t messageBoxAnswer = 1;  // IDOK
  std::string hostFolder = "C:\\Host\\", pluginFolder = "C:\\Plug-ins\\", desktopFolder = "C:\\Desktop",
              appDataFolder = "C:\\AppData";
  std::string fileAnswer, folderAnswer;
  bool colourAnswered = false;
  IArgb colourAnswer;
  bool urlOpened = false;

 private:
  void* window_ = nullptr;
};
