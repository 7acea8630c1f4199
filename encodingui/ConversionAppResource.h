// Resource ids of the conversion application's dialogs; the numbers are
// the ones the program's code and the stored window layouts use.
#pragma once

#define IDD_FAILED_FILES 7001
#define IDB_FILE_TYPES 11002
#define IDD_ADD_DECODER 11148
#define IDD_DECODERS 11149
#define IDB_DECODER 11067
