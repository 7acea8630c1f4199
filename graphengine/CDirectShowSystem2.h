#pragma once

// The codec and format system. The executable sets the switches once, before
// the system is constructed; afterwards they are only read.
class CDirectShowSystem2 {
public:
    // The application handles video: video compressors, QuickTime and
    // RealMedia are considered.
    static bool sNeedsVideo;
    // The application handles audio: audio compressors, LAME, QuickTime and
    // RealMedia are considered.
    static bool sNeedsAudio;
    // Video capture devices are enumerated, followed on device change and saved.
    static bool sNeedsVideoCapture;
    // Audio capture devices likewise.
    static bool sNeedsPlimsa;
    // Installed compressors and LAME are enumerated; codec testers may run.
    static bool sLoadAvi;
    static bool sLoadQt;
    static bool sLoadWm;
    static bool sLoadRm;
    // The FFmpeg formats 2000 and 2022 and their codecs are described.
    static bool sLoadff;
    // Recording from capture devices: the multiplexers interleave nothing.
    static bool sCapturing;
};
