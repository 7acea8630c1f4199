// Resources of the framework layer's tests.
#pragma once

// The radio, combo and other control ids below serve as both template ids and test arguments.
#define IDS_GREETING 101
#define IDS_PATTERN 102
#define IDS_LONG_TEXT 103

#define IDR_TESTFRAME 200
#define ID_CMD_HANDLED 32801
#define ID_CMD_DISABLED 32802
#define ID_CMD_UNHANDLED 32803
#define ID_CMD_CHECKED 32804
// The range entries include both ends, so 32810, 32811 and 32812 share one handler.
#define ID_CMD_RANGE_FIRST 32810
#define ID_CMD_RANGE_LAST 32812

#define IDD_TEST 300
#define IDC_EDIT 301
#define IDC_NUMBER 302
#define IDC_COMBO 303
#define IDC_CHECK 304
// The three radio ids must stay consecutive, because a test loops from first to last.
#define IDC_RADIO1 305
#define IDC_RADIO2 306
#define IDC_RADIO3 307
#define IDC_LIST 308
#define IDC_FINISH 309
#define IDC_EDITCOMBO 310
