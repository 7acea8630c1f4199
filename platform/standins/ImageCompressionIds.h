#pragma once

// The compression dialog: a resource named "QV_SCDIALOG" of the program's
// module (StandardCompression.rc).
#define QV_SC_DIALOG "QV_SCDIALOG"
#define QV_SC_DIALOG_TITLE "Compression Settings"
#define IDC_SC_COMPRESSOR 1001
#define IDC_SC_QUALITY 1002
#define IDC_SC_KEYFRAMES 1003
#define IDC_SC_DATARATE 1004
