#include "gui/prompt_for_value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/iparameter.h"
#include "gui/ipopup_menu.h"
#include "tests/gui/gui_fixture.h"

namespace {

using ::testing::ElementsAre;

// The headless editor, answering menus by choosing item `choose` (-1 dismisses) and keeping
// what each menu held.
class PromptEditor : public IGraphicsHeadless {
 public:
  using IGraphicsHeadless::IGraphicsHeadless;
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, const IRectangle& rect) override {
    ReleaseMouseCapture();
    shownAt.push_back(rect);
    items.clear();
    for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
      const IPopupMenuItem* item = menu->GetItem(i);
      items.push_back(std::string(item->GetText()) + (item->IsChecked() ? "*" : ""));
    }
    if (choose < 0) return nullptr;
    menu->SetChosenItemIdx(choose);
    return menu;
  }
  void ShowTextEntry(IControl* control, const ITextStyle&, const IRectangle& rect, const char* text,
                     IParameter* param) override {
    entries.push_back({control, rect, text, param});
  }
  struct Entry {
    IControl* control;
    IRectangle rect;
    std::string text;
    IParameter* param;
  };
  int32_t choose = -1;
  std::vector<IRectangle> shownAt;
  std::vector<std::string> items;
  std::vector<Entry> entries;
};

struct PromptFixture : ::testing::Test {
  PromptFixture() : editor(&plug, 200, 100, 0, &bitmaps, &fonts) {
    fonts.SetFactory(&factory);
    editor.CreateDrawBitmaps();
    control = new ProbeControl(&plug, IRectangle(10, 10, 50, 30), 7);
    editor.AddControl(control);
  }
  GuiPlug plug;
  FakeFontFactory factory;
  IBitmapCache bitmaps;
  IFontCache fonts;
  PromptEditor editor;
  ProbeControl* control;
  const IRectangle rect{10, 10, 50, 30};
};

TEST_F(PromptFixture, ABoolWithDisplayTextsGetsATwoItemMenuWithTheCurrentChecked) {
  plug.GetParameter(7)->Set(1.0);
  control->ShowValue(1.0);  // as the plug-in pushes its values
  editor.choose = 0;
  PromptWithMenuOrTextEntry(editor, control, plug.GetParameter(7), rect);
  EXPECT_THAT(editor.items, ElementsAre("off", "on*"));
  EXPECT_THAT(editor.shownAt, ElementsAre(rect));
  EXPECT_EQ(control->GetValue(), 0.0);
  EXPECT_EQ(plug.SentCount(), 1);
  EXPECT_TRUE(editor.entries.empty());
}

TEST_F(PromptFixture, AnEnumsChoiceIsNormalisedFromItsPosition) {
  plug.GetParameter(6)->Set(0.0);
  editor.choose = 2;
  PromptWithMenuOrTextEntry(editor, control, plug.GetParameter(6), rect);
  EXPECT_THAT(editor.items, ElementsAre("A*", "B", "C"));
  EXPECT_EQ(control->GetValue(), 1.0);
}

TEST_F(PromptFixture, ADismissedMenuChangesNothing) {
  editor.choose = -1;
  PromptWithMenuOrTextEntry(editor, control, plug.GetParameter(6), rect);
  EXPECT_EQ(editor.items.size(), 3u);
  EXPECT_EQ(plug.SentCount(), 0);
}

TEST_F(PromptFixture, ADoubleGetsAnEditBoxWithItsPlainValue) {
  plug.GetParameter(0)->Set(42.5);
  PromptWithMenuOrTextEntry(editor, control, plug.GetParameter(0), rect);
  ASSERT_EQ(editor.entries.size(), 1u);
  EXPECT_EQ(editor.entries[0].text, "42.50");
  EXPECT_EQ(editor.entries[0].param, plug.GetParameter(0));
  EXPECT_EQ(editor.entries[0].control, control);
  EXPECT_EQ(editor.entries[0].rect, rect);
  EXPECT_TRUE(editor.items.empty());
}

