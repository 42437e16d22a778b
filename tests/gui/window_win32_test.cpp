// The editor's Windows window, run under Wine with a virtual display: messages sent and posted
// to a real window inside a recording host window, checked through what the plug-in (the
// recording host) receives and what the drawing bitmap shows. Every message is sent on this
// thread, so each case is deterministic; the editor's own timer is stopped and its ticks are
// sent by hand, except in the one case that lets it run.
#include <windows.h>
#undef DrawText

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/iparameter.h"
#include "gui/controls.h"
#include "gui/igraphics_win32.h"
#include "gui/ipopup_menu.h"
#include "tests/gui/gui_fixture.h"

namespace {

using ::testing::ElementsAre;

constexpr int kW = 541, kH = 580;

// A test that crashes (a call through a destroyed object's pure virtual slot) ends the program at
// once, failing, instead of waiting on the debugger Wine starts for an unhandled fault.
LONG WINAPI EndTheRun(EXCEPTION_POINTERS*) {
  std::fputs("unhandled fault\n", stderr);
  ExitProcess(3);
}
const LPTOP_LEVEL_EXCEPTION_FILTER kCrashEndsTheRun = SetUnhandledExceptionFilter(EndTheRun);

// A top-level window standing in for the host's: it records the keys it receives.
class HostWindow {
 public:
  HostWindow(int x = 100, int y = 100, int w = 800, int h = 700, HWND parent = nullptr) {
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "KavrotelTestHost";
      RegisterClassA(&wc);
      registered = true;
    }
    // Borderless, so that its window rectangle is its client area.
    window = CreateWindowExA(0, "KavrotelTestHost", "host", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE, x,
                             y, w, h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~HostWindow() {
    if (window && IsWindow(window)) DestroyWindow(window);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    if (self && m == WM_KEYDOWN) {
      self->keys.push_back({wp, lp});
      if (self->onKey) self->onKey(wp, lp);
    }
    if (self && m == WM_APP && self->onApp) self->onApp();
    if (self && m == WM_KILLFOCUS && self->onKillFocus) self->onKillFocus();
    return DefWindowProcA(w, m, wp, lp);
  }

  struct Key {
    WPARAM wp;
    LPARAM lp;
    bool operator==(const Key& o) const { return wp == o.wp && lp == o.lp; }
  };
  HWND window = nullptr;
  std::vector<Key> keys;
  std::function<void(WPARAM, LPARAM)> onKey;  // after recording the key
  std::function<void()> onApp;                // a WM_APP posted to it
  std::function<void()> onKillFocus;
};

// Fills its rectangle (within the draw clip) with one colour per value and counts its draws.
class PaintKnob : public IKnobControl {
 public:
  using IKnobControl::IKnobControl;
  static uint32_t ColourFor(double v) { return 0xFF000000u | static_cast<uint32_t>(v * 255.0 + 0.5) << 16 | 0x40; }
  bool Draw(IGraphics& g) override {
    ++draws;
    LICE_IBitmap* b = g.GetDrawBitmap();
    const IRectangle r = GetRECT().Intersect(g.GetDrawClip());
    for (int y = r.T; y < r.B && y < b->GetHeight(); ++y)
      for (int x = r.L; x < r.R && x < b->GetWidth(); ++x) b->GetBits()[y * b->GetRowSpan() + x] = ColourFor(GetValue());
    return true;
  }
  void OnMouseWheel(int32_t x, int32_t y, const IMouseModifiers& mod, int32_t steps) override {
    wheelSteps.push_back(steps);
    IKnobControl::OnMouseWheel(x, y, mod, steps);
  }
  void OnMouseDrag(int32_t x, int32_t y, int32_t dx, int32_t dy, const IMouseModifiers& mod) override {
    dragFine.push_back(mod.FineAdjust());
    IKnobControl::OnMouseDrag(x, y, dx, dy, mod);
  }
  void OnMouseUp(int32_t, int32_t, const IMouseModifiers&) override {
    upInGesture.push_back(GetGraphics()->IsGestureOpen());
  }
  void TakeEnteredText(const char* text) override { entered.push_back(text); }
  void EnablePrompt() { mDisablePrompt = false; }
  void SetEntryAlign(int32_t align) { mText.mAlign = align; }

  int draws = 0;
  std::vector<int32_t> wheelSteps;
  std::vector<bool> dragFine;
  std::vector<bool> upInGesture;  // at each mouse-up, whether the gesture was still open
  std::vector<std::string> entered;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// One top-level window for the whole suite: under Wine on a display without a window manager
// every top-level window costs a wait when it goes, while child windows are cheap. The other
// hosts of a case are children of it.
HostWindow& SharedHost() {
  static HostWindow* host = new HostWindow(100, 100, 1000, 800);
  host->keys.clear();
  host->onKey = nullptr;
  host->onApp = nullptr;
  return *host;
}

struct WindowFixture : ::testing::Test {
  const IRectangle kKnobRect{106, 180, 156, 230};

  void SetUp() override {
    plug = std::make_unique<GuiPlug>();
    fonts.SetFactory(&factory);
    editor = std::make_unique<IGraphicsWin>(plug.get(), kW, kH, 0, &bitmaps, &fonts);
    editor->SetHInstance(GetModuleHandleA(nullptr));
    background = new PaintKnob(plug.get(), IRectangle(0, 0, kW, kH), -1);
    editor->AddControl(background);
    knob = new PaintKnob(plug.get(), kKnobRect, 0);
    editor->AddControl(knob);
    plug->AttachEditor(editor.get());  // values pushed, bitmaps made; the plug-in owns it now
    raw = editor.release();
    raw->SetControlValue(0, 0.0);  // the background's first value, as a bound control gets one
    plug->ClearCalls();
  }
  void TearDown() override { plug.reset(); }  // deletes the editor, which closes its window

