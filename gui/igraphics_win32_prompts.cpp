// IGraphicsWin: popup menus, the text-entry edit box, the dialogs and the folders.
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>
#undef DrawText

#include <cstdlib>
#include <cstring>

#include "core/iparameter.h"
#include "core/text.h"
#include "gui/igraphics_win32_procs.h"
#include "gui/ipopup_menu.h"
#include "gui/open_url.h"
#include "gui/prompt_for_value.h"
#include "gui/win_file_dialog_text.h"


namespace {
// The ids a menu and every submenu below it use up, so that numbering goes on past a submenu
// the system could not make just as the lookup does.
int32_t MenuIdCount(const IPopupMenu* menu) {
  // Counts every item of this menu, separators included, since each one reserves an id by its
  // position, then adds the whole count of each submenu below. For example, three items where the
  // second opens a two-item submenu come to 3 + 2 = 5.
  int32_t count = menu->GetItemCount();
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    const IPopupMenuItem* item = menu->GetItem(i);
    if (!item->IsSeparator() && item->GetSubmenu()) count += MenuIdCount(item->GetSubmenu());
  }
  return count;
}
}  // namespace

// ---- Prompts and popup menus ----------------------------------------------------------------------

void IGraphicsWin::PromptForValue(IControl* control, IParameter* param, const IRectangle& rect) {
  PromptWithMenuOrTextEntry(*this, control, param, rect);
}

HMENU IGraphicsWin::BuildMenu(IPopupMenu* menu, int32_t* runningId) {
  // Numbering: this menu's own items take ids start to start+count-1 by index, then each submenu
  // takes the next block in order. For example, a root of three items starting at 0 uses 0, 1 and
  // 2, and a two-item submenu at index 1 gets 3 and 4. A failed handle still advances the running
  // id over its whole subtree, so later siblings keep the ids the lookup expects.
  const int32_t start = *runningId, count = menu->GetItemCount();
  HMENU handle = CreatePopupMenu();
  if (!handle) {
    *runningId = start + MenuIdCount(menu);
    return nullptr;
  }
  *runningId = start + count;  // this menu's block first, then each submenu's
  GrowString text;
  for (int32_t i = 0; i < count; ++i) {
    IPopupMenuItem* item = menu->GetItem(i);
    if (item->IsSeparator()) {
      AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    menu->FormatItemText(i, &text);
    // When the submenu cannot be made, the item falls through and is appended as a plain string
    // item carrying its own id, start+i.
    if (IPopupMenu* sub = item->GetSubmenu()) {
      if (HMENU subHandle = BuildMenu(sub, runningId)) {
        AppendMenuA(handle, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), text.Get());
        continue;
      }
    }
    UINT flags = MF_STRING;
    if (item->GetFlags() & IPopupMenuItem::kGrayed) flags |= MF_GRAYED;
    if (item->GetFlags() & IPopupMenuItem::kDisabled) flags |= MF_DISABLED;
    if (item->IsChecked()) flags |= MF_CHECKED;
    AppendMenuA(handle, flags, static_cast<UINT_PTR>(start + i), text.Get());
  }
  return handle;
}

