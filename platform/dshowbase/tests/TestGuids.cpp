// The test module's own GUIDs; the system's come from its libraries.
#include <strmif.h>
#include <windows.h>

#include <initguid.h>

#include "platform/dshowbase/tests/TestFilters.h"