  HWND Open(HWND parent) {
    HWND w = static_cast<HWND>(raw->OpenWindow(parent));
    if (w) KillTimer(w, IGraphicsWin::kTimerId);
    return w;
  }
  uint32_t Pixel(int x, int y) {
    LICE_IBitmap* b = raw->GetDrawBitmap();
    return b->GetBits()[y * b->GetRowSpan() + x];
  }
  void Tick(HWND w) { SendMessageA(w, WM_TIMER, IGraphicsWin::kTimerId, 0); }

  std::unique_ptr<GuiPlug> plug;
  FakeFontFactory factory;
  IBitmapCache bitmaps;
  IFontCache fonts;
  std::unique_ptr<IGraphicsWin> editor;
  IGraphicsWin* raw = nullptr;
  PaintKnob* background = nullptr;
  PaintKnob* knob = nullptr;
};

bool ClassRegistered() {
  WNDCLASSA wc;
  return GetClassInfoA(GetModuleHandleA(nullptr), IGraphicsWin::kWindowClassName, &wc) != 0;
}

TEST_F(WindowFixture, OpensAChildOfTheHostsWindowOfTheEditorsClassTitleAndSize) {
  HostWindow& host = SharedHost();
  ASSERT_FALSE(ClassRegistered());
  HWND w = Open(host.window);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(raw->GetWindow(), w);
  EXPECT_TRUE(raw->IsWindowOpen());
  char text[64];
  GetClassNameA(w, text, sizeof text);
  EXPECT_STREQ(text, "IPlugWndClass");
  GetWindowTextA(w, text, sizeof text);
  EXPECT_STREQ(text, "IPlug");
  EXPECT_EQ(GetParent(w), host.window);
  const LONG_PTR style = GetWindowLongPtrA(w, GWL_STYLE);
  EXPECT_TRUE((style & WS_CHILD) && (style & WS_VISIBLE));
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
  WNDCLASSA wc;
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "IPlugWndClass", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.hbrBackground, nullptr);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, kW);
  EXPECT_EQ(client.bottom, kH);
  EXPECT_TRUE(IGraphicsWin::IsChildWindow(w));
  EXPECT_FALSE(IGraphicsWin::IsChildWindow(host.window));
  EXPECT_EQ(raw->GetMainWindow(), host.window);

  raw->CloseWindow();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(raw->GetWindow(), nullptr);
  EXPECT_FALSE(ClassRegistered());
  raw->CloseWindow();  // nothing open: nothing happens
}

TEST_F(WindowFixture, TheClassIsRegisteredOnceAndGoesWithTheLastWindow) {
  HostWindow& host = SharedHost();
  IBitmapCache otherBitmaps;
  GuiPlug otherPlug;
  auto* other = new IGraphicsWin(&otherPlug, 100, 100, 30, &otherBitmaps, &fonts);
  other->SetHInstance(GetModuleHandleA(nullptr));
  otherPlug.AttachEditor(other);
  const int32_t before = IGraphicsWin::OpenWindowCount();
  ASSERT_NE(Open(host.window), nullptr);
  ASSERT_NE(other->OpenWindow(host.window), nullptr);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), before + 2);
  raw->CloseWindow();
  EXPECT_TRUE(ClassRegistered());
  EXPECT_NE(other->GetWindow(), nullptr);
  other->CloseWindow();
  EXPECT_FALSE(ClassRegistered());
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), before);
}

TEST_F(WindowFixture, OpeningAgainMovesTheWindowToTheNewParentAtItsOffsetAndSize) {
  HostWindow first(0, 0, 700, 700, SharedHost().window), second(200, 50, 700, 700, SharedHost().window);
  HWND w = Open(first.window);
  SetWindowPos(w, nullptr, 12, 34, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND moved = Open(second.window);
  ASSERT_NE(moved, nullptr);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetParent(moved), second.window);
  RECT r, p;
  GetWindowRect(moved, &r);
  GetWindowRect(second.window, &p);
  EXPECT_EQ(r.left - p.left, 12);
  EXPECT_EQ(r.top - p.top, 34);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 1);
}

TEST_F(WindowFixture, AHostThatDestroysItsWindowLeavesNoDeadHandleBehind) {
  auto host = std::make_unique<HostWindow>(0, 0, 800, 700, SharedHost().window);
  HWND w = Open(host->window);
  SetWindowPos(w, nullptr, 20, 20, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  host.reset();  // the editor's window goes with it, without CloseWindow
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(raw->GetWindow(), nullptr);
  EXPECT_FALSE(raw->IsWindowOpen());
  EXPECT_EQ(IGraphicsWin::OpenWindowCount(), 0);
  raw->CloseWindow();  // nothing left to close

  HostWindow next(0, 0, 800, 700, SharedHost().window);
  HWND again = Open(next.window);
  ASSERT_NE(again, nullptr);
  RECT r, p;
  GetWindowRect(again, &r);
  GetWindowRect(next.window, &p);
  EXPECT_EQ(r.left - p.left, 0);  // nothing taken from the dead window
  EXPECT_EQ(r.right - r.left, kW);
  EXPECT_EQ(r.bottom - r.top, kH);
}

TEST_F(WindowFixture, ATickPaintsTheDirtyControlsIntoTheBitmapAndTheWindow) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  Tick(w);  // everything is dirty when the window opens
  EXPECT_EQ(background->draws, 1);
  EXPECT_EQ(knob->draws, 1);
  Tick(w);  // nothing dirty: no paint
  EXPECT_EQ(knob->draws, 1);

  raw->SetControlValue(1, 1.0);  // the knob: drawn on two ticks
  Tick(w);
  Tick(w);
  Tick(w);
  EXPECT_EQ(knob->draws, 3);
  EXPECT_EQ(background->draws, 3);  // beneath the knob, so redrawn with it
  EXPECT_EQ(Pixel(130, 200), PaintKnob::ColourFor(1.0));
  EXPECT_EQ(Pixel(10, 10), PaintKnob::ColourFor(0.0));

  raw->SetControlValue(1, 0.0);
  SendMessageA(w, WM_TIMER, 3, 0);  // another timer: nothing
  EXPECT_EQ(knob->draws, 3);
  Tick(w);
  EXPECT_EQ(knob->draws, 4);

  // What the window shows is the bitmap's copy.
  HDC dc = GetDC(w);
  const COLORREF shown = GetPixel(dc, 130, 200);
  ReleaseDC(w, dc);
  EXPECT_EQ(shown, RGB(0, 0, 0x40));
}

