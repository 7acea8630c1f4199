#pragma once

// Dialog templates, title strings and controls of the video property pages
// (the strings share their dialog's number).
#define IDD_VIDEO_SCALING 101
#define IDD_VIDEO_COLOR 103
#define IDD_VIDEO_SIZE 105
#define IDD_VIDEO_SPECIFY 106
#define IDD_FRAME_RATE 107

#define IDC_FRAME_RATE 1000
#define IDC_COLOR 1024

#define IDC_OUTPUT_ASPECT 1018
#define IDC_OUTPUT_ASPECT_VALUE 1019
#define IDC_FIT_MODE 1020
#define IDC_INPUT_ASPECT 1023
#define IDC_INPUT_ASPECT_VALUE 1024
#define IDC_AUTO_INPUT_ASPECT 1029
#define IDC_AUTO_OUTPUT_ASPECT 1030
#define IDC_INPUT_ASPECT_LABEL 1040
#define IDC_OUTPUT_ASPECT_LABEL 1041

#define IDC_SIZE_WIDTH 1013
#define IDC_SIZE_WIDTH_LABEL 1014
#define IDC_SIZE_HEIGHT 1015
#define IDC_SIZE_HEIGHT_LABEL 1016
#define IDC_SIZE_AUTOMATIC 1027
#define IDC_SIZE_MANUAL 1028

// Input X, Y, Width, Height; output X, Y, Width, Height; video Width, Height.
#define IDC_SPECIFY_FIRST 1030
#define IDC_SPECIFY_COUNT 10
