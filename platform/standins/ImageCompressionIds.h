#pragma once

// The compression dialog: a resource named "QV_SCDIALOG" of the program's
// module (StandardCompression.rc).
#define QV_SC_DIALOG "QV_SCDIALOG"
#define QV_SC_DIALOG_TITLE "Compression Settings"
#define IDC_SC_COMPRESSOR 1001
#define IDC_SC_QUALITY 1002
#define IDC_SC_KEYFRAMES 1003
#define IDC_SC_DATARATE 1004
// The labels of the pictures' fields, six in a row from this one.
#define IDC_SC_PICTURE_LABELS 1010
#define IDC_SC_SOUND 1021
#define IDC_SC_SOUND_BITRATE 1022
// The labels of the sound's fields, three in a row from this one.
#define IDC_SC_SOUND_LABELS 1030
