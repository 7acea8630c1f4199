/*
 * Finds the MP3 encoder DLL, resolves its four functions and turns 16-bit PCM into MP3 data
 * through one stream at a time. Open starts the stream and learns the chunk and output sizes from
 * the encoder; Encode joins the bytes left in mPending with the new input, encodes whole chunks
 * and stores the remainder; Close encodes that remainder and flushes. The stream handle, both
 * sizes and mPending belong together, and EndStream resets them as one.
 */
#include "graphengine/codecs/CLameDll.h"

#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CTracer.h"

#include <cstring>

namespace {

// "X:\..." or "\\server\...": a path that names one file wherever the
// program runs.
bool IsFullPath(const char* path) {
    if (!path)
        return false;
    // The tests run left to right, so path[1] and path[2] are read only after the character before
    // them matched, and a short string is not read past its end. "C:name" fails here because it
    // depends on the drive's current folder.
    bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                 path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    bool share = path[0] == '\\' && path[1] == '\\';
    return drive || share;
}

bool IsFile(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// The bit rate starts at 0 and Open hands it to the encoder as it stands, so SetBitrate belongs
// before Open.
CLameDll::CLameDll()
    : mStream(0), mSampleRate(44100), mChannels(2), mBitrate(0), mInitStream(nullptr), mEncodeChunk(nullptr),
      mDeinitStream(nullptr), mCloseStream(nullptr), mChunkSize(0), mOutputSize(0) {}

CLameDll::~CLameDll() {
    // This body runs before the CLibrary base is destroyed, so the stream is closed while the
    // module is still held. Nothing is flushed here; output still inside the encoder is lost
    // unless Close was called.
    if (mStream && mCloseStream)
        mCloseStream(mStream);
}

bool CLameDll::HasEntryPoints() const { return mInitStream && mEncodeChunk && mDeinitStream && mCloseStream; }

bool CLameDll::LoadFrom(const char* path) {
    // Only an existing file at a full path: a bare or relative name would be
    // looked for along the system's search order.
    if (!IsFullPath(path) || !IsFile(path))
        return false;
    Load(path);
    // The qualified name calls the base version; a plain call would go back to the override, which
    // itself calls LoadFrom.
    return CLibrary::LoadLibraryA();
}

bool CLameDll::LoadLibraryA() {
    if (!IsLoaded()) {
        CString given = GetFilePath();
        CString fallback = UDirectoryUtils::GetAppDirectory() + kLibraryName;
        // The fallback is tried only if it differs from the given path. When both are the same
        // file, one failed try ends the chain without a trace, and the IsLoaded test below gives
        // the result.
        if (!LoadFrom(given) && given.CompareNoCase(fallback) != 0 && !LoadFrom(fallback)) {
            CTracer::Trace("lame_enc.dll could not be loaded");
            return false;
        }
        if (!IsLoaded())
            return false;
    }
    if (!mInitStream && !mEncodeChunk && !mDeinitStream && !mCloseStream) {
        HMODULE module = GetModule();
        mInitStream = reinterpret_cast<TLameInitStream>(
            reinterpret_cast<void*>(GetProcAddress(module, "beInitStream")));
        mEncodeChunk = reinterpret_cast<TLameEncodeChunk>(
            reinterpret_cast<void*>(GetProcAddress(module, "beEncodeChunk")));
        mDeinitStream = reinterpret_cast<TLameDeinitStream>(
            reinterpret_cast<void*>(GetProcAddress(module, "beDeinitStream")));
        mCloseStream = reinterpret_cast<TLameCloseStream>(
            reinterpret_cast<void*>(GetProcAddress(module, "beCloseStream")));
    }
    return HasEntryPoints();
}

bool CLameDll::Open() {
    if (!LoadLibraryA())
        return false;
    // A stream left open is ended first: its handle would be lost.
    EndStream();
    SLameConfig config;
    std::memset(&config, 0, sizeof config);
    config.kind = kLameConfigKind;
    config.structVersion = kLameConfigVersion;
    config.structSize = sizeof config;
    config.sampleRate = mSampleRate;
    config.resampleRate = 0;
    // A channel count other than 1 is encoded as joint stereo.
    config.mode = mChannels == 1 ? kLameMono : kLameJointStereo;
    config.bitrate = mBitrate;
    config.maxBitrate = 0;
    config.preset = -1;
    config.mpegVersion = kLameMpeg1;
    config.psychoModel = 0;
    config.emphasis = 0;
    config.original = TRUE;
    config.writeVbrHeader = FALSE;
    config.enableVbr = FALSE;
    config.noReservoir = TRUE;
    DWORD samples = 0, outputSize = 0;
    HLAMESTREAM stream = 0;
    // The results go into locals first, so a failed start leaves the members as EndStream reset
    // them and IsOpen stays false.
    if (mInitStream(&config, &samples, &outputSize, &stream) != kLameOk || !stream) {
        CTracer::Trace("beInitStream failed");
        return false;
    }
    mStream = stream;
    // The encoder counts 16-bit samples over all channels, and the class counts bytes: 2304
    // samples make a chunk of 4608 bytes.
    mChunkSize = samples * 2;
    mOutputSize = outputSize;
    return true;
}

DWORD CLameDll::GetCapacityFor(DWORD length) const {
    if (mChunkSize == 0)
        return 0;
    // The same sum as in Encode, so a buffer of this size passes its capacity test. With 1000
    // bytes waiting, 9000 new ones and 4608-byte chunks, 10000 / 4608 gives 2 chunks, hence twice
    // mOutputSize.
    ULONGLONG chunks = (ULONGLONG(mPending.GetSize()) + length) / mChunkSize;
    ULONGLONG bytes = chunks * mOutputSize;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<DWORD>(bytes);
}

bool CLameDll::Encode(const BYTE* input, DWORD length, BYTE* output, DWORD capacity, DWORD& written) {
    written = 0;
    if (!HasEntryPoints() || !mStream || mChunkSize == 0 || (length && !input))
        return false;
    DWORD pending = mPending.GetSize();
    ULONGLONG total = ULONGLONG(pending) + length;
    ULONGLONG chunks = total / mChunkSize;
    // Tested before anything is encoded or mPending changes, so after this refusal the caller can
    // repeat the call with a larger buffer.
    if (chunks * mOutputSize > capacity || (chunks && !output))
        return false;

    // The waiting bytes and the input are one run; a chunk that starts among
    // the waiting bytes is put together in a scratch block.
    CHandle scratch;
    ULONGLONG consumed = 0;
    bool ok = true;
    for (ULONGLONG c = 0; c < chunks; ++c) {
        const BYTE* chunk;
        if (consumed < pending) {
            DWORD fromPending = pending - static_cast<DWORD>(consumed);
            scratch.Allocate(0, false);
            scratch.Append(mPending.GetBuffer() + consumed, fromPending);
            scratch.Append(input, mChunkSize - fromPending);
            chunk = scratch.GetBuffer();
        } else {
            // With 1000 bytes waiting and 4608-byte chunks, the first chunk uses 3608 input bytes,
            // so the second starts at input + 3608.
            chunk = input + (consumed - pending);
        }
        DWORD done = 0;
        if (mEncodeChunk(mStream, mChunkSize / 2, reinterpret_cast<const SHORT*>(chunk), output + written,
                         &done) != kLameOk ||
            done > mOutputSize) {
            CTracer::Trace("beEncodeChunk failed");
            ok = false;
            break;
        }
        written += done;
        consumed += mChunkSize;
    }

    // What is left of the run waits for the next call.
    CHandle rest;
    // The remainder is built in its own block because it may copy from mPending, which is replaced
    // only afterwards. If no chunk was filled, 1000 waiting and 500 new bytes become 1500 waiting.
    if (consumed < pending) {
        rest.Append(mPending.GetBuffer() + consumed, pending - static_cast<DWORD>(consumed));
        rest.Append(input, length);
    } else if (length > consumed - pending) {
        DWORD from = static_cast<DWORD>(consumed - pending);
        rest.Append(input + from, length - from);
    }
    mPending = rest;
    return ok;
}

bool CLameDll::Close(CHandle& output) {
    if (!HasEntryPoints() || !mStream)
        return false;
    // Room for two outputs: one for the last partial chunk and one for the flush that is written
    // behind it.
    output.Allocate(mOutputSize * 2, false);
    output.SetSize(0);
    DWORD position = 0;
    DWORD pending = mPending.GetSize();
    // A single byte is no sample. The division drops an odd last byte as well: 1001 bytes give 500
    // samples.
    if (pending >= 2) {
        // Never more than a chunk waits, so one call takes it all.
        DWORD samples = pending / 2;
        if (samples > mChunkSize / 2)
            samples = mChunkSize / 2;
        DWORD done = 0;
        if (mEncodeChunk(mStream, samples, reinterpret_cast<const SHORT*>(mPending.GetBuffer()),
                         output.GetBuffer(), &done) == kLameOk &&
            done <= mOutputSize) {
            position = done;
            output.SetSize(position);
        }
    }
    mPending.Clean();
    DWORD flushed = 0;
    bool ok =
        mDeinitStream(mStream, output.GetBuffer() + position, &flushed) == kLameOk && flushed <= mOutputSize;
    if (ok)
        output.SetSize(position + flushed);
    // Comes after the flush and its size test, since it closes the handle and sets mOutputSize to
    // 0.
    EndStream();
    return ok;
}

void CLameDll::EndStream() {
    if (mStream && mCloseStream)
        mCloseStream(mStream);
    mStream = 0;
    mChunkSize = 0;
    mOutputSize = 0;
    // Left in place, these bytes would be encoded at the start of the next stream.
    mPending.Clean();
}
