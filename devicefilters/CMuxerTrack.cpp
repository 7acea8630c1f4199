/*
 * Stores the settings that a concrete track reads when it sets up its encoder; nothing is encoded
 * here.
 */
#include "devicefilters/CMuxerTrack.h"

CMuxerTrack::CMuxerTrack(CMediaMuxer* owner) : mOwner(owner), mBitRate(0) {}

CMuxerTrack::~CMuxerTrack() {}

CMuxerVideoTrack::CMuxerVideoTrack(CMediaMuxer* owner)
    : CMuxerTrack(owner), mWidth(0), mHeight(0), mTopDown(1), mFrameRate(0), mAspectRatio(0),
      mColor(kColorYv12) {}

// Only stores the values. CMediaMuxer calls this and SetBitRate before Open on each new track, so
// Open can rely on both.
void CMuxerVideoTrack::SetFormat(WORD width, WORD height, int topDown, double fps, EColorFormat colour,
                                 double aspect) {
    mWidth = width;
    mHeight = height;
    mTopDown = topDown;
    mFrameRate = fps;
    mColor = colour;
    mAspectRatio = aspect;
}

CMuxerAudioTrack::CMuxerAudioTrack(CMediaMuxer* owner)
    : CMuxerTrack(owner), mSampleRate(0), mChannels(0), mBits(0) {}

void CMuxerAudioTrack::SetFormat(int sampleRate, WORD channels, WORD bits) {
    mSampleRate = sampleRate;
    mChannels = channels;
    mBits = bits;
}
