/*
 * Runs the life of an output file: settings are stored first, Open builds the context, the tracks
 * and the header from them, writes go to the matching track, and Close takes it all down again.
 * Subclasses supply the container and the tracks through the virtual hooks. The first failure is
 * kept in shared fields, which turns away later writes and makes Close return false.
 */
#include "devicefilters/CMediaMuxer.h"

#include "devicefilters/CMuxerTrack.h"

#include <cstring>

CMediaMuxer::CMediaMuxer()
    : mVideoCapable(true), mAudioCapable(true), mVideoEnabled(true), mAudioEnabled(true),
      mVideoTrack(nullptr), mAudioTrack(nullptr), mWidth(0), mHeight(0), mTopDown(1), mFrameRate(0),
      mAspectRatio(0), mColor(kColorUnknown), mVideoBitRate(0), mSampleRate(0), mChannels(0), mBits(0),
      mAudioBitRate(0), mFailed(false), mErrorCode(S_OK) {
    mFileName[0] = '\0';
    mErrorText[0] = '\0';
}

CMediaMuxer::~CMediaMuxer() {
    delete mVideoTrack;
    delete mAudioTrack;
}

void CMediaMuxer::SetFileName(const char* name) {
    mFileName[0] = '\0';
    if (name && std::strlen(name) < kMaxFileName)
        std::strcpy(mFileName, name);
}

// The values are kept here because tracks exist only between Open and Close; CreateTracks hands
// them to each new one.
void CMediaMuxer::SetVideoFormat(WORD width, WORD height, int topDown, double fps, EColorFormat colour,
                                 double aspect) {
    mWidth = width;
    mHeight = height;
    mTopDown = topDown;
    mFrameRate = fps;
    mColor = colour;
    mAspectRatio = aspect;
    if (mVideoTrack) {
        mVideoTrack->SetFormat(width, height, topDown, fps, colour, aspect);
        mVideoTrack->SetBitRate(mVideoBitRate);
    }
}

void CMediaMuxer::SetAudioFormat(int sampleRate, WORD channels, WORD bits) {
    mSampleRate = sampleRate;
    mChannels = channels;
    mBits = bits;
    if (mAudioTrack) {
        mAudioTrack->SetFormat(sampleRate, channels, bits);
        mAudioTrack->SetBitRate(mAudioBitRate);
    }
}

bool CMediaMuxer::Fail(const char* text, HRESULT code) {
    // Open calls this with mLock already held, so the lock must let the same thread enter again.
    CSlvSingleLock lock(mLock, true);
    if (!mFailed) {
        mFailed = true;
        mErrorCode = code;
        lstrcpynA(mErrorText, text ? text : "", kMaxErrorText);
    }
    return false;
}

bool CMediaMuxer::IsFailed() {
    CSlvSingleLock lock(mLock, true);
    return mFailed;
}

bool CMediaMuxer::Open() {
    // The same order as in a write, which holds its track's lock and then takes mLock; another
    // order could deadlock.
    CSlvSingleLock video(mVideoLock, true), audio(mAudioLock, true), lock(mLock, true);
    if (IsOpen())
        return true;
    mFailed = false;
    mErrorCode = S_OK;
    mErrorText[0] = '\0';
    if (!mFileName[0])
        return Fail("No output file name, or a name longer than 259 characters.");
    if (OpenContext() && CreateTracks() && WriteHeader())
        return true;
    // Takes effect only if the failing step recorded nothing itself, since Fail keeps the first
    // reason.
    Fail("The output file could not be opened.");
    // Open may have stopped at any of its three steps, so the closing hooks must cope with a
    // context or tracks that were never made.
    CloseLocked();
    return false;
}

bool CMediaMuxer::Close() {
    CSlvSingleLock video(mVideoLock, true), audio(mAudioLock, true), lock(mLock, true);
    return CloseLocked();
}

bool CMediaMuxer::CloseLocked() {
    bool written = PrepareClose();
    ReleaseTracks();
    // CloseContext stands on the left of && so that it runs even when PrepareClose has failed.
    written = CloseContext() && written;
    return written && !mFailed;
}

bool CMediaMuxer::CreateTracks() {
    bool opened = true;
    if (mVideoEnabled && mVideoCapable) {
        mVideoTrack = CreateVideoTrack();
        if (mVideoTrack) {
            mVideoTrack->SetFormat(mWidth, mHeight, mTopDown, mFrameRate, mColor, mAspectRatio);
            mVideoTrack->SetBitRate(mVideoBitRate);
            opened = mVideoTrack->Open() && opened;
        }
    }
    // Audio is not tried after the video track has failed to open. A track that could not be
    // created is no failure as long as the other one exists.
    if (opened && mAudioEnabled && mAudioCapable) {
        mAudioTrack = CreateAudioTrack();
        if (mAudioTrack) {
            mAudioTrack->SetFormat(mSampleRate, mChannels, mBits);
            mAudioTrack->SetBitRate(mAudioBitRate);
            opened = mAudioTrack->Open() && opened;
        }
    }
    if (!mVideoTrack && !mAudioTrack)
        return Fail("Neither video nor audio is enabled.");
    return opened;
}

void CMediaMuxer::ReleaseTracks() {
    if (mVideoTrack) {
        mVideoTrack->Close();
        delete mVideoTrack;
        mVideoTrack = nullptr;
    }
    if (mAudioTrack) {
        mAudioTrack->Close();
        delete mAudioTrack;
        mAudioTrack = nullptr;
    }
}

bool CMediaMuxer::WriteVideo(const BYTE* data, DWORD size, double start, double duration) {
    CSlvSingleLock lock(mVideoLock, true);
    // IsFailed holds mLock only for the check, so the other track can go on encoding meanwhile.
    if (!mVideoTrack || IsFailed())
        return false;
    return mVideoTrack->Write(data, size, start, duration);
}

bool CMediaMuxer::WriteAudio(const BYTE* data, DWORD size, double start, double duration) {
    CSlvSingleLock lock(mAudioLock, true);
    if (!mAudioTrack || IsFailed())
        return false;
    return mAudioTrack->Write(data, size, start, duration);
}
