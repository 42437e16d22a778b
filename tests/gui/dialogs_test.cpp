// What the editor offers its plug-in and controls besides drawing, reached through IGraphics as
// a control holding the editor reaches it: cancelling a text entry, the message box, the folders,
// the file and colour dialogs and the web-page opener. The headless editor records each call and
// answers as told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/gui_fixture.h"

namespace {

TEST(EditorDialogsTest, EachIsReachedThroughTheEditorWithItsArgumentsAndAnswered) {
  GuiFixture f;
  IGraphics& g = *f.editor;
  f.editor->messageBoxAnswer = 7;  // IDNO
  f.editor->fileAnswer = "C:\\Presets\\crunch.fxp";
  f.editor->folderAnswer = "C:\\Presets\\";
  f.editor->colourAnswered = true;
  f.editor->colourAnswer = IArgb(0, 10, 20, 30);
  f.editor->urlOpened = true;

  g.CancelTextEntry();
  EXPECT_EQ(g.ShowMessageBox("Reset?", "Kavrotel", 4), 7);
  GrowString host, plugin, desktop, appData;
  g.HostFolder(&host);
  g.PluginFolder(&plugin);
  g.DesktopFolder(&desktop);
  g.AppDataFolder(&appData);
  EXPECT_STREQ(host.Get(), "C:\\Host\\");
  EXPECT_STREQ(plugin.Get(), "C:\\Plug-ins\\");
  EXPECT_STREQ(desktop.Get(), "C:\\Desktop");
  EXPECT_STREQ(appData.Get(), "C:\\AppData");
  GrowString file, folder;
  g.AskForFile(&file, 1, &folder, "fxp fxb");
  EXPECT_STREQ(file.Get(), "C:\\Presets\\crunch.fxp");
  EXPECT_STREQ(folder.Get(), "C:\\Presets\\");
  IArgb colour(200, 1, 2, 3);
  EXPECT_TRUE(g.AskForColour(&colour, "Text colour"));
  EXPECT_EQ(colour.A, 200);  // kept
  EXPECT_EQ(colour.R, 10);
  EXPECT_EQ(colour.B, 30);
  EXPECT_TRUE(g.OpenURL("https://example.invalid/", "Site", nullptr, nullptr));

  EXPECT_EQ(f.editor->dialogs,
            (std::vector<std::string>{"CancelTextEntry", "ShowMessageBox Reset?|Kavrotel|4", "HostFolder",
                                      "PluginFolder", "DesktopFolder", "AppDataFolder", "AskForFile 1|fxp fxb",
                                      "AskForColour Text colour", "OpenURL https://example.invalid/|Site"}));
}

TEST(EditorDialogsTest, CancelledDialogsLeaveTheirAnswersEmpty) {
  GuiFixture f;
  IGraphics& g = *f.editor;
  GrowString file, folder;
  file.Set("old.fxp");
  folder.Set("C:\\Old\\");
  g.AskForFile(&file, 0, &folder, nullptr);
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(folder.Get(), "C:\\Old\\");
  IArgb colour(255, 1, 2, 3);
  EXPECT_FALSE(g.AskForColour(&colour, nullptr));
  EXPECT_EQ(colour.R, 1);
  EXPECT_FALSE(g.OpenURL("https://example.invalid/", nullptr, "Open?", "Failed"));
  EXPECT_EQ(f.editor->dialogs.back(), "OpenURL https://example.invalid/|");
}

}  // namespace