// Dirty again after every draw, so each tick of its editor's timer paints it; it notes when.
class TickProbe : public IControl {
 public:
  explicit TickProbe(const IRectangle& rect) : IControl(nullptr, rect) {}
  bool Draw(IGraphics&) override {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    times.push_back(now.QuadPart);
    SetRedrawAgain();
    return true;
  }
  // The mean period between draws, in milliseconds.
  double MeanPeriodMs() const {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return times.size() < 2 ? 0.0
                            : 1000.0 * static_cast<double>(times.back() - times.front()) /
                                  static_cast<double>(frequency.QuadPart) / static_cast<double>(times.size() - 1);
  }
  std::vector<LONGLONG> times;
};

// Two editors side by side, at the default 25 frames per second (40 ms) and at 10 (100 ms), their
// real timers running for a second. Loose bounds: a loaded machine delays timer messages (and
// Windows drops late ones), it never hurries them.
TEST_F(WindowFixture, TheRealTimerTicksAtTheEditorsRate) {
  HostWindow& host = SharedHost();
  auto* fast = new TickProbe(IRectangle(0, 0, 10, 10));
  raw->AddControl(fast);
  GuiPlug otherPlug;
  auto* other = new IGraphicsWin(&otherPlug, 100, 100, 10, &bitmaps, &fonts);
  other->SetHInstance(GetModuleHandleA(nullptr));
  auto* slow = new TickProbe(IRectangle(0, 0, 10, 10));
  other->AddControl(slow);
  otherPlug.AttachEditor(other);
  ASSERT_NE(raw->OpenWindow(host.window), nullptr);
  ASSERT_NE(other->OpenWindow(host.window), nullptr);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  raw->CloseWindow();
  other->CloseWindow();
  ASSERT_GE(fast->times.size(), 5u);
  ASSERT_GE(slow->times.size(), 3u);
  EXPECT_GE(fast->MeanPeriodMs(), 30.0);
  EXPECT_LE(fast->MeanPeriodMs(), 80.0);
  EXPECT_GE(slow->MeanPeriodMs(), 85.0);
  EXPECT_LE(slow->MeanPeriodMs(), 200.0);
  EXPECT_GE(slow->MeanPeriodMs() / fast->MeanPeriodMs(), 1.6);  // 2.5 expected
}

TEST_F(WindowFixture, ADragOnTheKnobIsOneGestureWithTheMouseCaptured) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));
  EXPECT_EQ(GetCapture(), w);
  EXPECT_EQ(GetFocus(), w);
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(130, 190));  // 10 up of 50: +0.05
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(130, 180));  // fine: +0.005
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(130, 180));  // no movement: nothing
  SendMessageA(w, WM_LBUTTONUP, 0, At(130, 180));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_THAT(plug->Gestures(), ElementsAre("b0", "e0"));
  EXPECT_EQ(plug->SentCount(), 2);
  EXPECT_THAT(knob->dragFine, ElementsAre(false, true));
  EXPECT_NEAR(knob->GetValue(), 0.555, 1e-9);
  EXPECT_NEAR(plug->GetParameter(0)->Value(), 55.5, 1e-6);

  // Without the capture a move is no drag.
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(130, 150));
  EXPECT_EQ(plug->SentCount(), 2);
}

TEST_F(WindowFixture, TheMiddleButtonReleasesItsCaptureAndEndsItsGesture) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SendMessageA(w, WM_MBUTTONDOWN, MK_MBUTTON, At(130, 200));
  EXPECT_EQ(GetCapture(), w);
  SendMessageA(w, WM_MBUTTONUP, 0, At(130, 200));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_THAT(plug->Gestures(), ElementsAre("b0", "e0"));
}

// ---- Gestures that lose their mouse-up ---------------------------------------------------------------

// Another window takes the mouse in a drag (or the capture just goes): the drag ends there and
// the host hears the end of its gesture; the later moves and button-up change nothing more.
TEST_F(WindowFixture, ACaptureLostInADragEndsItsGesture) {
  HostWindow& host = SharedHost();
  HostWindow other(0, 0, 50, 50, host.window);
  for (HWND taker : {other.window, static_cast<HWND>(nullptr)}) {
    plug->ClearCalls();
    HWND w = Open(host.window);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(130, 190));
    ASSERT_EQ(GetCapture(), w);
    if (taker) {
      SetCapture(taker);
    } else {
      ReleaseCapture();
    }
    EXPECT_THAT(plug->Gestures(), ElementsAre("b0", "e0")) << (taker ? "taken" : "released");
    EXPECT_EQ(raw->GetMouseCapture(), -1);
    EXPECT_FALSE(raw->IsGestureOpen());
    const double value = knob->GetValue();
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(130, 150));
    SendMessageA(w, WM_LBUTTONUP, 0, At(130, 150));
    EXPECT_EQ(knob->GetValue(), value);
    EXPECT_THAT(plug->Gestures(), ElementsAre("b0", "e0"));
    ReleaseCapture();
    raw->CloseWindow();
  }
}

// The editor's own capture going at its mouse-up is no loss: the control hears its mouse-up
// inside its gesture, which then ends once.
TEST_F(WindowFixture, TheMouseUpsOwnReleaseEndsNothingMore) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));
  SendMessageA(w, WM_LBUTTONUP, 0, At(130, 200));
  SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, At(130, 200));
  SendMessageA(w, WM_RBUTTONUP, 0, At(130, 200));
  EXPECT_THAT(plug->Gestures(), ElementsAre("b0", "e0", "b0", "e0"));
  EXPECT_THAT(knob->upInGesture, ElementsAre(true, true));
}

