#pragma once

#include <windows.h>

// The output and container formats of the engine, by their stored numbers; 0
// is none. The names shared with the media data model keep its spelling.
enum ESplitterType : LONG {
    kSplitterNone = 0,
    kSplitterAvi = 100,
    kSplitterAviDv = 110,
    kSplitterDivx = 120,
    kSplitterXvid = 130,
    kSplitterWindowsMedia = 200,
    kSplitterWmProfile = 250,
    kSplitterWmProfileResized = 251,
    kSplitterMpeg1 = 300,
    kSplitterMpeg1Vcd = 310,
    kSplitterMp3 = 350,
    kSplitterMpeg2 = 400,
    kSplitterMpeg2Svcd = 410,
    kSplitterMpeg2Dvd = 420,
    kSplitterWav = 500,
    kSplitterQuickTime = 600,
    kSplitterQuickTimeDv = 610,
    kSplitterQuickTimeDvPro = 611,
    kSplitterQuickTimeFlc = 620,
    kSplitter3gp = 630,
    kSplitter3g2 = 631,
    kSplitterMpeg4 = 640,
    kSplitterAiff = 650,
    kSplitterDv = 900,
    kSplitterRealMedia = 1000,
    kSplitterOgg = 1100,
    kSplitterMatroska = 1200,
    kSplitterAnimatedGif = 1600,
    kSplitterImageFiles = 1700,
    kSplitterImageUpload = 1800,
    kSplitterWebImages = kSplitterImageUpload,
    kSplitterffMpeg1 = 2000,
    kSplitterPspMpeg4 = 2022
};
