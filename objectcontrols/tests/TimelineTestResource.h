/*
 * Gives the resource id of the timeline test's thumb bitmap.
 */
#pragma once

#define IDB_TEST_THUMB 3100