// The window goes in a drag: closed by the host, destroyed with the host's window, or with the
// editor deleted; each time the host hears the end of the gesture, once.
// How the host takes the editor's window away: each case closes it, destroys the host's window
// (and the editor's with it) or deletes the editor, clearing the pointer it deleted.
struct WindowGoneCase {
  const char* what;
  std::function<void(HostWindow*&, IGraphicsWin*&)> go;
};

std::vector<WindowGoneCase> WaysTheWindowGoes(bool withCloseMessage) {
  std::vector<WindowGoneCase> cases = {
      {"CloseWindow", [](HostWindow*&, IGraphicsWin*& editor) { editor->CloseWindow(); }},
      {"the host's window destroyed", [](HostWindow*& parent, IGraphicsWin*&) {
         delete parent;
         parent = nullptr;
       }},
      {"the editor deleted", [](HostWindow*&, IGraphicsWin*& editor) {
         delete editor;
         editor = nullptr;
       }},
  };
  if (withCloseMessage) {
    cases.insert(cases.begin() + 1, {"WM_CLOSE", [](HostWindow*&, IGraphicsWin*& editor) {
                                       SendMessageA(static_cast<HWND>(editor->GetWindow()), WM_CLOSE, 0, 0);
                                     }});
  }
  return cases;
}

TEST_F(WindowFixture, TheWindowGoingInADragEndsItsGesture) {
  for (const WindowGoneCase& c : WaysTheWindowGoes(true)) {
    GuiPlug own;  // the editor here is the test's, not the plug-in's
    auto* editor = new IGraphicsWin(&own, kW, kH, 0, &bitmaps, &fonts);
    editor->SetHInstance(GetModuleHandleA(nullptr));
    editor->AddControl(new PaintKnob(&own, kKnobRect, 0));
    editor->CreateDrawBitmaps();
    auto* parent = new HostWindow(0, 0, 800, 700, SharedHost().window);
    HWND w = static_cast<HWND>(editor->OpenWindow(parent->window));
    ASSERT_NE(w, nullptr) << c.what;
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(130, 190));
    ASSERT_THAT(own.Gestures(), ElementsAre("b0")) << c.what;
    c.go(parent, editor);
    EXPECT_FALSE(IsWindow(w)) << c.what;
    EXPECT_THAT(own.Gestures(), ElementsAre("b0", "e0")) << c.what;
    delete editor;
    delete parent;
    EXPECT_THAT(own.Gestures(), ElementsAre("b0", "e0")) << c.what;
  }
}

// The plug-in destroyed with its window open in a drag: the binding's part is gone when the
// editor closes its window, which must not call it.
TEST_F(WindowFixture, ThePlugInDestroyedInADragIsNotCalledByItsEditor) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));
  ASSERT_TRUE(raw->IsGestureOpen());
  plug.reset();  // deletes the editor, which closes its window
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowFixture, AVst3RightClickAsksTheHostForItsMenu) {
  HostWindow& host = SharedHost();
  plug->SetApi(IPlugBase::kApiVst3);
  HWND w = Open(host.window);
  SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, At(120, 210));
  ASSERT_EQ(plug->menus.size(), 1u);
  EXPECT_EQ(plug->menus[0].param, 0);
  EXPECT_EQ(plug->menus[0].x, 120);
  EXPECT_EQ(plug->menus[0].y, 210);
  EXPECT_TRUE(plug->Gestures().empty());
  SendMessageA(w, WM_RBUTTONUP, 0, At(120, 210));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowFixture, TheWheelTurnsTheControlUnderTheScreenPosition) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  POINT p = {130, 200};
  ClientToScreen(w, &p);
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(p.x, p.y));
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 60), MAKELPARAM(p.x, p.y));
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(p.x, p.y));
  EXPECT_THAT(knob->wheelSteps, ElementsAre(2, 0, -1));
  EXPECT_NEAR(knob->GetValue(), 0.5 + 0.02 - 0.001, 1e-9);
  // Client coordinates given as screen ones would miss the knob.
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(130, 200));
  EXPECT_EQ(knob->wheelSteps.size(), 3u);
}

TEST_F(WindowFixture, KeysNoControlTakesGoToTheHostsRootWindow) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SendMessageA(w, WM_KEYDOWN, 'A', 0x001E0001);
  SendMessageA(w, WM_KEYDOWN, VK_F12, 0x00580001);  // unmapped
  EXPECT_THAT(host.keys, ElementsAre(HostWindow::Key{'A', 0x001E0001}, HostWindow::Key{VK_F12, 0x00580001}));
}

// Throws std::bad_alloc from its drawing, its mouse-down and its keys while armed, as an
// allocation failing there would.
class ThrowingKnob : public PaintKnob {
 public:
  using PaintKnob::PaintKnob;
  bool Draw(IGraphics& g) override {
    if (armed) throw std::bad_alloc();
    return PaintKnob::Draw(g);
  }
  void OnMouseDown(int32_t x, int32_t y, const IMouseModifiers& mod) override {
    if (armed) throw std::bad_alloc();
    PaintKnob::OnMouseDown(x, y, mod);
  }
  bool OnKeyDown(int32_t, int32_t, int32_t) override {
    if (armed) throw std::bad_alloc();
    return false;
  }
  bool armed = false;
};

