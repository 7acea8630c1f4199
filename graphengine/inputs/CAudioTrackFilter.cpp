/*
 * Creates the outside audio CD reader and points it at one track, through IFileSourceFilter when
 * no adapter is set and through the drive interface otherwise. The setters only store values, so
 * they must be called before Create. A track that cannot be set undoes the whole creation.
 */
#include "graphengine/inputs/CAudioTrackFilter.h"

#include <vector>

namespace {

const GUID kAudioCdReader = {0xA5243ECF, 0xC4AB, 0x42CB, {0x9A, 0x4B, 0xEA, 0xC9, 0x0C, 0xE0, 0xDB, 0x19}};
const GUID kIIdTrackReader = {0x7ADBDE3C, 0x4B89, 0x4C04, {0x92, 0x3C, 0x44, 0xD7, 0xC2, 0xF8, 0xE2, 0x55}};

// The outside reader's drive settings: adapter, SCSI id and track are its
// first, third and fifth methods.
struct ITrackReader : public IUnknown {
    // The order of these methods fixes their vtable slots, so the two getters must stay although
    // they are not called here.
    virtual HRESULT STDMETHODCALLTYPE SetAdapterId(BYTE id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterId(BYTE* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetScsiId(BYTE id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScsiId(BYTE* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTrackNumber(BYTE track) = 0;
};

} // namespace

CAudioTrackFilter::CAudioTrackFilter(CDirectShowGraph* graph, const char* name)
    : CSourceFilter(graph, name), mAdapterId(kNoAdapter), mScsiId(0), mTrackNumber(0) {
    mId = kAudioCdReader;
    mOwnComponent = true;
}

CAudioTrackFilter::~CAudioTrackFilter() { Release(); }

bool CAudioTrackFilter::Create() {
    if (mAdapterId == kNoAdapter && mFilePath.IsEmpty())
        return false;
    if (!CDirectShowFilter::Create())
        return false;
    bool done = false;
    if (mAdapterId == kNoAdapter) {
        IFileSourceFilter* source = nullptr;
        if (SUCCEEDED(mFilter->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source)))) {
            // The length -1 counts the terminating zero too: an 8-character single-byte path gives
            // 9. If the conversion fails, the vector still holds one zero, an empty path.
            int size = MultiByteToWideChar(CP_ACP, 0, mFilePath, -1, nullptr, 0);
            std::vector<WCHAR> path(size > 0 ? size : 1, 0);
            MultiByteToWideChar(CP_ACP, 0, mFilePath, -1, path.data(), size);
            done = SUCCEEDED(source->Load(path.data(), nullptr));
            source->Release();
        }
    } else {
        ITrackReader* reader = nullptr;
        if (SUCCEEDED(mFilter->QueryInterface(kIIdTrackReader, reinterpret_cast<void**>(&reader)))) {
            done = SUCCEEDED(reader->SetAdapterId(mAdapterId)) && SUCCEEDED(reader->SetScsiId(mScsiId)) &&
                   SUCCEEDED(reader->SetTrackNumber(mTrackNumber));
            reader->Release();
        }
    }
    // Without a loaded track the filter is of no use, so it is released and the caller gets false.
    if (!done)
        Release();
    return done;
}
