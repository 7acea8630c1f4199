/*
 * Holds the settings of an overlay picture beside the input picture settings inherited from the
 * processor. A real change of the overlay's format or size goes through Change, which clears the
 * initialised flag by way of ResetFlags. The transparent colour and the data pointer are stored
 * directly and leave the flag as it is.
 */
#pragma once

#include "basicutils/video/CVideoProcessor.h"

// The settings of a picture laid over video: format, size, transparent
// colour and data (not owned).
class CVideoOverlay : public CVideoProcessor {
public:
    CVideoOverlay() = default;
    // Copies point to the same overlay data, so that buffer must outlive each of them; the mask in
    // the base class is duplicated instead.
    CVideoOverlay(const CVideoOverlay& other) = default;
    CVideoOverlay& operator=(const CVideoOverlay& other) = default;
    ~CVideoOverlay() override = default;

    virtual void ResetFlags() { mInitialized = false; }

    void SetOverlayColor(EColorFormat v) { Change(mOverlayColor, v); }
    void SetOverlayWidth(WORD v) { Change(mOverlayWidth, v); }
    void SetOverlayHeight(WORD v) { Change(mOverlayHeight, v); }
    void SetOverlayImageWidth(WORD v) { Change(mOverlayImageWidth, v); }
    void SetOverlayImageHeight(WORD v) { Change(mOverlayImageHeight, v); }
    void SetTransperantR(BYTE v) { mTransparentR = v; }
    void SetTransperantG(BYTE v) { mTransparentG = v; }
    void SetTransperantB(BYTE v) { mTransparentB = v; }
    void SetOverlayData(BYTE* data) { mOverlayData = data; }

    EColorFormat GetOverlayColor() const { return mOverlayColor; }
    WORD GetOverlayWidth() const { return mOverlayWidth; }
    WORD GetOverlayHeight() const { return mOverlayHeight; }
    WORD GetOverlayImageWidth() const { return mOverlayImageWidth; }
    WORD GetOverlayImageHeight() const { return mOverlayImageHeight; }
    WORD GetTransperantR() const { return mTransparentR; }
    WORD GetTransperantG() const { return mTransparentG; }
    WORD GetTransperantB() const { return mTransparentB; }
    BYTE* GetOverlayData() const { return mOverlayData; }
    bool IsInitialized() const { return mInitialized; }

protected:
    // Setting an equal value keeps the initialised state. ResetFlags is virtual, so a derived
    // class that overrides it is told of each format or size change too.
    template <typename T> void Change(T& member, T v) {
        if (member != v) {
            member = v;
            ResetFlags();
        }
    }

    EColorFormat mOverlayColor = kColorUnknown;
    WORD mOverlayWidth = 0;
    WORD mOverlayHeight = 0;
    WORD mOverlayImageWidth = 0;
    WORD mOverlayImageHeight = 0;
    BYTE mTransparentR = 0;
    BYTE mTransparentG = 0;
    BYTE mTransparentB = 0;
    BYTE* mOverlayData = nullptr;
    bool mInitialized = false;
};
