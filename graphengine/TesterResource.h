// Resources of the codec testers.
#pragma once

#define IDD_CHECK_CODECS 6000
#define IDC_CHECK_CODECS_TEXT 6000
#define IDC_CHECK_CODECS_LIST 6001
#define IDB_CODEC 11035
