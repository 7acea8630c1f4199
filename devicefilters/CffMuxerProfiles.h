#pragma once

#include "devicefilters/CffMuxer.h"

// Output profiles: each fixes the container's FFmpeg name and the codecs.

class CffMp4Muxer : public CffMuxer {
public:
    CffMp4Muxer();
};

// The handheld's flavour of MP4. Its container holds exactly one video and
// one audio stream, so a file with only one of them is refused at Open.
class CffPspMuxer : public CffMp4Muxer {
public:
    CffPspMuxer();

protected:
    bool CreateTracks() override;
};

class CffMpegMuxer : public CffMuxer {
public:
    CffMpegMuxer();
};

class CffVobMuxer : public CffMuxer {
public:
    CffVobMuxer();
};

class CffFlashVideoMuxer : public CffMuxer {
public:
    CffFlashVideoMuxer();
};

class CffFlvMuxer : public CffFlashVideoMuxer {
public:
    CffFlvMuxer();
};

class CffSwfMuxer : public CffFlashVideoMuxer {
public:
    CffSwfMuxer();
};

// Audio-only profiles: no video capability at all.
class CffMp2Muxer : public CffMuxer {
public:
    CffMp2Muxer();
};

class CffAc3Muxer : public CffMuxer {
public:
    CffAc3Muxer();
};
