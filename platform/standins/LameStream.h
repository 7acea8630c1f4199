#pragma once

// The encoder behind "lame_enc.dll", over the system's MP3 encoder library.
// Kept free of Win32 headers: that library's header decides its calling
// convention by them.

#include <cstddef>
#include <cstdint>

struct SLameStreamSettings {
    int sampleRate = 44100;
    int outputRate = 0; // 0: the input's rate
    int channels = 2;
    int mode = 1;      // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int bitrate = 128; // kbit/s
    bool vbr = false;
    int vbrQuality = 4;
    int maxBitrate = 0;
    bool vbrHeader = false;
    bool original = true;
    bool copyright = false;
    bool crc = false;
    bool noReservoir = false;
    bool strictIso = false;
    int emphasis = 0;
};

class CLameStream {
public:
    // Null when the encoder rejects the settings.
    static CLameStream* Open(const SLameStreamSettings& settings);
    ~CLameStream();
    CLameStream(const CLameStream&) = delete;
    CLameStream& operator=(const CLameStream&) = delete;

    // 16-bit samples (all channels) of one chunk, and the bytes one chunk's
    // output may need.
    uint32_t GetChunkSamples() const { return mChunkSamples; }
    uint32_t GetBufferSize() const { return mBufferSize; }
    // At most GetBufferSize () bytes into output; false on an encoder error.
    bool Encode(const int16_t* pcm, uint32_t samples, unsigned char* output, uint32_t& written);
    bool Flush(unsigned char* output, uint32_t& written);

private:
    CLameStream() = default;

    void* mEncoder = nullptr;
    int mChannels = 2;
    uint32_t mChunkSamples = 0;
    uint32_t mBufferSize = 0;
};
