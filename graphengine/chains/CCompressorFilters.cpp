/*
 * Creates audio and video compressor filters for a DirectShow graph, hands them their settings and
 * shows the codecs' own dialogs. An encoder's Create tries the codec list first, then the system's
 * device category, and calls Configure before the filter joins the graph. For video, the quality
 * and the codec state are kept in the wrapper, and ApplySettings pushes them into whichever
 * optional interfaces the filter or its output pin offers. ShowConfig works the other way as well,
 * reading the state back after the dialog closes.
 */
#include "graphengine/chains/CCompressorFilters.h"

#include "contracts/FilterIdentifiers.h"
#include "graphengine/chains/UDeviceMoniker.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/registries/CGlobalSetting.h"

#include <uuids.h>

namespace {

// The system's own image encoders and the LAME encoder filter.
struct IImageQuality : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetQuality(unsigned char quality) = 0;
};

struct ILameDllPath : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetDllPath(const char* path) = 0;
};

// The platform's codec dialogs interface, which its headers only name.
struct ICodecDialogs : public IUnknown {
    // COM calls go by position in the vtable, so these methods must keep their order and
    // signatures, including SendDriverMessage, which nothing here calls.
    virtual HRESULT STDMETHODCALLTYPE ShowDialog(int dialog, HWND owner) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetState(void* state, int* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetState(void* state, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendDriverMessage(int message, LONG_PTR first, LONG_PTR second) = 0;
};
const GUID kCodecDialogsId = {0xD8D715A3, 0x6E5E, 0x11D0, {0xB3, 0xF0, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};

// The query and show values of the codec dialogs.
const int kShowConfig = 1;
const int kShowAbout = 2;
// The query values only ask whether a dialog exists and open nothing, which is why they are sent
// with a null owner window.
const int kQueryConfig = 4;
const int kQueryAbout = 8;

// The caller holds a reference to the result and must release it; null means the filter has no
// codec dialogs.
ICodecDialogs* Dialogs(IBaseFilter* filter) {
    return QueryFilterInterface<ICodecDialogs>(filter, kCodecDialogsId);
}

} // namespace

CAudioCompressorFilter::CAudioCompressorFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name) {
    MakePins("Audio In", GUID_NULL, "Audio Out", MEDIATYPE_Audio);
}

template <class TCompressor, class TCodecs> bool CEncoderFilter<TCompressor, TCodecs>::Create() {
    if (!this->mFilter) {
        // The codec list may not be loaded; the search then goes straight on to the id test below.
        auto* codec = TCodecs::sInfo ? TCodecs::sInfo->Find(this->mCodecName, mDeviceName) : nullptr;
        if (codec)
            this->mId = codec->GetId();
        // Without a class id there is nothing to create directly, so the category's devices are
        // searched by name instead.
        if (this->mId == GUID_NULL)
            this->mFilter = BindDeviceByName(mCategory, this->mCodecName, mDeviceName);
        else
            this->CreateFilter();
        if (this->mFilter) {
            // Settings go in before the filter joins the graph, which is the state Configure's
            // overrides may count on.
            Configure();
            AddFilterToGraph(this->mGraph, this->mFilter, this->mName);
            return true;
        }
    }
    this->Release();
    if (CDirectShowFilter::sPromptError)
        this->PromptCreateError();
    return false;
}

// The template's Create is defined in this source file, so each compressor and codec list pair
// needs an explicit instantiation here; a new pair without one would fail to link.
template class CEncoderFilter<CAudioCompressorFilter, CAudioCodecsInfo>;
template class CEncoderFilter<CVideoCompressorFilter, CVideoCodecsInfo>;

CAudioEncoderFilter::CAudioEncoderFilter(CDirectShowGraph* graph, const char* name)
    : CEncoderFilter(graph, name, CLSID_AudioCompressorCategory) {}

// Only the LAME codec name needs extra work: its filter is told where the encoder library lies.
// Without global settings or the path interface the filter keeps its own path, and creation still
// goes on.
void CAudioEncoderFilter::Configure() {
    if (mCodecName == kLameDllText && CGlobalSetting::sSettings) {
        ILameDllPath* lame = QueryFilterInterface<ILameDllPath>(mFilter, IID_ILameDllPath);
        if (lame) {
            lame->SetDllPath(CGlobalSetting::sSettings->GetLameDll().GetFilePath());
            lame->Release();
        }
    }
}

CVideoCompressorFilter::CVideoCompressorFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name), mQuality(50) {
    MakePins("Video In", GUID_NULL, "Video Out", GUID_NULL);
}

