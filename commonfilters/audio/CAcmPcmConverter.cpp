#include "commonfilters/audio/CAcmPcmConverter.h"

#include <cstring>
#include <vector>

namespace {

void FillPcm(WAVEFORMATEX* wave, DWORD rate, WORD channels, WORD bits) {
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = channels;
    wave->nSamplesPerSec = rate;
    wave->wBitsPerSample = bits;
    wave->nBlockAlign = WORD(channels * bits / 8);
    wave->nAvgBytesPerSec = wave->nBlockAlign * rate;
    wave->cbSize = 0;
}

// The drivers that convert PCM without compressing it.
BOOL CALLBACK CollectConverter(HACMDRIVERID id, DWORD_PTR converters, DWORD support) {
    if ((support & ACMDRIVERDETAILS_SUPPORTF_CONVERTER) && !(support & ACMDRIVERDETAILS_SUPPORTF_DISABLED))
        reinterpret_cast<std::vector<HACMDRIVERID>*>(converters)->push_back(id);
    return TRUE;
}

} // namespace

CAcmPcmConverter::CAcmPcmConverter()
    : mStream(nullptr), mDriver(nullptr), mInputRate(0), mInputChannels(0), mInputBits(0), mOutputRate(0),
      mOutputChannels(0), mOutputBits(0) {}

CAcmPcmConverter::~CAcmPcmConverter() { Close(); }

void CAcmPcmConverter::SetInputFormat(DWORD rate, WORD channels, WORD bits) {
    Close();
    mInputRate = rate;
    mInputChannels = channels;
    mInputBits = bits;
}

void CAcmPcmConverter::SetOutputFormat(DWORD rate, WORD channels, WORD bits) {
    Close();
    mOutputRate = rate;
    mOutputChannels = channels;
    mOutputBits = bits;
}

void CAcmPcmConverter::Close() {
    if (mStream) {
        acmStreamClose(mStream, 0);
        mStream = nullptr;
    }
    if (mDriver) {
        acmDriverClose(mDriver, 0);
        mDriver = nullptr;
    }
    mCarry.SetSize(0);
}

bool CAcmPcmConverter::Open() {
    Close();
    DWORD size = 0;
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &size) != 0 || size < sizeof(WAVEFORMATEX))
        size = sizeof(WAVEFORMATEX);
    std::vector<BYTE> input(size, 0), output(size, 0);
    WAVEFORMATEX* in = reinterpret_cast<WAVEFORMATEX*>(input.data());
    WAVEFORMATEX* out = reinterpret_cast<WAVEFORMATEX*>(output.data());
    FillPcm(in, mInputRate, mInputChannels, mInputBits);
    FillPcm(out, mOutputRate, mOutputChannels, mOutputBits);
    // Asked for any driver, the manager loads every codec in turn until one
    // takes the formats: a PCM converter is asked first.
    std::vector<HACMDRIVERID> converters;
    acmDriverEnum(CollectConverter, reinterpret_cast<DWORD_PTR>(&converters), 0);
    for (HACMDRIVERID id : converters) {
        HACMDRIVER driver = nullptr;
        if (acmDriverOpen(&driver, id, 0) != 0)
            continue;
        if (acmStreamOpen(&mStream, driver, in, out, nullptr, 0, 0, 0) == 0) {
            mDriver = driver;
            return true;
        }
        mStream = nullptr;
        acmDriverClose(driver, 0);
    }
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, in, out, nullptr, 0, 0, 0) != 0)
        return false;
    mStream = stream;
    return true;
}

// The input bytes of the shortest run of whole samples that converts into
// whole output samples: the input rate over the rates' greatest common divisor.
DWORD CAcmPcmConverter::PeriodBytes() const {
    DWORD a = mInputRate, b = mOutputRate;
    while (b) {
        const DWORD r = a % b;
        a = b;
        b = r;
    }
    const DWORD frame = DWORD(mInputChannels) * mInputBits / 8;
    const DWORD frames = a ? mInputRate / a : 1;
    // A ratio of odd rates is not worth holding back a tenth of a second for.
    return frame ? frame * (frames <= mInputRate / 10 ? frames : 1) : 1;
}

double CAcmPcmConverter::InputSeconds(DWORD bytes) const {
    const double bitsPerSecond = double(mInputChannels) * mInputBits * mInputRate;
    return bitsPerSecond > 0 ? bytes * 8.0 / bitsPerSecond : 0.0;
}

bool CAcmPcmConverter::Convert(const BYTE* source, DWORD sourceBytes, BYTE* destination,
                               DWORD& destinationBytes, double& start, double& duration) {
    if (!mStream && !Open())
        return false;
    const DWORD carried = mCarry.GetSize();
    const DWORD period = PeriodBytes();
    // Whole periods of the rate ratio only: the converter starts each call at
    // the same phase, so how the input is cut never changes the output.
    DWORD length = (carried + sourceBytes) / period * period;
    if (length == 0) {
        mCarry.Append(source, sourceBytes);
        destinationBytes = 0;
        duration = 0;
        return true;
    }
    DWORD needed = 0;
    if (acmStreamSize(mStream, length, &needed, ACM_STREAMSIZEF_SOURCE) != 0)
        return false;
    const DWORD capacity = destinationBytes;
    if (needed > capacity) {
        // Only what fits is converted; the rest of the source is dropped.
        DWORD fits = 0;
        if (acmStreamSize(mStream, capacity, &fits, ACM_STREAMSIZEF_DESTINATION) != 0)
            return false;
        if (fits < length)
            length = fits / period * period;
    }
    const BYTE* block = source;
    if (carried) {
        mSource.Allocate(0, false);
        mSource.Append(mCarry.GetBuffer(), carried);
        mSource.Append(source, sourceBytes);
        block = mSource.GetBuffer();
        start -= InputSeconds(carried);
    }

    ACMSTREAMHEADER header;
    std::memset(&header, 0, sizeof(header));
    header.cbStruct = sizeof(header);
    header.pbSrc = const_cast<BYTE*>(block);
    header.cbSrcLength = length;
    header.pbDst = destination;
    header.cbDstLength = needed < capacity ? needed : capacity;
    bool converted = acmStreamPrepareHeader(mStream, &header, 0) == 0;
    if (converted) {
        converted = acmStreamConvert(mStream, &header, ACM_STREAMCONVERTF_BLOCKALIGN) == 0;
        acmStreamUnprepareHeader(mStream, &header, 0);
    }
    if (!converted)
        return false;
    destinationBytes = header.cbDstLengthUsed;
    const DWORD used = header.cbSrcLengthUsed < length ? header.cbSrcLengthUsed : length;
    // The carried bytes may point into mCarry itself: copy them out first.
    // Beyond the whole periods the rest of this sample waits for the next.
    const DWORD available =
        (carried + sourceBytes) > length && needed <= capacity ? carried + sourceBytes : length;
    CHandle rest;
    rest.Append(block + used, available - used);
    mCarry = rest;
    duration = InputSeconds(used);
    return true;
}
