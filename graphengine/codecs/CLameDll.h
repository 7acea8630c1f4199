#pragma once

#include "basicutils/framework/CHandle.h"
#include "platform/standins/LameEncoderApi.h"
#include "windowsutils/CLibrary.h"

// The LAME MP3 encoder library, loaded at run time from a full path only: the
// path it is given, else "lame_enc.dll" in the program's folder; never
// through the system's search for libraries. A stream goes Open, Encode (any
// number of times), Close; input that does not fill a chunk waits for the next call.
class CLameDll : public CLibrary {
public:
    static constexpr const char* kLibraryName = "lame_enc.dll";

    CLameDll();
    CLameDll(const CLameDll&) = delete;
    CLameDll& operator=(const CLameDll&) = delete;
    ~CLameDll() override;

    // True when the library is loaded and has all four entry points.
    bool LoadLibraryA() override;

    void SetSampleRate(ULONG rate) { mSampleRate = rate; }
    ULONG GetSampleRate() const { return mSampleRate; }
    void SetChannel(unsigned short channels) { mChannels = channels; }
    unsigned short GetChannelCount() const { return mChannels; }
    // kbit/s.
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    ULONG GetBitrate() const { return mBitrate; }

    bool Open();
    // Encodes the whole chunks of the waiting and the new input into output.
    // Every chunk needs GetOutputSize () bytes of room: when capacity cannot
    // hold all of them, nothing is encoded or kept and the result is false.
    bool Encode(const BYTE* input, DWORD length, BYTE* output, DWORD capacity, DWORD& written);
    // Encodes what waits, flushes the encoder into output and ends the stream.
    bool Close(CHandle& output);

    bool IsOpen() const { return mStream != 0; }
    // Bytes of 16-bit PCM one chunk takes; 0 without a stream.
    DWORD GetChunkSize() const { return mChunkSize; }
    // Output bytes one chunk may need.
    DWORD GetOutputSize() const { return mOutputSize; }
    DWORD GetPendingSize() const { return mPending.GetSize(); }
    // Bytes of output room an Encode of length more bytes needs.
    DWORD GetCapacityFor(DWORD length) const;

private:
    bool HasEntryPoints() const;
    bool LoadFrom(const char* path);
    void EndStream();

    HLAMESTREAM mStream;
    ULONG mSampleRate;
    unsigned short mChannels;
    ULONG mBitrate;
    TLameInitStream mInitStream;
    TLameEncodeChunk mEncodeChunk;
    TLameDeinitStream mDeinitStream;
    TLameCloseStream mCloseStream;
    DWORD mChunkSize;
    DWORD mOutputSize;
    CHandle mPending;
};
