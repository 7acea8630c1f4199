/*
 * Answers questions about the media types a pin offers, such as size, rate, bit depth or colour
 * form, and picks a type that fits a request. WalkTypes runs the enumeration and frees what it
 * does not hand over, while the queries supply a visitor: true stops the walk, false moves on. A
 * null pin or a failed enumeration reads as no match. The functions returning an AM_MEDIA_TYPE
 * pass ownership, so the caller frees the result with DeleteMediaType.
 */
#include "graphengine/core/DirectShowPinUtils.h"

#include "graphengine/core/CFilterPin.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/dshowbase/CMediaType.h"

#include <mmreg.h>
#include <uuids.h>

#include <cmath>
#include <cstdlib>

namespace {

// The fields of PCMWAVEFORMAT are all that is read.
const ULONG kWaveFormatBytes = 16;

// Walks the pin's offered types until visit answers true. The type it
// stopped at goes to kept (the caller's then) when kept is given, else it is freed.
template <typename Visit> bool WalkTypes(IPin* pin, Visit visit, AM_MEDIA_TYPE** kept = nullptr) {
    IEnumMediaTypes* types = nullptr;
    if (!pin || FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    AM_MEDIA_TYPE* found = nullptr;
    AM_MEDIA_TYPE* type = nullptr;
    while (!found && types->Next(1, &type, nullptr) == S_OK) {
        if (type && visit(*type))
            found = type;
        else if (type)
            DeleteMediaType(type);
    }
    types->Release();
    if (!found)
        return false;
    if (kept)
        *kept = found;
    else
        DeleteMediaType(found);
    return true;
}

// The first offered type visit answers true for, handed to the caller.
template <typename Visit> AM_MEDIA_TYPE* FindType(IPin* pin, Visit visit) {
    AM_MEDIA_TYPE* found = nullptr;
    WalkTypes(pin, visit, &found);
    return found;
}

const WAVEFORMATEX* WaveFormat(const AM_MEDIA_TYPE& type) {
    // A block of 16 bytes passes although WAVEFORMATEX has 18, so cbSize must not be read through
    // the result.
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < kWaveFormatBytes)
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}

// Call it after GetBitmapInfoHeader has answered for the type, as both callers do, because
// pbFormat is read directly.
REFERENCE_TIME FrameTime(const AM_MEDIA_TYPE& type) {
    // Both video forms begin with the same 48 bytes.
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->AvgTimePerFrame;
}

// Relies on the enum keeping its RGB values in one run from kColorRgb8 to kColorRgb32.
bool IsRgb(EColorFormat color) { return color >= kColorRgb8 && color <= kColorRgb32; }

IPin* PinOf(CFilterPin* pin) { return pin ? pin->GetPin() : nullptr; }

} // namespace

GUID GetAcceptedMediaType(IPin* pin, GUID* subtype) {
    GUID major = GUID_NULL;
    WalkTypes(pin, [&](const AM_MEDIA_TYPE& type) {
        // When no type is accepted the result stays GUID_NULL and the caller's subtype is left as
        // it was.
        if (pin->QueryAccept(&type) != S_OK)
            return false;
        major = type.majortype;
        if (subtype)
            *subtype = type.subtype;
        return true;
    });
    return major;
}

bool HasUncompressedVideoType(CFilterPin* pin) {
    return WalkTypes(PinOf(pin), [](const AM_MEDIA_TYPE& type) {
        const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(&type);
        if (!header)
            return false;
        switch (header->biCompression) {
        case BI_RGB:
        case BI_BITFIELDS:
        case MAKEFOURCC('Y', 'V', '1', '2'):
        case MAKEFOURCC('Y', 'U', 'Y', '2'):
        case MAKEFOURCC('Y', 'V', 'Y', 'U'):
        case MAKEFOURCC('U', 'Y', 'V', 'Y'):
            return true;
        default:
            return false;
        }
    });
}

bool HasPcmAudioType(CFilterPin* pin) {
    return WalkTypes(PinOf(pin), [](const AM_MEDIA_TYPE& type) {
        return type.formattype == FORMAT_WaveFormatEx && type.subtype == MEDIASUBTYPE_PCM;
    });
}

bool GetPinVideoSetting(CFilterPin* pin, WORD& width, WORD& height, double& frameRate, double& aspectRatio) {
    return WalkTypes(PinOf(pin), [&](const AM_MEDIA_TYPE& type) {
        const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(&type);
        if (!header)
            return false;
        width = static_cast<WORD>(header->biWidth);
        // A top-down picture has a negative height: -480 becomes 480.
        height = static_cast<WORD>(std::abs(header->biHeight));
        frameRate = UDirectShowUtils::GetFrameRate(FrameTime(type));
        // FORMAT_VideoInfo2 carries its own ratio, so 16 and 9 give about 1.78; otherwise the
        // pixel size decides, so 720 by 576 gives 1.25. A zero divisor gives 0.
        if (type.formattype == FORMAT_VideoInfo2) {
            const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
            aspectRatio = info->dwPictAspectRatioY
                              ? static_cast<double>(info->dwPictAspectRatioX) / info->dwPictAspectRatioY
                              : 0.0;
        } else {
            aspectRatio = height ? static_cast<double>(width) / height : 0.0;
        }
        return true;
    });
}

