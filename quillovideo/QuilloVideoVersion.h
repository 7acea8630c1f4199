#pragma once

// The program's version, carried by the program and by each of its modules.
#define QV_VERSION_NUMBERS 1, 3, 0, 51215
#define QV_VERSION_TEXT "1.3.0.51215"
