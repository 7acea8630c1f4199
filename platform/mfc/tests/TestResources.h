// Resources of the framework layer's tests.
#pragma once

#define IDS_GREETING 101
#define IDS_PATTERN 102
#define IDS_LONG_TEXT 103
