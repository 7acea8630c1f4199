// The test module's own GUIDs; the system's come from its libraries.
#include <windows.h>
#include <strmif.h>

#include <initguid.h>

#include "platform/dshowbase/tests/TestFilters.h"