TEST_F(PromptFixture, NothingWithoutAControlOrAParameter) {
  PromptWithMenuOrTextEntry(editor, nullptr, plug.GetParameter(6), rect);
  PromptWithMenuOrTextEntry(editor, control, nullptr, rect);
  EXPECT_TRUE(editor.items.empty());
  EXPECT_TRUE(editor.entries.empty());
}

// The host runs its messages inside a modal menu and while an edit box takes the focus: it may
// delete the editor there, or the editor its controls (a resize). The right-click's prompt, the
// control that asked and the dispatch that called it must then leave both alone (AddressSanitizer
// reports a use after free), send nothing for a control that is gone, and leave no gesture open.
class HostDuringPrompt : public IGraphicsHeadless {
 public:
  using IGraphicsHeadless::IGraphicsHeadless;
  void PromptForValue(IControl* control, IParameter* param, const IRectangle& rect) override {
    PromptWithMenuOrTextEntry(*this, control, param, rect);
  }
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, const IRectangle&) override {
    ReleaseMouseCapture();
    menu->SetChosenItemIdx(1);  // chosen, as the loop ends
    (*hostMessages)(this);
    return menu;
  }
  void ShowTextEntry(IControl*, const ITextStyle&, const IRectangle&, const char*, IParameter*) override {
    (*hostMessages)(this);
  }
  // The test's, outliving the editor it may delete.
  const std::function<void(IGraphics*)>* hostMessages = nullptr;
};

class PromptingControl : public ProbeControl {
 public:
  PromptingControl(IPlugBase* plug, const IRectangle& rect, int32_t param, bool dblAsClick = false)
      : ProbeControl(plug, rect, param) {
    mDisablePrompt = false;
    mDblAsSingleClick = dblAsClick;
  }
};

TEST(PromptLifetime, TheEditorOrItsControlsGoneDuringThePromptAreNotTouchedAfterIt) {
  struct Case {
    const char* what;
    int32_t param;  // 6: a menu; 0: an edit box
    bool deleteEditor;
    bool dblClick;  // a double-click the control takes as a click
  };
  const Case cases[] = {
      {"menu, editor deleted", 6, true, false},
      {"menu, controls deleted", 6, false, false},
      {"edit box, editor deleted", 0, true, false},
      {"edit box, controls deleted", 0, false, false},
      {"double-click's menu, editor deleted", 6, true, true},
      {"double-click's menu, controls deleted", 6, false, true},
  };
  for (const Case& c : cases) {
    GuiPlug plug;
    FakeFontFactory factory;
    IBitmapCache bitmaps;
    IFontCache fonts;
    fonts.SetFactory(&factory);
    auto* editor = new HostDuringPrompt(&plug, 200, 100, 0, &bitmaps, &fonts);
    editor->CreateDrawBitmaps();
    editor->AddControl(new PromptingControl(&plug, IRectangle(0, 0, 200, 100), -1));
    editor->AddControl(new PromptingControl(&plug, IRectangle(10, 10, 50, 30), c.param, c.dblClick));
    const std::function<void(IGraphics*)> hostMessages = [&](IGraphics* g) {
      if (c.deleteEditor) {
        delete g;
        editor = nullptr;
      } else {
        g->Resize(200, 100);
      }
    };
    editor->hostMessages = &hostMessages;
    bool captured = false;
    if (c.dblClick) {
      captured = editor->OnMouseDblClick(20, 20, IMouseModifiers(false, true));
    } else {
      editor->OnMouseDown(20, 20, IMouseModifiers(false, true));
    }
    EXPECT_FALSE(captured) << c.what;  // no control is left to take a drag
    if (editor) {
      EXPECT_EQ(editor->GetNControls(), 0) << c.what;
      EXPECT_FALSE(editor->IsGestureOpen()) << c.what;
      editor->OnMouseUp(20, 20, IMouseModifiers(false, true));
    }
    EXPECT_EQ(plug.SentCount(), 0) << c.what;
    // A double-click's click opens no gesture.
    const std::string p = std::to_string(c.param);
    if (c.dblClick) {
      EXPECT_TRUE(plug.Gestures().empty()) << c.what;
    } else {
      EXPECT_THAT(plug.Gestures(), ElementsAre("b" + p, "e" + p)) << c.what;
    }
    delete editor;
  }
}

}  // namespace