bool GetPinAudioSetting(CFilterPin* pin, ULONG& sampleRate, WORD& channels, WORD& bitsPerSample) {
    bool seen = false;
    WalkTypes(PinOf(pin), [&](const AM_MEDIA_TYPE& type) {
        const WAVEFORMATEX* format = WaveFormat(type);
        if (!format)
            return false;
        seen = true;
        // bitsPerSample is input as well: a type must exceed the caller's value. Starting at 0
        // with offers of 16 bits, 24 bits at 48000 and 24 bits at 96000, the 48000 one stays,
        // since equal depth does not replace it.
        if (format->wBitsPerSample > bitsPerSample) {
            sampleRate = format->nSamplesPerSec;
            channels = format->nChannels;
            bitsPerSample = format->wBitsPerSample;
        }
        return false;
    });
    return seen;
}

int GetMediaTypeCount(IPin* pin) {
    int count = 0;
    WalkTypes(pin, [&](const AM_MEDIA_TYPE&) {
        ++count;
        return false;
    });
    return count;
}

AM_MEDIA_TYPE* GetMediaTypeGuid(IPin* pin, int index) {
    if (index < 0)
        return nullptr;
    int position = 0;
    // position counts every visited type, so index 2 stops at the third; an index past the end
    // gives null.
    return FindType(pin, [&](const AM_MEDIA_TYPE&) { return position++ == index; });
}

AM_MEDIA_TYPE* FindAudioMediaType(IPin* pin, ULONG sampleRate, WORD channels, WORD bitsPerSample,
                                  ULONG bitRate) {
    return FindType(pin, [&](const AM_MEDIA_TYPE& type) {
        const WAVEFORMATEX* format = WaveFormat(type);
        if (!format || format->nSamplesPerSec != sampleRate || format->nChannels != channels)
            return false;
        const WORD bits = format->wBitsPerSample;
        // Depth is strict between 8 and 16: a request for 16 refuses 8 but takes an offer of 24,
        // or of 0 as compressed formats may have. A request of 0 accepts every depth.
        const bool bitsMatch = bits == bitsPerSample || (bits != 8 && bits != 16) || bitsPerSample == 0;
        // The format stores bytes: 16000 a second matches a bitRate of 128000.
        const bool rateMatch = bitRate == 0 || format->nAvgBytesPerSec * 8 == bitRate;
        return bitsMatch && rateMatch;
    });
}

AM_MEDIA_TYPE* FindWaveMediaType(IPin* pin, ULONG sampleRate, WORD channels, WORD bitsPerSample) {
    // Here the request decides: asking for anything but 8 or 16 bits switches the depth test off,
    // so 24 also accepts a 16-bit type.
    const bool anyBits = bitsPerSample != 8 && bitsPerSample != 16;
    return FindType(pin, [&](const AM_MEDIA_TYPE& type) {
        // The format block is read only when it is large enough to be one.
        if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
            return false;
        const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
        return format->nSamplesPerSec == sampleRate && format->nChannels == channels &&
               (anyBits || format->wBitsPerSample == bitsPerSample);
    });
}

AM_MEDIA_TYPE* FindWaveMediaTypeAtMultiple(IPin* pin, ULONG sampleRate, WORD channels, WORD bitsPerSample) {
    for (ULONGLONG k = 1; k <= 12; ++k) {
        // The limit is on the previous multiple, so the last rate tried can exceed it: 44100 leads
        // to 88200 and 132300, and higher ones are skipped. From k = 2 on the rate is at most
        // 192000, so the cast to ULONG loses nothing.
        if (static_cast<ULONGLONG>(sampleRate) * (k - 1) > 96000)
            continue;
        ULONGLONG rate = static_cast<ULONGLONG>(sampleRate) * k;
        if (AM_MEDIA_TYPE* type = FindWaveMediaType(pin, static_cast<ULONG>(rate), channels, bitsPerSample))
            return type;
    }
    return nullptr;
}

int GetPinBitrate(IPin* pin) {
    int bitRate = 0;
    WalkTypes(pin, [&](const AM_MEDIA_TYPE& type) {
        if (const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(&type)) {
            // GetFrameRate answers 0 for an unknown frame time: no division by zero.
            double rate = UDirectShowUtils::GetFrameRate(FrameTime(type));
            // 640 by 480 at 3 bytes a pixel is 921600 bytes; at 25 frames a second that gives
            // 184320000 bits. The 0.5 rounds to the nearest integer.
            bitRate = static_cast<int>(std::floor(header->biSizeImage * 8.0 * rate + 0.5));
        } else if (const WAVEFORMATEX* format = WaveFormat(type)) {
            bitRate = static_cast<int>(format->nAvgBytesPerSec * 8);
        }
        return true; // only the first type counts
    });
    return bitRate;
}

AM_MEDIA_TYPE* FindVideoMediaType(IPin* pin, EColorFormat color) {
    if (color == 0)
        return nullptr;
    return FindType(pin, [&](const AM_MEDIA_TYPE& type) {
        return UDirectShowUtils::GetBitmapInfoHeader(&type) &&
               UDirectShowUtils::GetColorFormat(&type) == color;
    });
}

bool NeedScaler(IPin* pin, EColorFormat color) {
    if (color == 0)
        return false;
    // Just the RGB side is compared: for kColorRgb32 an offer of kColorRgb8 does not count, while
    // one non-RGB offer makes the answer true.
    return WalkTypes(pin, [&](const AM_MEDIA_TYPE& type) {
        return UDirectShowUtils::GetBitmapInfoHeader(&type) &&
               IsRgb(UDirectShowUtils::GetColorFormat(&type)) != IsRgb(color);
    });
}
