/*
 * Keeps a choice of sound compressor and exposes it field by field through four-character
 * selectors. GetSoundInfo and SetSoundInfo copy single fields as raw bytes with Give and Take,
 * while the settings state packs format and bit rate into one small record by way of SoundState
 * and SetSoundState. The format table is the gate for creation, setting and state loading alike,
 * so none of these paths stores a format outside it.
 */
#include "platform/standins/SoundCompression.h"
#include "platform/standins/MovieToolboxPrivate.h"

#include <cstring>
#include <new>

using namespace movietoolbox;

namespace {

struct SoundFormatEntry {
    OSType format;
    const char* name;
    bool compressed;
};
// SoundFormatAt counts in this order, so moving a row changes the index callers see.
const SoundFormatEntry kSoundFormats[] = {{kMPEG4AudioFormat, "AAC", true},
                                          {k16BitBigEndianFormat, "Uncompressed (big-endian)", false},
                                          {k16BitLittleEndianFormat, "Uncompressed (little-endian)", false}};

bool Offered(OSType format) {
    for (const SoundFormatEntry& e : kSoundFormats)
        if (e.format == format)
            return true;
    return false;
}

// The choice as 'ssta' and the atom containers carry it.
constexpr OSType kSoundStateMagic = FourCC('q', 'v', 's', 's');
// Copied to and from memory byte for byte, so field order and widths are the stored layout.
// SetSoundState takes only this exact size and version 1; a changed layout needs a new version.
struct SoundSettingsState {
    OSType magic;
    int32_t version;
    OSType format;
    int32_t bitRate;
};

// Above what any AAC encoder here takes for a stream.
constexpr int32_t kMaxBitRate = 1000000;

} // namespace

SoundCompressor* movietoolbox::NewSoundCompressor(OSType format) {
    if (!Offered(format))
        return nullptr;
    // The cast comes before the shift because 44100 << 16 is 2890137600, too large for a signed
    // 32-bit int. A bit rate of 0 leaves the rate to the encoder.
    return new (std::nothrow) SoundCompressor{format, 0, UnsignedFixed(44100) << 16, 2, 16};
}

void movietoolbox::DeleteSoundCompressor(SoundCompressor* compressor) { delete compressor; }

// The settings state is not counted here, although GetSoundInfo and SetSoundInfo both accept it.
bool movietoolbox::IsSoundInfo(OSType infoType) {
    switch (infoType) {
    case scSoundCompressionType:
    case scSoundBitRateType:
    case scSoundSampleRateType:
    case scSoundChannelCountType:
    case scSoundSampleSizeType:
        return true;
    default:
        return false;
    }
}

// Only format and bit rate travel in the state; sample rate, channels and sample size are left
// out.
std::vector<char> movietoolbox::SoundState(const SoundCompressor& c) {
    const SoundSettingsState state = {kSoundStateMagic, 1, c.format, c.bitRate};
    const char* bytes = reinterpret_cast<const char*>(&state);
    return std::vector<char>(bytes, bytes + sizeof(state));
}

OSErr movietoolbox::SetSoundState(SoundCompressor& c, const void* bytes, LONG size) {
    SoundSettingsState s;
    if (!bytes || size != LONG(sizeof(s)))
        return paramErr;
    memcpy(&s, bytes, sizeof(s));
    // The checks all come before the first assignment, so a refused state leaves the compressor as
    // it was.
    if (s.magic != kSoundStateMagic || s.version != 1 || !Offered(s.format) || s.bitRate < 0 ||
        s.bitRate > kMaxBitRate)
        return paramErr;
    c.format = s.format;
    c.bitRate = s.bitRate;
    return noErr;
}

namespace {

// Writes as many bytes as the field has, so the caller's buffer must match the selector's type:
// two for a 16-bit field, four for a format.
template <typename T> OSErr Give(void* info, const T& field) {
    memcpy(info, &field, sizeof(field));
    return noErr;
}

// The info becomes the field only when it passes the check.
template <typename T, typename Check> OSErr Take(const void* info, T& field, Check valid) {
    T value;
    memcpy(&value, info, sizeof(value));
    if (!valid(value))
        return paramErr;
    field = value;
    return noErr;
}

} // namespace

OSErr movietoolbox::GetSoundInfo(SoundCompressor* c, OSType infoType, void* info) {
    if (!c || !info)
        return paramErr;
    switch (infoType) {
    case scSoundCompressionType:
        return Give(info, c->format);
    case scSoundBitRateType:
        return Give(info, c->bitRate);
    case scSoundSampleRateType:
        return Give(info, c->sampleRate);
    case scSoundChannelCountType:
        return Give(info, c->channels);
    case scSoundSampleSizeType:
        return Give(info, c->sampleSize);
    case scSettingsStateType: {
        const std::vector<char> state = SoundState(*c);
        // The new handle is not kept here, so it becomes the caller's. On a failed allocation the
        // caller's handle is set to null.
        Handle h = NewHandle(LONG(state.size()));
        if (h)
            memcpy(*h, state.data(), state.size());
        *static_cast<Handle*>(info) = h;
        return h ? noErr : memFullErr;
    }
    default:
        return paramErr;
    }
}

OSErr movietoolbox::SetSoundInfo(SoundCompressor* c, OSType infoType, void* info) {
    if (!c || !info)
        return paramErr;
    switch (infoType) {
    case scSoundCompressionType:
        return Take(info, c->format, Offered);
    case scSoundBitRateType:
        return Take(info, c->bitRate, [](int32_t rate) { return rate >= 0 && rate <= kMaxBitRate; });
    case scSoundSampleRateType:
        // The rate is 16.16 fixed point, so one below 1 Hz, such as 0x8000 for 0.5, has a whole
        // part of 0 and is refused.
        return Take(info, c->sampleRate, [](UnsignedFixed rate) { return (rate >> 16) > 0; });
    case scSoundChannelCountType:
        return Take(info, c->channels, [](int16_t channels) { return channels >= 1 && channels <= 8; });
    case scSoundSampleSizeType:
        return Take(info, c->sampleSize, [](int16_t bits) { return bits == 8 || bits == 16; });
    case scSettingsStateType: {
        Handle h = *static_cast<Handle*>(info);
        return h ? SetSoundState(*c, *h, GetHandleSize(h)) : OSErr(paramErr);
    }
    default:
        return paramErr;
    }
}

// Callers can count up from 0 until this returns false. Outputs that are null are skipped, and the
// name is a static string that must not be freed.
bool movietoolbox::SoundFormatAt(int index, OSType* format, const char** name, bool* compressed) {
    if (index < 0 || index >= int(sizeof(kSoundFormats) / sizeof(kSoundFormats[0])))
        return false;
    const SoundFormatEntry& e = kSoundFormats[index];
    if (format)
        *format = e.format;
    if (name)
        *name = e.name;
    if (compressed)
        *compressed = e.compressed;
    return true;
}