// An exception in a handler never passes out of the window procedure into the host's frames:
// the message answers as handled, a paint leaves nothing to paint again at once, and the
// editor works on once the cause is gone.
TEST_F(WindowFixture, AnExceptionInAHandlerStaysInTheWindowProcedure) {
  struct Case {
    const char* what;
    std::function<void(HWND)> send;
  };
  const Case cases[] = {
      {"a paint", [](HWND w) {
         InvalidateRect(w, nullptr, FALSE);
         UpdateWindow(w);
       }},
      {"a tick's paint", [this](HWND w) { Tick(w); }},
      {"a mouse-down", [](HWND w) {
         SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(410, 410));
         SendMessageA(w, WM_LBUTTONUP, 0, At(410, 410));
       }},
      {"a key", [](HWND w) {
         POINT p = {410, 410};
         ClientToScreen(w, &p);
         SetCursorPos(p.x, p.y);
         SendMessageA(w, WM_KEYDOWN, 'A', 0x001E0001);
       }},
  };
  HostWindow& host = SharedHost();
  auto* thrower = new ThrowingKnob(plug.get(), IRectangle(400, 400, 440, 440), 1);
  raw->AddControl(thrower);
  HWND w = Open(host.window);
  Tick(w);
  for (const Case& c : cases) {
    thrower->MarkDirty(false);
    thrower->armed = true;
    EXPECT_NO_THROW(c.send(w)) << c.what;
    EXPECT_TRUE(IsWindow(w)) << c.what;
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << c.what;
    thrower->armed = false;
    const int draws = thrower->draws;
    thrower->MarkDirty(false);
    Tick(w);
    EXPECT_GT(thrower->draws, draws) << c.what;
  }
}

// A root window that hands the keys it gets back to its focused child (the editor) hears each
// key once, not again and again until the stack runs out.
TEST_F(WindowFixture, AKeyTheRootWindowSendsBackIsForwardedOnce) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  int bounced = 0;
  host.onKey = [&](WPARAM wp, LPARAM lp) {
    if (++bounced < 8) SendMessageA(w, WM_KEYDOWN, wp, lp);
  };
  SendMessageA(w, WM_KEYDOWN, VK_F12, 0x00580001);
  EXPECT_THAT(host.keys, ElementsAre(HostWindow::Key{VK_F12, 0x00580001}));
  host.onKey = nullptr;
  SendMessageA(w, WM_KEYDOWN, 'A', 0x001E0001);  // the next key goes too
  EXPECT_EQ(host.keys.size(), 2u);
}

TEST_F(WindowFixture, ClosingFromTheWindowItself) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SendMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(raw->GetWindow(), nullptr);
  EXPECT_FALSE(ClassRegistered());
}

// ---- Text entry ----------------------------------------------------------------------------------

struct EntryFixture : WindowFixture {
  HWND OpenEntry(HWND w, IParameter* param, int32_t align = ITextStyle::kAlignCenter,
                 const IRectangle& rect = IRectangle(100, 50, 130, 66)) {
    knob->SetEntryAlign(align);
    raw->ShowTextEntry(knob, knob->GetTextStyle(), rect, "50.00", param);
    HWND edit = static_cast<HWND>(raw->GetTextEntryWindow());
    EXPECT_NE(edit, nullptr);
    EXPECT_EQ(GetParent(edit), w);
    return edit;
  }
  std::string Text(HWND edit) {
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    return text;
  }
  void Type(HWND edit, const char* chars) {
    for (const char* c = chars; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 1);
  }
};

// The focus the edit box takes leaves the host's window first, which may destroy its window with
// the editor's inside there: no entry is left behind on the editor, and its next window takes
// entries again.
TEST_F(EntryFixture, TheWindowGoneAsTheEntryTakesTheFocusLeavesNoEntryBehind) {
  SetForegroundWindow(SharedHost().window);
  HostWindow parent(0, 0, 800, 700, SharedHost().window);
  HWND w = Open(parent.window);
  ASSERT_NE(w, nullptr);
  SetFocus(parent.window);
  parent.onKillFocus = [&] { DestroyWindow(parent.window); };
  raw->ShowTextEntry(knob, knob->GetTextStyle(), IRectangle(100, 50, 130, 66), "50.00", plug->GetParameter(0));
  parent.onKillFocus = nullptr;
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(raw->GetTextEntryWindow(), nullptr);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryIdle);
  HWND again = Open(SharedHost().window);
  ASSERT_NE(again, nullptr);
  OpenEntry(again, plug->GetParameter(0));
  raw->CloseWindow();
}

TEST_F(EntryFixture, TheEditBoxHoldsTheTextAtTheRectangleWithItsLimit) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  char cls[16];
  GetClassNameA(edit, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");
  EXPECT_EQ(GetDlgCtrlID(edit), 99);
  EXPECT_EQ(Text(edit), "50.00");
  const LONG_PTR style = GetWindowLongPtrA(edit, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_CENTER);
  RECT r;
  GetWindowRect(edit, &r);
  EXPECT_EQ(r.right - r.left, 31);
  EXPECT_EQ(r.bottom - r.top, 17);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 7);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryIdle);  // the focus came before the subclass
  EXPECT_NE(SendMessageA(edit, WM_GETFONT, 0, 0), 0);

  // A second entry while one is open is ignored.
  raw->ShowTextEntry(knob, knob->GetTextStyle(), IRectangle(0, 0, 10, 10), "x", nullptr);
  EXPECT_EQ(raw->GetTextEntryWindow(), edit);
}

TEST_F(EntryFixture, ADoubleParametersEntryTakesDigitsPointAndSignsOnly) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0), ITextStyle::kAlignFar);
  EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_RIGHT);
  SetWindowTextA(edit, "");
  Type(edit, "1e.-5x");
  EXPECT_EQ(Text(edit), "1.-5");
  SendMessageA(edit, WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(Text(edit), "1.-");
}

TEST_F(EntryFixture, EnterCommitsTheValueAtTheNextTickAndReleasesTheEntry) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
  SetWindowTextA(edit, "");
  Type(edit, "25");
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryCommit);
  EXPECT_TRUE(IsWindow(edit));
  Tick(w);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(raw->GetTextEntryWindow(), nullptr);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryIdle);
  EXPECT_EQ(GetObjectType(font), 0u);  // the entry's font is released
  EXPECT_NEAR(knob->GetValue(), 0.25, 1e-12);
  EXPECT_NEAR(plug->GetParameter(0)->Value(), 25.0, 1e-9);
  EXPECT_EQ(plug->SentCount(), 1);
}

