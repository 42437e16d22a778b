// The web-page opener's decisions on a scripted system: the user's answer to the confirmation,
// the connection, the shell's result, and the error text, with what each case asked of the
// system in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/open_url.h"

namespace {

// Records every call as one string, in order, and returns the scripted fields. A yes/no box is
// logged as "ask text|caption" and any other box as "tell text|caption", with a null caption
// logged as empty.
class ScriptedSystem : public IUrlOpenerSystem {
 public:
  int32_t ShowBox(const char* text, const char* caption, uint32_t type) override {
    calls.push_back(std::string(type == kYesNo ? "ask " : "tell ") + text + "|" + (caption ? caption : ""));
    return answer;
  }
  bool IsConnected() override {
    calls.push_back("connected?");
    return connected;
  }
  intptr_t OpenInShell(const char* url) override {
    calls.push_back(std::string("open ") + url);
    return shellResult;
  }
  int32_t answer = kYes;
  bool connected = true;
  intptr_t shellResult = 42;
  std::vector<std::string> calls;
};

TEST(OpenUrlTest, TheUsersAnswerTheConnectionAndTheShellDecide) {
  // Any answer other than kYes. Cases without a confirmation use it too, so they would show if the
  // answer were wrongly consulted.
  constexpr int32_t kNo = 7;
  struct Case {
    const char* what;
    const char* confirmation;
    const char* error;
    int32_t answer;
    bool connected;
    intptr_t shellResult;
    bool opened;
    std::vector<std::string> calls;
  };
  const char* url = "https://example.invalid/";
  // Each case lists the exact calls expected. For example, "the user says no" ends after the
  // question with no connection check. In these cases a shell result of 33 opens the page and 32
  // counts as a failure.
  const Case cases[] = {
      {"no question, opens", nullptr, "Failed", kNo, true, 33, true, {"connected?", std::string("open ") + url}},
      {"the user says yes", "Open it?", "Failed", IUrlOpenerSystem::kYes, true, 33, true,
       {"ask Open it?|Site", "connected?", std::string("open ") + url}},
      {"the user says no", "Open it?", "Failed", kNo, true, 33, false, {"ask Open it?|Site"}},
      {"no connection", nullptr, "Failed", kNo, false, 33, false, {"connected?", "tell Failed|Site"}},
      {"no connection, no error text", nullptr, nullptr, kNo, false, 33, false, {"connected?"}},
      {"the shell fails (32)", nullptr, "Failed", kNo, true, 32, false,
       {"connected?", std::string("open ") + url, "tell Failed|Site"}},
      {"yes, then no connection", "Open it?", "Failed", IUrlOpenerSystem::kYes, false, 33, false,
       {"ask Open it?|Site", "connected?", "tell Failed|Site"}},
  };
  for (const Case& c : cases) {
    // A fresh system for each case, so its call log starts empty and the defaults are replaced by
    // the case's values.
    ScriptedSystem system;
    system.answer = c.answer, system.connected = c.connected, system.shellResult = c.shellResult;
    EXPECT_EQ(OpenUrlThrough(system, url, "Site", c.confirmation, c.error), c.opened) << c.what;
    EXPECT_EQ(system.calls, c.calls) << c.what;
  }
}

}  // namespace
