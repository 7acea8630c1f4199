// Templates of the panel tests.
#pragma once

#define IDD_TEST_PANEL 20001
#define IDD_TEST_TALL_PANEL 20002
#define IDD_TEST_MAIN_PANEL 20003
#define IDC_TEST_EDIT 20010