TEST_F(EntryFixture, WithoutAParameterTheControlReceivesTheText) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  // Wide enough for the whole text (a box refuses what does not fit on its line).
  HWND edit = OpenEntry(w, nullptr, ITextStyle::kAlignNear, IRectangle(10, 50, 300, 66));
  SetWindowTextA(edit, "");
  Type(edit, "hi there");  // every character passes; seven are kept
  EXPECT_EQ(Text(edit), "hi ther");
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  Tick(w);
  EXPECT_THAT(knob->entered, ElementsAre("hi ther"));
  EXPECT_EQ(plug->SentCount(), 0);
}

TEST_F(EntryFixture, LosingTheFocusCancelsAtTheNextTick) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  SendMessageA(edit, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryCancel);
  Tick(w);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(plug->SentCount(), 0);
  EXPECT_NEAR(knob->GetValue(), 0.5, 1e-12);
}

TEST_F(EntryFixture, AClickInTheEditorClosesAnUnfocusedEntryAtOnce) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetObjectType(font), 0u);
  EXPECT_THAT(plug->Gestures(), ElementsAre("b0"));  // the click itself goes on to the knob
  SendMessageA(w, WM_LBUTTONUP, 0, At(130, 200));
  EXPECT_EQ(plug->SentCount(), 0);
}

TEST_F(EntryFixture, AFocusedEntryHoldsTheEditorStillUntilAClickCancelsIt) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  Tick(w);
  const int drawn = knob->draws;
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  SendMessageA(edit, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryFocused);
  raw->SetControlValue(1, 0.9);
  Tick(w);  // to the default procedure: nothing drawn
  EXPECT_EQ(knob->draws, drawn);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(130, 200));  // eaten: no gesture
  EXPECT_TRUE(plug->Gestures().empty());
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryCancel);
  Tick(w);  // closes the entry
  EXPECT_FALSE(IsWindow(edit));
  Tick(w);  // and now the editor draws what changed meanwhile
  EXPECT_GT(knob->draws, drawn);
}

TEST_F(EntryFixture, TicksDrawAroundAnUnfocusedEntryEveryOtherTick) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  Tick(w);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  const int drawn = background->draws;
  raw->SetControlValue(0, 0.7);  // the background: drawn on two ticks
  Tick(w);
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryRedrawn);
  EXPECT_EQ(background->draws, drawn + 1);
  Tick(w);  // skipped
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryIdle);
  EXPECT_EQ(background->draws, drawn + 1);
  Tick(w);
  EXPECT_EQ(background->draws, drawn + 2);
  EXPECT_TRUE(IsWindow(edit));
  EXPECT_EQ(Pixel(10, 10), PaintKnob::ColourFor(0.7));

  // A change of the edited control alone paints nothing: the entry lies over it.
  const int knobDrawn = knob->draws;
  Tick(w);
  raw->SetControlValue(1, 0.9);
  Tick(w);
  EXPECT_EQ(knob->draws, knobDrawn);
}

TEST_F(EntryFixture, TheWheelCancelsTheEntryInsteadOfTurningTheKnob) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  POINT p = {130, 200};
  ClientToScreen(w, &p);
  SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
  EXPECT_TRUE(knob->wheelSteps.empty());
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryCancel);
  Tick(w);
  EXPECT_FALSE(IsWindow(edit));
}

TEST_F(EntryFixture, TheEditGetsTheControlsEntryColours) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  knob->GetTextStyle().mTextEntryBGColor = IArgb(255, 10, 20, 30);
  knob->GetTextStyle().mTextEntryFGColor = IArgb(255, 200, 100, 50);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SendMessageA(w, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0), 0);  // no entry yet
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  const LRESULT brush = SendMessageA(w, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH)));
  EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(GetTextColor(dc), RGB(200, 100, 50));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  DeleteDC(dc);
}

TEST_F(EntryFixture, ClosingTheWindowReleasesAnOpenEntry) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
  raw->CloseWindow();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(raw->GetTextEntryWindow(), nullptr);
  EXPECT_EQ(GetObjectType(font), 0u);
  HWND again = Open(host.window);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(OpenEntry(again, plug->GetParameter(0)), nullptr);  // a new entry opens
}

// No declaring operation makes an integer parameter, so every parameter that gets an edit box
// is a double: its box shows the plain value with the parameter's precision, never its display
// text nor its normalised value, and takes the value typed back.
TEST_F(EntryFixture, ADoubleTextPromptOpensTheEntryWithThePlainValueNotItsDisplayText) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  IParameter* param = plug->GetParameter(0);
  param->SetDisplayText(42, "forty-two");
  param->Set(42.0);
  raw->PromptForValue(knob, param, IRectangle(100, 50, 130, 66));
  HWND edit = static_cast<HWND>(raw->GetTextEntryWindow());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Text(edit), "42.00");
  SetWindowTextA(edit, "");
  Type(edit, "-7.5");
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
  Tick(w);
  EXPECT_NEAR(param->Value(), 0.0, 1e-12);  // clamped to the range
  raw->PromptForValue(knob, param, IRectangle(100, 50, 130, 66));
  edit = static_cast<HWND>(raw->GetTextEntryWindow());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(Text(edit), "0.00");
}