IPopupMenu* IGraphicsWin::ShowPopupMenu(IPopupMenu* menu, const IRectangle& rect) {
  // The capture is released even when the call then returns null for a missing menu or window.
  ReleaseMouseCapture();
  if (!menu || !window_) return nullptr;
  int32_t nextId = 0;
  HMENU handle = BuildMenu(menu, &nextId);
  if (!handle) return nullptr;
  IPopupMenu* result = nullptr;
  HWND window = window_;
  // The menu opens at the rectangle's bottom-left corner, converted to screen coordinates.
  POINT corner = {rect.L, rect.B};
  ClientToScreen(window, &corner);
  // The menu's loop runs the host's messages: the host may close the window or delete the editor.
  EditorGuard guard(*this);
  // Without TPM_RETURNCMD the choice is not returned; a nonzero result only means the menu was
  // shown, and the choice arrives as a posted WM_COMMAND.
  const BOOL tracked = TrackPopupMenu(handle, TPM_LEFTBUTTON, corner.x, corner.y, 0, window, nullptr);
  if (guard.EditorGone()) {
    DestroyMenu(handle);
    return nullptr;
  }
  // A window gone took its choice with it; a null window would take another window's command.
  if (tracked && window_ == window && IsWindow(window)) {
    // The choice was posted to the window; the first item's identifier is 0.
    MSG msg;
    // A high word of 0 marks a command that came from a menu; the low word is the item's id,
    // numbered as in BuildMenu.
    if (PeekMessageA(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0) {
      int32_t index = -1, walk = 0;
      // The lookup maps the id back to the menu or submenu holding it and to the item's index
      // there.
      if (IPopupMenu* found = FindMenuItem(menu, LOWORD(msg.wParam), &index, &walk)) {
        found->SetChosenItemIdx(index);
        result = found;
      }
    }
  }
  // Destroying the root also destroys the submenus attached to it; the repaint clears whatever the
  // menu covered.
  DestroyMenu(handle);
  InvalidateAll();
  return result;
}

// ---- The text entry --------------------------------------------------------------------------------

void IGraphicsWin::ShowTextEntry(IControl* control, const ITextStyle& style, const IRectangle& rect, const char* text,
                                 IParameter* param) {
  if (!control || entryWindow_ || !window_) return;
  DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE;
  // Near alignment keeps the edit box's default left alignment.
  if (style.mAlign == ITextStyle::kAlignCenter) editStyle |= ES_CENTER;
  if (style.mAlign == ITextStyle::kAlignFar) editStyle |= ES_RIGHT;
  HWND edit = CreateWindowExA(0, "EDIT", text ? text : "", editStyle, rect.L, rect.T, rect.W() + 1, rect.H() + 1,
                              window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextEntryControlId)), Module(),
                              nullptr);
  if (!edit) return;
  HFONT font = CreateFontA(style.mSize, 0, 0, 0, style.mStyle == ITextStyle::kStyleBold ? FW_BOLD : 0,
                           style.mStyle == ITextStyle::kStyleItalic, 0, 0, 0, 0, 0, 0, 0, style.mFont);
  if (font) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The whole initial text is selected, so the first typed character replaces it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  // The control's length limits the typed text; a length of 0 leaves the edit box's default limit
  // in place.
  SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(control->GetTextEntryLength()), 0);
  // The focus comes before the subclass, so the entry opens in state 0 (see win_text_entry.h).
  // Leaving the host's window, it runs the host's code, which may destroy the editor's window
  // (and the edit box with it) or delete the editor.
  HWND window = window_;
  EditorGuard guard(*this);
  SetFocus(edit);
  // Any of these means the entry can no longer belong to this editor, so the font created above is
  // freed here and no field is set.
  if (guard.EditorGone() || window_ != window || !IsWindow(edit)) {
    if (font) DeleteObject(font);
    return;
  }
  entryWindow_ = edit;
  entryFont_ = font;
  // The edit box's previous procedure is kept, so HandleEntry can pass messages on to it and
  // CloseTextEntry can put it back.
  entryOwnProc_ = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IGraphicsWinProcs::TextEntryProc));
  // TextEntryProc finds the editor through this pointer and ignores it unless entryWindow_ is
  // still this box.
  SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  editControl_ = control;
  editParam_ = param;
  entry_.Opened();
}

void IGraphicsWin::CancelTextEntry() {
  // A state left at cancel with no entry would close the next one at its first tick.
  if (entryWindow_) entry_.FocusLost();
}

void IGraphicsWin::CommitTextEntry() {
  // The buffer is zeroed and WM_GETTEXT stops one byte short of the given size, so the text always
  // ends in a terminator.
  char text[kTextEntryReadBytes] = {};
  SendMessageA(entryWindow_, WM_GETTEXT, kTextEntryReadBytes, reinterpret_cast<LPARAM>(text));
  IControl* control = editControl_;
  IParameter* param = editParam_;
  CloseTextEntry();  // before the control hears of it: its handler may open another prompt
  if (!control) return;
  if (param) {
    // With a parameter the text goes through TextEntryCommittedValue to become the parameter's
    // value; without one the control receives the raw text.
    control->SetValueFromPrompt(TextEntryCommittedValue(*param, text));
  } else {
    control->TakeEnteredText(text);
  }
}

void IGraphicsWin::CloseTextEntry() {
  // Handle and font are copied into locals first, so every field is already cleared before
  // DestroyWindow can send messages back into the editor.
  HWND edit = entryWindow_;
  HFONT font = entryFont_;
  if (edit) {
    // Its own procedure back first: destroying it must not reach ours.
    if (entryOwnProc_) SetWindowLongPtrA(edit, GWLP_WNDPROC, entryOwnProc_);
    SetWindowLongPtrA(edit, GWLP_USERDATA, 0);
  }
  entryWindow_ = nullptr;
  entryFont_ = nullptr;
  editControl_ = nullptr;
  editParam_ = nullptr;
  entryOwnProc_ = 0;
  entry_.Closed();
  if (edit) DestroyWindow(edit);
  if (font) DeleteObject(font);
}

