#pragma once

#include "basicutils/framework/CPointerList.h"
#include "basicutils/video/EColorFormat.h"

// The level of a block of PCM audio: the mean magnitude of the first
// channel over every 128th frame.
class CAudioIndicator {
public:
    CAudioIndicator() = default;
    virtual ~CAudioIndicator() = default;

    void SetSampleRate(DWORD v) { mSampleRate = v; }
    DWORD GetSampleRate() const { return mSampleRate; }
    void SetChannelCount(BYTE v) { mChannelCount = v; }
    BYTE GetChannelCount() const { return mChannelCount; }
    void SetBitsPerSample(BYTE bits);
    BYTE GetBitsPerSample() const { return mBitsPerSample; }
    BYTE GetBytesPerSample() const { return mBytesPerSample; }

    WORD Process(const BYTE* data, DWORD length) const;
    DWORD GetSampleValue(const BYTE* sample) const;

private:
    DWORD mSampleRate = 22050;
    BYTE mChannelCount = 2;
    BYTE mBitsPerSample = 16;
    BYTE mBytesPerSample = 2;
};

// Turns a stream of audio blocks into pictures of a vertical level meter,
// 256 rows of a bar width, one per block, with the block's times.
class CAudioLevelRenderer : public CAudioIndicator {
public:
    CAudioLevelRenderer() = default;
    CAudioLevelRenderer(const CAudioLevelRenderer& other);
    CAudioLevelRenderer& operator=(const CAudioLevelRenderer& other);
    ~CAudioLevelRenderer() override;

    void SetColor(EColorFormat c);
    void SetWidth(WORD w);
    void SetTopDown(bool v);
    EColorFormat GetColor() const { return mColor; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return 256; }
    DWORD GetImageSize() const;
    int GetRecordCount() const { return mRecords.GetItemCount(); }

    void AddAudio(const BYTE* data, DWORD length, double start, double end);
    // Draws the oldest waiting block into GetImageSize bytes at destination.
    bool GetPicture(BYTE* destination, double& start, double& end);
    void Clear();

private:
    struct TLevel {
        double start, end;
        BYTE level;
    };
    void BuildBar();
    void DeleteRecords();
    TLevel* Record(int i) const { return static_cast<TLevel*>(mRecords.GetAt(i)); }

    CPointerList mRecords;
    EColorFormat mColor = kColorRgb32;
    WORD mWidth = 4;
    bool mTopDown = true;
    BYTE* mBar = nullptr;
    DWORD mBarSize = 0;
    bool mTimeBaseSet = false;
    double mTimeBase = 0;
};
