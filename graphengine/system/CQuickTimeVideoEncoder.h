#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/video/EColorFormat.h"
#include "graphengine/system/CQuickTimeTrackEncoder.h"

// The services' standard video compression: the compressor's settings (and
// its dialog), and frames compressed one by one into a movie track through
// an offscreen picture over a device-independent bitmap.
class CQuickTimeVideoEncoder : public CQuickTimeTrackEncoder {
public:
    enum : TimeScale { kTimeScale = 90000 };

    CQuickTimeVideoEncoder();
    ~CQuickTimeVideoEncoder() override;

    void SetColor(EColorFormat color) { mColor = color; }
    void SetWidth(int width) { mWidth = width; }
    void SetHeight(int height) { mHeight = height; }
    void SetTopDown(bool topDown) { mTopDown = topDown; }
    void SetFrameRate(double rate) { mFrameRate = rate; }
    double GetFrameRate() const { return mFrameRate; }
    void SetQuality(USHORT quality) { mQuality = quality; }
    USHORT GetQuality() const { return mQuality; }
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    ULONG GetBitrate() const { return mBitrate; }
    void SetKeyFrame(int interval) { mKeyFrame = interval; }
    int GetKeyFrame() const { return mKeyFrame; }
    void SetSettings(const CHandle& settings) { mSettings = settings; }
    const CHandle& GetSettings() const { return mSettings; }
    bool SupportColor() const;
    TimeScale CalculateTimeScale() { return mTimeScale = kTimeScale; }

    bool OpenTrack() override;
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return mWorld != nullptr; }
    bool OpenGraphPort();
    void CloseGraphPort();
    bool OpenCompressor();
    void CloseCompressor();
    bool StartCompression();
    bool StartSequence();
    void EndSequence();
    void EndCompression();
    // The compressor's dialog; true (and the settings read back) when confirmed.
    bool Prompt();
    bool Encode(const BYTE* data, DWORD length, double start, double duration) override;
    // The frame into the bitmap, rows reversed when it is bottom-up.
    bool CopyVideo(const BYTE* data, DWORD length);
    PixMapHandle GetPixMap() const { return mPixMap; }

private:
    DWORD GetLineSize() const;

    CHandle mSettings;
    double mFrameRate;
    EColorFormat mColor;
    bool mTopDown;
    int mWidth, mHeight;
    USHORT mQuality;
    ULONG mBitrate;
    int mKeyFrame;

    HBITMAP mBitmap;
    HGDIOBJ mOldBitmap;
    HDC mDC;
    BYTE* mBits;
    DWORD mStride;
    GWorldPtr mWorld;
    PixMapHandle mPixMap;
    ComponentInstance mCompressor;
    ImageDescriptionHandle mImageDescription;
};