LRESULT CALLBACK IGraphicsWinProcs::TextEntryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    IGraphicsWin* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!editor || editor->entryWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
    return HandleEntry(*editor, window, message, wParam, lParam);
  } catch (...) {
    return Failed(window, message);
  }
}

LRESULT IGraphicsWinProcs::HandleEntry(IGraphicsWin& g, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message not consumed below ends in this original edit-box procedure.
  const WNDPROC own = reinterpret_cast<WNDPROC>(g.entryOwnProc_);
  switch (message) {
    case WM_SETFOCUS:
      g.entry_.FocusGained();
      break;
    case WM_KILLFOCUS:
      g.entry_.FocusLost();
      break;
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcA(own, window, message, wParam, lParam);
      const MSG* asked = reinterpret_cast<const MSG*>(lParam);
      // Only a free-text entry, with no parameter, claims every key when it is asked about an
      // Enter key-down, so the Enter reaches the WM_KEYDOWN case below.
      if (!g.editParam_ && asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
      // Enter goes to the entry's state machine and returns 0, so the multi-line edit box never
      // inserts a line break.
      if (wParam == VK_RETURN) {
        g.entry_.EnterPressed();
        return 0;
      }
      break;
    case WM_CHAR:
      // A character that TextEntryAcceptsChar rejects for this parameter, or for a null one, is
      // swallowed and never reaches the edit box.
      if (!TextEntryAcceptsChar(g.editParam_, static_cast<uint32_t>(wParam))) return 0;
      break;
    case WM_COMMAND:
      // A command whose high word is 1 is taken as Enter too.
      if (HIWORD(wParam) == 1) {
        g.entry_.EnterPressed();
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(own, window, message, wParam, lParam);
}

// ---- Dialogs -----------------------------------------------------------------------------------------

int32_t IGraphicsWin::ShowMessageBox(const char* text, const char* caption, uint32_t type) {
  // The box is owned by whatever GetMainWindow finds; when that is null the box has no owner.
  return MessageBoxA(static_cast<HWND>(GetMainWindow()), text, caption, type);
}

namespace {
UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  // At WM_INITDIALOG the dialog's title becomes the prompt passed through lCustData. Returning 0
  // leaves the default dialog handling in place.
  if (message == WM_INITDIALOG) {
    const CHOOSECOLORA* cc = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const char* prompt = cc ? reinterpret_cast<const char*>(cc->lCustData) : nullptr;
    if (prompt) SetWindowTextA(dialog, prompt);
  }
  return 0;
}
}  // namespace

bool IGraphicsWin::AskForColour(IArgb* colour, const char* prompt) {
  if (!window_ || !colour) return false;
  // The 16 custom colours, which ChooseColor requires, live with the editor, so colours the user
  // adds stay in place for later calls.
  if (!customColours_) customColours_.reset(new uint32_t[16]());
  static_assert(sizeof(COLORREF) == sizeof(uint32_t), "custom colours are COLORREFs");
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = window_;
  cc.rgbResult = RGB(colour->R, colour->G, colour->B);
  cc.lpCustColors = reinterpret_cast<COLORREF*>(customColours_.get());
  cc.lCustData = reinterpret_cast<LPARAM>(prompt);
  cc.lpfnHook = ColourDialogHook;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  // On cancel the colour is left unchanged; on success only red, green and blue are replaced, and
  // alpha is kept.
  if (!ChooseColorA(&cc)) return false;
  colour->R = GetRValue(cc.rgbResult);
  colour->G = GetGValue(cc.rgbResult);
  colour->B = GetBValue(cc.rgbResult);
  return true;
}

void IGraphicsWin::AskForFile(GrowString* fileName, int32_t action, GrowString* folder, const char* extensions) {
  if (!fileName) return;
  // With no window there is no owner for the dialog, and the call answers as if cancelled.
  if (!window_) {
    fileName->Set("");
    return;
  }
  // Both texts are copied into the dialog's fixed buffers with their bounds.
  char file[kFileDialogBufferChars], initialFolder[kFileDialogBufferChars];
  CopyText(file, sizeof file, fileName->Get());
  GrowString desktop;
  // An empty folder is replaced by the desktop, and that path is written back into the caller's
  // folder too.
  if (folder && folder->GetLength() == 0) {
    DesktopFolder(&desktop);
    folder->Set(desktop.Get());
  }
  CopyText(initialFolder, sizeof initialFolder, folder ? folder->Get() : "");

  GrowBuffer filter;
  char defaultExtension[kFileDialogBufferChars] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window_;
  ofn.lpstrFile = file;
  // The limit is one character below the buffer, keeping its last slot for the terminator written
  // after the dialog returns.
  ofn.nMaxFile = kFileDialogBufferChars - 1;
  ofn.lpstrInitialDir = initialFolder;
  // The filter and default extension are set only when the extensions yield a non-empty filter;
  // otherwise the dialog shows no filter.
  if (extensions && extensions[0] && BuildFileDialogFilter(extensions, &filter) && filter.GetSize() > 0) {
    ofn.lpstrFilter = filter.GetAs<char>();
    FileDialogDefaultExtension(extensions, defaultExtension, sizeof defaultExtension);
    ofn.lpstrDefExt = defaultExtension;
  }
  BOOL chosen;
  // Action 1 is a save dialog; every other value opens a file.
  if (action == 1) {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    chosen = GetSaveFileNameA(&ofn);
  } else {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&ofn);
  }
  if (!chosen) {
    fileName->Set("");
    return;
  }
  file[kFileDialogBufferChars - 1] = 0;
  char drive[_MAX_DRIVE], directory[_MAX_DIR];
  // The chosen path's drive and directory become the new folder. For example,
  // "C:\\Audio\\kick.wav" gives "C:" and "\\Audio\\", so the folder becomes "C:\\Audio\\".
  if (folder && _splitpath_s(file, drive, sizeof drive, directory, sizeof directory, nullptr, 0, nullptr, 0) == 0) {
    folder->SetFormatted(kFileDialogBufferChars, "%s%s", drive, directory);
  }
  fileName->Set(file);
}

namespace {
// The opener's constants equal the Windows ones, so ShowBox passes its type and answer straight
// through.
static_assert(IUrlOpenerSystem::kOk == MB_OK && IUrlOpenerSystem::kYesNo == MB_YESNO && IUrlOpenerSystem::kYes == IDYES,
              "the opener's decisions use the Windows values");

// The system the web-page opener's decisions act through, its boxes owned by the editor's window.
class WinUrlOpener : public IUrlOpenerSystem {
 public:
  explicit WinUrlOpener(HWND owner) : owner_(owner) {}
  int32_t ShowBox(const char* text, const char* caption, uint32_t type) override {
    return MessageBoxA(owner_, text, caption, type);
  }
  bool IsConnected() override {
    DWORD state = 0;
    return InternetGetConnectedState(&state, 0) != FALSE;
  }
  intptr_t OpenInShell(const char* url) override {
    // The shell's result is returned as a number; a value above 32 means the page was opened.
    return reinterpret_cast<INT_PTR>(ShellExecuteA(owner_, "open", url, nullptr, nullptr, SW_SHOWNORMAL));
  }

 private:
  HWND owner_;
};
}  // namespace

bool IGraphicsWin::OpenURL(const char* url, const char* caption, const char* confirmation, const char* error) {
  // With no window open the owner is null, and the opener's boxes appear unowned.
  WinUrlOpener system(window_);
  return OpenUrlThrough(system, url, caption, confirmation, error);
}

// ---- Folders -------------------------------------------------------------------------------------------

namespace {
void ModuleFolder(HMODULE module, GrowString* out) {
  char path[kFileDialogBufferChars] = {};
  // A path longer than the buffer is truncated, and the next line makes sure it still ends in a
  // terminator.
  GetModuleFileNameA(module, path, sizeof path);
  path[sizeof path - 1] = 0;
  char folder[kFileDialogBufferChars];
  FolderOfPath(path, folder, sizeof folder);
  out->Set(folder);
}
}  // namespace

void IGraphicsWin::HostFolder(GrowString* out) {
  // A null module names the process's own executable, so this gives the host's folder.
  if (out) ModuleFolder(nullptr, out);
}

void IGraphicsWin::PluginFolder(GrowString* out) {
  // Module() is the DLL set through SetHInstance, otherwise the one holding this code.
  if (out) ModuleFolder(Module(), out);
}

void IGraphicsWin::DesktopFolder(GrowString* out) {
  if (!out) return;
  char path[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOP, FALSE);
  path[kFileDialogBufferChars - 1] = 0;
  out->Set(path);
}

void IGraphicsWin::AppDataFolder(GrowString* out) {
  if (!out) return;
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path);
  path[kFileDialogBufferChars - 1] = 0;
  out->Set(path);
}
