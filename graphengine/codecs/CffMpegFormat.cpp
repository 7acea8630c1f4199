/*
 * Copies and assigns the format text along with the base class part; a new object starts with
 * empty text.
 */
#include "graphengine/codecs/CffMpegFormat.h"

CffMpegFormat::CffMpegFormat() {}

CffMpegFormat::CffMpegFormat(const CffMpegFormat& other)
    : CThirdPartyFormat(other), mFormatText(other.mFormatText) {}

CffMpegFormat& CffMpegFormat::operator=(const CffMpegFormat& other) {
    CThirdPartyFormat::operator=(other);
    mFormatText = other.mFormatText;
    return *this;
}

CffMpegFormat::~CffMpegFormat() {}
