#pragma once

#include "graphengine/codecs/CThirdPartyFormat.h"

#include <afx.h>

// An FFmpeg output format with the short name FFmpeg knows it by.
class CffMpegFormat : public CThirdPartyFormat {
public:
    CffMpegFormat();
    CffMpegFormat(const CffMpegFormat& other);
    CffMpegFormat& operator=(const CffMpegFormat& other);
    ~CffMpegFormat() override;

    void SetFormatText(const char* text) { mFormatText = text ? text : ""; }
    const CString& GetFormatText() const { return mFormatText; }

private:
    CString mFormatText;
};
