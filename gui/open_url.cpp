// OpenURL's decisions.
#include "gui/open_url.h"

bool OpenUrlThrough(IUrlOpenerSystem& system, const char* url, const char* caption, const char* confirmation,
                    const char* error) {
  if (confirmation && system.ShowBox(confirmation, caption, IUrlOpenerSystem::kYesNo) != IUrlOpenerSystem::kYes)
    return false;
  // The shell is asked only with a connection.
  if (system.IsConnected() && system.OpenInShell(url) > 32) return true;
  if (error) system.ShowBox(error, caption, IUrlOpenerSystem::kOk);
  return false;
}