// Serves the plain compressor only. CEncoderFilter overrides it without calling it, so a video
// encoder gets its settings through Configure and skips the clock step.
bool CVideoCompressorFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    IMediaFilter* timing = QueryFilterInterface<IMediaFilter>(mFilter, IID_IMediaFilter);
    if (timing) {
        // A null sync source takes the reference clock away, so the filter does not pace its work
        // to real time.
        timing->SetSyncSource(nullptr);
        timing->Release();
    }
    ApplySettings();
    return true;
}

void CVideoCompressorFilter::ApplySettings() {
    IPin* out = mOutPin->GetPin();
    IAMVideoCompression* compression =
        QueryFilterInterface<IAMVideoCompression>(out, IID_IAMVideoCompression);
    if (compression) {
        // The interface takes a fraction from 0.0 to 1.0, so the default quality of 50 becomes
        // 0.5. The divisor must stay floating point, as integer division would turn all values
        // below 100 into 0.
        compression->put_Quality(mQuality / 100.0);
        compression->Release();
    }
    ICodecDialogs* dialogs = Dialogs(mFilter);
    if (dialogs) {
        // An empty state means nothing was saved, and the codec then keeps its own defaults.
        if (mState.GetSize() > 0)
            dialogs->SetState(mState.GetBuffer(), int(mState.GetSize()));
        dialogs->Release();
    }
    IImageQuality* image = QueryFilterInterface<IImageQuality>(mFilter, IID_IImageQuality);
    if (image) {
        image->SetQuality(mQuality);
        image->Release();
    }
}

bool CVideoCompressorFilter::HasAbout() {
    ICodecDialogs* dialogs = Dialogs(mFilter);
    // The test is for S_OK exactly, because S_FALSE is also a success code and SUCCEEDED would
    // take it for a yes.
    bool has = dialogs && dialogs->ShowDialog(kQueryAbout, nullptr) == S_OK;
    ReleaseFilterInterface(dialogs);
    return has;
}

bool CVideoCompressorFilter::HasConfig() {
    ICodecDialogs* dialogs = Dialogs(mFilter);
    bool has = dialogs && dialogs->ShowDialog(kQueryConfig, nullptr) == S_OK;
    ReleaseFilterInterface(dialogs);
    return has;
}

bool CVideoCompressorFilter::ShowAbout(HWND owner) {
    ICodecDialogs* dialogs = Dialogs(mFilter);
    bool shown = dialogs && SUCCEEDED(dialogs->ShowDialog(kShowAbout, owner));
    ReleaseFilterInterface(dialogs);
    return shown;
}

bool CVideoCompressorFilter::ShowConfig(HWND owner) {
    ICodecDialogs* dialogs = Dialogs(mFilter);
    if (!dialogs)
        return false;
    dialogs->ShowDialog(kQueryConfig, nullptr);
    // Loading the saved state first makes the dialog open on the earlier choices.
    if (mState.GetSize() > 0)
        dialogs->SetState(mState.GetBuffer(), int(mState.GetSize()));
    bool shown = SUCCEEDED(dialogs->ShowDialog(kShowConfig, owner));
    if (shown) {
        int size = 0;
        // The first GetState passes no buffer and only learns the size; the second fills a buffer
        // of that size. If the dialog call fails, this part is skipped and the old state stays.
        if (SUCCEEDED(dialogs->GetState(nullptr, &size)) && size > 0) {
            mState.Allocate(DWORD(size), false);
            mState.SetSize(DWORD(size));
            // A buffer that was not filled properly is marked empty, so that ApplySettings does
            // not send it to the codec.
            if (FAILED(dialogs->GetState(mState.GetBuffer(), &size)))
                mState.SetSize(0);
        } else {
            mState.SetSize(0);
        }
    }
    dialogs->Release();
    return shown;
}

CVideoEncoderFilter::CVideoEncoderFilter(CDirectShowGraph* graph, const char* name)
    : CEncoderFilter(graph, name, CLSID_VideoCompressorCategory) {}
