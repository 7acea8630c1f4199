// Resource ids of the conversion application's dialogs; the numbers are
// the ones the program's code and the stored window layouts use.
#pragma once

#define IDD_FAILED_FILES 7001
#define IDB_FILE_TYPES 11002
#define IDD_ADD_DECODER 11148
#define IDD_DECODERS 11149
#define IDB_DECODER 11067
#define IDB_CONVERSION_ITEMS 11068
#define IDB_CD_TRACKS 11035
#define IDD_DEVICE_SETTING_PANEL 11170
#define IDD_MPEG_AUDIO_DECODER_PANEL 11121
#define IDD_LAME_DLL_PANEL 11122
#define IDD_MINIMIZE_TASK_BAR_PANEL 11123
#define IDD_FILE_PARSERS 7017
#define IDD_FILE_EXTENSION_CHAIN 7018
