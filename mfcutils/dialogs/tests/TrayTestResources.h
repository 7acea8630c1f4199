/*
 * Gives the id of the dialog template the tray tests use.
 */
#pragma once

#define IDD_TRAY_TEST 20100
