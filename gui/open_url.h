// OpenURL's decisions apart from the system calls that carry them out, so that they are tested
// without a browser or a modal box: the user's confirmation first (when a question is given),
// then the page opens only with a connection, and a failure shows the error text (when given).
// The window layer supplies the system (message boxes, the connection state, the shell).
// [UI thread]
#pragma once

#include <cstdint>

class IUrlOpenerSystem {
 public:
  // The message-box types and answer the decisions use (the Windows values).
  static constexpr uint32_t kOk = 0x0, kYesNo = 0x4;
  static constexpr int32_t kYes = 6;

  virtual ~IUrlOpenerSystem() = default;
  // A modal message box; the button pressed.
  virtual int32_t ShowBox(const char* text, const char* caption, uint32_t type) = 0;
  virtual bool IsConnected() = 0;
  // The shell's result of opening url: above 32 means it opened.
  virtual intptr_t OpenInShell(const char* url) = 0;
};

// True when the page opened. A confirmation answered other than Yes stops before anything else.
bool OpenUrlThrough(IUrlOpenerSystem& system, const char* url, const char* caption, const char* confirmation,
                    const char* error);