// What the editor offers besides drawing, through IGraphics as a control reaches it: cancelling
// the entry (and nothing when none is open, so the next entry is not cancelled at its first
// tick), the folders, and the dialogs' answer without a window. The modal boxes and the browser
// are not opened here: the web-page opener's decisions are tested on their own.
TEST_F(EntryFixture, TheEditorsOtherOperationsThroughIGraphics) {
  HostWindow& host = SharedHost();
  IGraphics& g = *raw;
  HWND w = Open(host.window);
  g.CancelTextEntry();  // nothing open
  HWND edit = OpenEntry(w, plug->GetParameter(0));
  Tick(w);
  EXPECT_TRUE(IsWindow(edit));
  g.CancelTextEntry();
  EXPECT_EQ(raw->GetTextEntryState(), kTextEntryCancel);
  Tick(w);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(plug->SentCount(), 0);

  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  *(std::strrchr(path, '\\') + 1) = 0;
  GrowString hostFolder, pluginFolder, desktop, appData;
  g.HostFolder(&hostFolder);
  g.PluginFolder(&pluginFolder);  // the module is this program
  g.DesktopFolder(&desktop);
  g.AppDataFolder(&appData);
  EXPECT_STREQ(hostFolder.Get(), path);
  EXPECT_STREQ(pluginFolder.Get(), path);
  EXPECT_GT(desktop.GetLength(), 0);
  EXPECT_GT(appData.GetLength(), 0);

  raw->CloseWindow();
  GrowString file;
  file.Set("old.wav");
  g.AskForFile(&file, 0, nullptr, "wav");
  EXPECT_STREQ(file.Get(), "");
  IArgb colour(255, 1, 2, 3);
  EXPECT_FALSE(g.AskForColour(&colour, "Colour"));
  EXPECT_EQ(colour.R, 1);
}

// ---- Text reaching below its rectangle ------------------------------------------------------------

// The amplifier's texts are Verdana 18 in rectangles 16 pixels high: a system font draws them
// below their rectangle. An exposure of only that strip repaints the background there, and the
// text must be drawn there again, so that its descenders do not stay erased. (Wine's stand-in
// for Verdana is shorter than Verdana: the rectangle here is 12 pixels high, so that it reaches
// below it too.)
TEST(WindowTextTest, AnExposureBelowATextsRectangleDrawsItsDescendersAgain) {
  GuiPlug plug;
  IBitmapCache bitmaps;
  auto* editor = new IGraphicsWin(&plug, kW, kH, 0, &bitmaps, nullptr);  // the system's fonts
  editor->SetHInstance(GetModuleHandleA(nullptr));
  editor->AddControl(new PaintKnob(&plug, IRectangle(0, 0, kW, kH), -1));
  ITextStyle style("Verdana", 18, kColorWhite, ITextStyle::kStyleNormal, ITextStyle::kAlignCenter, 0,
                   ITextStyle::kQualityAntiAliased);
  const IRectangle textRect(29, 554, 109, 566);
  editor->AddControl(new DrawingControl(IRectangle(0, 0, kW, kH), [&](IGraphics& g) {
    IRectangle r = textRect;
    return g.DrawText(style, "Stygra", r);
  }));
  plug.AttachEditor(editor);
  const IRectangle area = editor->TextArea(style, "Stygra", textRect);
  const int below = textRect.B + 1;  // an exposure from here does not touch the rectangle
  ASSERT_GT(area.B, below) << "the font reaches below the rectangle";
  HWND w = static_cast<HWND>(editor->OpenWindow(SharedHost().window));
  ASSERT_NE(w, nullptr);
  KillTimer(w, IGraphicsWin::kTimerId);
  SendMessageA(w, WM_TIMER, IGraphicsWin::kTimerId, 0);
  LICE_IBitmap* b = editor->GetDrawBitmap();
  auto strip = [&] {
    std::vector<uint32_t> pixels;
    for (int y = below; y < area.B; ++y)
      for (int x = area.L; x < area.R; ++x) pixels.push_back(b->GetBits()[y * b->GetRowSpan() + x]);
    return pixels;
  };
  const std::vector<uint32_t> drawn = strip();
  const uint32_t background = PaintKnob::ColourFor(0.0);
  ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](uint32_t p) { return p != background; }))
      << "descenders below the rectangle";
  RECT exposed = {0, below, kW, kH};
  InvalidateRect(w, &exposed, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(strip(), drawn);
  editor->CloseWindow();
}

// ---- Popup menus ------------------------------------------------------------------------------------

// The modal menu loop reads the keys posted to this thread before the menu opens.
void PostKeys(HWND w, std::initializer_list<WPARAM> keys) {
  for (WPARAM k : keys) {
    PostMessageA(w, WM_KEYDOWN, k, 1);
    PostMessageA(w, WM_KEYUP, k, 0xC0000001);
  }
}

TEST_F(WindowFixture, ChoosingTheFirstItemOfAMenuIsAChoice) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SetForegroundWindow(host.window);
  IPopupMenu menu;
  menu.AddItem("first");
  menu.AddItem("second");
  PostKeys(w, {VK_DOWN, VK_RETURN});
  IPopupMenu* chosen = raw->ShowPopupMenu(&menu, IRectangle(10, 10, 60, 30));
  EXPECT_EQ(chosen, &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 0);
}

TEST_F(WindowFixture, ADismissedMenuChoosesNothing) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SetForegroundWindow(host.window);
  IPopupMenu menu;
  menu.AddItem("first");
  PostKeys(w, {VK_ESCAPE});
  EXPECT_EQ(raw->ShowPopupMenu(&menu, IRectangle(10, 10, 60, 30)), nullptr);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
}

TEST_F(WindowFixture, AChoiceInASubmenuIsFoundInItsBlock) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SetForegroundWindow(host.window);
  IPopupMenu menu, sub;
  menu.AddItem("a");
  menu.AddItem(new IPopupMenuItem("more", IPopupMenuItem::kNoFlags, &sub));
  sub.AddItem("x");
  sub.AddItem("y");
  PostKeys(w, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
  IPopupMenu* chosen = raw->ShowPopupMenu(&menu, IRectangle(10, 10, 60, 30));
  EXPECT_EQ(chosen, &sub);
  EXPECT_EQ(sub.GetChosenItemIdx(), 1);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
}

