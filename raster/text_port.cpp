#include "raster/text_port.h"

LICE_TextPort& LICE_SystemTextPort() {
  // Held, never deleted: no static destructor can run before the fonts that call it.
  static LICE_TextPort* const port = LICE_NewSystemTextPort();
  return *port;
}
