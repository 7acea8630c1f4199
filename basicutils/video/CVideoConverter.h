#pragma once

#include "basicutils/video/CVideoScaler.h"

// Converts one picture of one colour format and size into another in one
// call: a rectangle of the input (the input area) is resized into a
// rectangle of the target (the output area), the colour format changing on
// the way; the rest of the target can be painted black. The pixel work is
// done by one scaler, or by two joined by an intermediate picture (a bridge)
// when the colour family changes and the picture grows. Scalers are built at
// the first conversion after a change of settings and reused afterwards.
class CVideoConverter {
public:
    CVideoConverter();
    CVideoConverter(const CVideoConverter& other);
    CVideoConverter& operator=(const CVideoConverter& other);
    virtual ~CVideoConverter();

    void SetOriginalWidth(WORD w);
    void SetOriginalHeight(WORD h);
    void SetInputX(WORD v) { Set(mInputX, v); }
    void SetInputY(WORD v) { Set(mInputY, v); }
    void SetInputWidth(WORD v) { Set(mInputWidth, v); }
    void SetInputHeight(WORD v) { Set(mInputHeight, v); }
    void SetInputImageWidth(WORD v) { Set(mInputImageWidth, v); }
    void SetInputImageHeight(WORD v) { Set(mInputImageHeight, v); }
    void SetTargetWidth(WORD w);
    void SetTargetHeight(WORD h);
    void SetOutputX(WORD v) { Set(mOutputX, v); }
    void SetOutputY(WORD v) { Set(mOutputY, v); }
    void SetOutputWidth(WORD v) { Set(mOutputWidth, v); }
    void SetOutputHeight(WORD v) { Set(mOutputHeight, v); }
    void SetOutputImageWidth(WORD v) { Set(mOutputImageWidth, v); }
    void SetOutputImageHeight(WORD v) { Set(mOutputImageHeight, v); }
    void SetInputColor(EColorFormat c) { Set(mInputColor, c); }
    void SetOutputColor(EColorFormat c) { Set(mOutputColor, c); }
    void SetGreyScale(bool v) { Set(mGreyScale, v); }
    void SetFlip(bool v);
    void SetInputTopDown(bool v) { mInputTopDown = v; }
    void SetOutputTopDown(bool v) { mOutputTopDown = v; }
    void SetInputFormat(EColorFormat c, WORD w, WORD h);
    void SetOutputFormat(EColorFormat c, WORD w, WORD h);
    // The caller keeps the mask (original width x original height bytes).
    void SetMask(const BYTE* mask) { mMask = mask; }
    void SetPalette(BYTE r, BYTE g, BYTE b, BYTE index);

    WORD GetOriginalWidth() const { return mOriginalWidth; }
    WORD GetOriginalHeight() const { return mOriginalHeight; }
    WORD GetInputX() const { return mInputX; }
    WORD GetInputY() const { return mInputY; }
    WORD GetInputWidth() const { return mInputWidth; }
    WORD GetInputHeight() const { return mInputHeight; }
    WORD GetTargetWidth() const { return mTargetWidth; }
    WORD GetTargetHeight() const { return mTargetHeight; }
    WORD GetOutputX() const { return mOutputX; }
    WORD GetOutputY() const { return mOutputY; }
    WORD GetOutputWidth() const { return mOutputWidth; }
    WORD GetOutputHeight() const { return mOutputHeight; }
    EColorFormat GetInputColor() const { return mInputColor; }
    EColorFormat GetOutputColor() const { return mOutputColor; }
    bool GetGreyScale() const { return mGreyScale; }
    bool GetOutputTopDown() const { return mOutputTopDown; }
    bool GetFlip() const { return mFlip; }

    static DWORD GetBufferSize(EColorFormat c, WORD w, WORD h);
    DWORD GetOutputBufferSize() const;
    // The scalers of the last build (none while unbuilt).
    const CVideoScaler* GetFirstScaler() const { return mFirst; }
    const CVideoScaler* GetSecondScaler() const { return mSecond; }

    virtual void Reset();
    // Converts one picture. The input must hold the input picture, the
    // output GetOutputBufferSize bytes. False when nothing was converted:
    // no scaler for the formats, or an area outside its picture (then
    // neither buffer is written).
    virtual bool Convert(BYTE* input, BYTE* output, double time);
    virtual void Initialize();
    virtual bool NeedBridge(EColorFormat& format, WORD& width, WORD& height);
    virtual void InitializeScalers();
    virtual void InitializeWithBridge(EColorFormat format, WORD width, WORD height);
    virtual void InitializeWithoutBridge();
    virtual void CopyInputInfo(CVideoScaler* s);
    virtual void CopyOutputInfo(CVideoScaler* s);
    virtual bool ScaleWithBridge(BYTE* input, BYTE* output);
    virtual bool ScaleWithoutBridge(BYTE* input, BYTE* output);
    virtual void Black();
    virtual void BlackAll(BYTE* output);

    void BuildScalers(bool bridge, EColorFormat format);
    static CVideoScaler* BuildScaler(EColorFormat in, EColorFormat out);

protected:
    template <typename T> void Set(T& member, T v) {
        if (member != v) {
            member = v;
            Reset();
        }
    }
    void DiscardScalers();
    void CopySettings(const CVideoConverter& other);
    bool IsAreaInside() const;

    BYTE mRed[256] = {};
    BYTE mGreen[256] = {};
    BYTE mBlue[256] = {};
    WORD mOriginalWidth = 0;
    WORD mOriginalHeight = 0;
    WORD mInputX = 0;
    WORD mInputY = 0;
    WORD mInputWidth = 0;
    WORD mInputHeight = 0;
    WORD mInputImageWidth = 0;
    WORD mInputImageHeight = 0;
    WORD mTargetWidth = 320;
    WORD mTargetHeight = 240;
    WORD mOutputX = 0;
    WORD mOutputY = 0;
    WORD mOutputWidth = 320;
    WORD mOutputHeight = 240;
    WORD mOutputImageWidth = 0;
    WORD mOutputImageHeight = 0;
    EColorFormat mInputColor = kColorUnknown;
    EColorFormat mOutputColor = kColorUnknown;
    bool mGreyScale = false;
    bool mInputTopDown = true;
    bool mOutputTopDown = true;
    bool mFlip = false;
    CVideoScaler* mFirst = nullptr;
    CVideoScaler* mSecond = nullptr;
    BYTE* mBridge = nullptr;
    const BYTE* mMask = nullptr;
};