TEST_F(WindowFixture, AnEnumPromptIsAMenuWhoseChoiceSetsTheControl) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SetForegroundWindow(host.window);
  PaintKnob* selector = new PaintKnob(plug.get(), IRectangle(300, 300, 340, 320), 6);
  raw->AddControl(selector);
  selector->EnablePrompt();
  // "A" is current; Down, Down, Enter picks the second text, "B".
  PostKeys(w, {VK_DOWN, VK_DOWN, VK_RETURN});
  raw->PromptForValue(selector, plug->GetParameter(6), selector->GetRECT());
  EXPECT_NEAR(selector->GetValue(), 0.5, 1e-12);
  EXPECT_EQ(plug->GetParameter(6)->Value(), 1.0);
  EXPECT_EQ(raw->GetTextEntryWindow(), nullptr);
}

// A menu opened from a click takes the mouse for its own loop: that is the editor letting go,
// not a loss, so the chosen value is still sent inside the click's gesture.
TEST_F(WindowFixture, AMenuFromAClickSendsItsChoiceInsideTheClicksGesture) {
  HostWindow& host = SharedHost();
  HWND w = Open(host.window);
  SetForegroundWindow(host.window);
  PaintKnob* selector = new PaintKnob(plug.get(), IRectangle(300, 300, 340, 320), 6);
  raw->AddControl(selector);
  selector->ShowValue(0.0);
  selector->EnablePrompt();
  PostKeys(w, {VK_DOWN, VK_DOWN, VK_RETURN});  // "B"
  SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, At(310, 310));  // the right button prompts
  SendMessageA(w, WM_RBUTTONUP, 0, At(310, 310));
  EXPECT_EQ(plug->GetParameter(6)->Value(), 1.0);
  using HC = TestBinding::HostCall;
  std::vector<HC::Kind> kinds;
  for (const HC& call : plug->Calls())
    if (call.kind != HC::kParameterChanged) kinds.push_back(call.kind);
  EXPECT_THAT(kinds, ElementsAre(HC::kBeginParamGesture, HC::kSendParamToHost, HC::kEndParamGesture));
}

// A freed block may hold anything: here zeros, so that a field read after the delete is not the
// value the editor had (its window handle reads as null, which Windows takes as every window).
class PoisonedEditor : public IGraphicsWin {
 public:
  using IGraphicsWin::IGraphicsWin;
  static void operator delete(void* block, std::size_t size) {
    std::memset(block, 0, size);
    ::operator delete(block);
  }
};

// The host runs its messages inside the menu's loop and may close the editor's window, destroy
// its own window with it, or delete the editor there. What follows the loop must take no command
// from another window's queue (the first item's identifier is 0, as another window's command may
// be) and touch no deleted editor or control: the other window keeps its command, nothing is
// chosen, and the click's gesture ends once.
TEST_F(WindowFixture, TheWindowOrEditorGoneInAMenusLoopTakesNoOtherWindowsCommand) {
  for (const WindowGoneCase& c : WaysTheWindowGoes(false)) {
    GuiPlug own;
    IGraphicsWin* editor = new PoisonedEditor(&own, kW, kH, 0, &bitmaps, &fonts);
    editor->SetHInstance(GetModuleHandleA(nullptr));
    editor->AddControl(new PaintKnob(&own, IRectangle(0, 0, kW, kH), -1));
    auto* selector = new PaintKnob(&own, IRectangle(300, 300, 340, 320), 6);
    editor->AddControl(selector);
    selector->ShowValue(1.0);  // "C": choosing the first item would send a value
    selector->EnablePrompt();
    editor->CreateDrawBitmaps();
    auto* parent = new HostWindow(0, 0, 800, 700, SharedHost().window);
    HostWindow other(0, 0, 10, 10, SharedHost().window);
    HWND w = static_cast<HWND>(editor->OpenWindow(parent->window));
    ASSERT_NE(w, nullptr) << c.what;
    KillTimer(w, IGraphicsWin::kTimerId);
    SetForegroundWindow(SharedHost().window);
    other.onApp = [&] {
      c.go(parent, editor);
      PostMessageA(other.window, WM_COMMAND, 0, 0);
      EndMenu();
    };
    PostMessageA(other.window, WM_APP, 0, 0);  // read by the menu's loop
    own.ClearCalls();
    SendMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, At(310, 310));  // the right button prompts
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, other.window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << c.what;
    EXPECT_FALSE(IsWindow(w)) << c.what;
    EXPECT_EQ(own.SentCount(), 0) << c.what;
    EXPECT_THAT(own.Gestures(), ElementsAre("b6", "e6")) << c.what;
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
    delete editor;
    delete parent;
  }
}

// ---- Resizing ------------------------------------------------------------------------------------------

TEST_F(WindowFixture, ResizingOutsideVst3ResizesTheHostsParentAndGrandparent) {
  for (int32_t api : {IPlugBase::kApiVst2, IPlugBase::kApiVst3}) {
    plug->SetApi(api);
    HostWindow top(0, 0, 900, 900, SharedHost().window);
    HostWindow middle(0, 0, 700, 650, top.window);
    HWND w = Open(middle.window);
    ASSERT_NE(w, nullptr);
    raw->Resize(kW + 10, kH + 20);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, kW + 10) << api;
    EXPECT_EQ(r.bottom - r.top, kH + 20) << api;
    GetWindowRect(middle.window, &r);
    EXPECT_EQ(r.right - r.left, api == IPlugBase::kApiVst3 ? 700 : 710) << api;
    EXPECT_EQ(r.bottom - r.top, api == IPlugBase::kApiVst3 ? 650 : 670) << api;
    GetWindowRect(top.window, &r);
    EXPECT_EQ(r.right - r.left, api == IPlugBase::kApiVst3 ? 900 : 910) << api;  // the grandparent too
    raw->CloseWindow();
    raw->Resize(kW, kH);
  }
}

}  // namespace
