/*
 * Wraps one DirectShow filter, from a description of what to create to the live object in a graph.
 * Create picks one of four ways to make the filter, adds it to the graph's builder if there is one
 * and then calls CompleteCreate. Position, duration, pass time and property pages are asked of the
 * live filter, with the seeking and pass-time interfaces fetched on first use and kept. Release
 * undoes all of this and can be followed by another Create; changing the graph or the name,
 * assigning and destroying go through it as well.
 */
#include "graphengine/core/CDirectShowFilter.h"

#include "contracts/FilterInterfaces.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/dialogs/CErrorDialog.h"

#include <afxwin.h>

#include <dmodshow.h>
#include <ocidl.h>
#include <olectl.h>
#include <uuids.h>

#include <cstring>

// Shared by all filters. While it is false, a failed Create reports only through its return value
// and shows no dialog.
bool CDirectShowFilter::sPromptError = false;

namespace {

// The platform's DMO wrapper filter and its initialisation interface.
const GUID kDmoWrapperFilter = {0x94297043, 0xBD82, 0x4DFD, {0xB0, 0xDE, 0x81, 0x77, 0x73, 0x9C, 0x6D, 0x20}};
const GUID kDmoWrapperInterface = {
    0x52D6F586, 0x9F0F, 0x4824, {0x8F, 0xC8, 0xE3, 0x2C, 0xA0, 0x49, 0x30, 0xC2}};

// DirectShow counts time in units of 100 ns, so 1.5 seconds are 15000000 units.
const double kUnitsPerSecond = 10000000.0;
const double kSecondsPerUnit = 1e-7;

// Clearing the pointer makes a second release harmless and lets the getters see that they must
// query again.
template <typename T> void ReleaseInterface(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Gives the caller one reference, or null on failure. COM must already be initialised on the
// calling thread.
IBaseFilter* CreateById(REFCLSID id, DWORD context) {
    IBaseFilter* filter = nullptr;
    if (FAILED(CoCreateInstance(id, nullptr, context, IID_IBaseFilter, reinterpret_cast<void**>(&filter))))
        return nullptr;
    return filter;
}

CString DisplayName(IMoniker* moniker) {
    CString text;
    LPOLESTR name = nullptr;
    if (FAILED(moniker->GetDisplayName(nullptr, nullptr, &name)) || !name)
        return text;
    // A length of -1 makes the conversion include the terminating zero, so size already has room
    // for it and ReleaseBuffer can find the end of the text.
    int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
        char* buffer = text.GetBuffer(size);
        WideCharToMultiByte(CP_ACP, 0, name, -1, buffer, size, nullptr, nullptr);
        text.ReleaseBuffer();
    }
    // The moniker allocated the name with the COM allocator, so it must be freed with the matching
    // call.
    CoTaskMemFree(name);
    return text;
}

} // namespace

// Accepts a name that follows a backslash or a digit: "MPEG Layer-3" matches in "...\85MPEG
// Layer-3" because a 5 stands before it, but "Layer-3" does not, as a space does. What follows the
// name is not compared, so "cvid" also matches "...\cvid2".
bool MatchesCompressorName(const char* displayName, const char* name) {
    if (!displayName || !name || !*name)
        return false;
    const char* found = strstr(displayName, name);
    // A hit at the very start has no character before it, and found[-1] would read outside the
    // string.
    if (!found || found == displayName)
        return false;
    char before = found[-1];
    return before == '\\' || (before >= '0' && before <= '9');
}

// Creates nothing yet; the ids must be set before Create. The graph is not owned, but Release
// reaches through the pointer while a filter exists, so the graph must still be valid then.
CDirectShowFilter::CDirectShowFilter(CDirectShowGraph* graph, const char* name)
    : mGraph(graph), mFilter(nullptr), mSeeking(nullptr), mPassTime(nullptr), mName(name ? name : ""),
      mId(GUID_NULL), mFallbackId(GUID_NULL), mDmoCategory(GUID_NULL), mIsDmo(false), mIsVcm(false),
      mIsAcm(false), mOwnComponent(false), mStandardComponent(false) {}

// Copies the description only. Sharing the interface pointers without adding references would
// release them twice, so the copy starts without a filter and needs its own Create.
CDirectShowFilter::CDirectShowFilter(const CDirectShowFilter& other)
    : mGraph(other.mGraph), mFilter(nullptr), mSeeking(nullptr), mPassTime(nullptr), mName(other.mName),
      mCodecName(other.mCodecName), mCodecName2(other.mCodecName2), mId(other.mId),
      mFallbackId(other.mFallbackId), mDmoCategory(other.mDmoCategory), mIsDmo(other.mIsDmo),
      mIsVcm(other.mIsVcm), mIsAcm(other.mIsAcm), mOwnComponent(other.mOwnComponent),
      mStandardComponent(other.mStandardComponent) {}

CDirectShowFilter& CDirectShowFilter::operator=(const CDirectShowFilter& other) {
    // Without this check, assigning an object to itself would release its live filter.
    if (this == &other)
        return *this;
    // Must come before mGraph changes, because the filter has to be removed from the graph it was
    // added to.
    Release();
    mGraph = other.mGraph;
    mName = other.mName;
    mCodecName = other.mCodecName;
    mCodecName2 = other.mCodecName2;
    mId = other.mId;
    mFallbackId = other.mFallbackId;
    mDmoCategory = other.mDmoCategory;
    mIsDmo = other.mIsDmo;
    mIsVcm = other.mIsVcm;
    mIsAcm = other.mIsAcm;
    mOwnComponent = other.mOwnComponent;
    mStandardComponent = other.mStandardComponent;
    return *this;
}

CDirectShowFilter::~CDirectShowFilter() { Release(); }

// The filter is removed from the old graph first; Create must be called again to have one in the
// new graph.
void CDirectShowFilter::SetGraph(CDirectShowGraph* graph) {
    Release();
    mGraph = graph;
}

// The graph receives the name in AddFilter, so the filter is released and the new name takes
// effect with the next Create.
void CDirectShowFilter::SetName(const char* name) {
    Release();
    mName = name ? name : "";
}

// Unlike SetGraph and SetName this keeps a live filter: the new id counts only after Release and
// another Create. If several flags are set, Create takes the DMO first, then VCM, then ACM.
void CDirectShowFilter::SetId(GUID id, bool dmo, bool vcm, bool acm) {
    mId = id;
    mIsDmo = dmo;
    mIsVcm = vcm;
    mIsAcm = acm;
}

bool CDirectShowFilter::Create() {
    // A second call keeps the existing filter and does not add it to the graph again.
    if (mFilter)
        return true;
    bool created = mIsDmo ? CreateDmo() : mIsVcm ? CreateVcm() : mIsAcm ? CreateAcm() : CreateFilter();
    if (!created) {
        // Needed because CreateDmo can fail with the wrapper filter already stored in mFilter;
        // left there, the next Create would take it for a finished filter.
        Release();
        if (sPromptError)
            PromptCreateError();
        return false;
    }
    // Without a graph or builder the filter is still created and simply belongs to no graph.
    IGraphBuilder* builder = mGraph ? mGraph->GetGraph() : nullptr;
    if (builder) {
        int size = MultiByteToWideChar(CP_ACP, 0, mName, -1, nullptr, 0);
        // At least one character, so that the terminator can be written even if the conversion
        // gives a size of 0.
        WCHAR* name = new WCHAR[size > 0 ? size : 1];
        name[0] = 0;
        MultiByteToWideChar(CP_ACP, 0, mName, -1, name, size);
        builder->AddFilter(mFilter, name);
        delete[] name;
    }
    CompleteCreate();
    return true;
}

// May be called at any time, also without a filter. The extra interfaces go first, then the graph
// lets go of the filter, and the object's own reference is dropped last so that mFilter is still
// valid for RemoveFilter.
void CDirectShowFilter::Release() {
    ReleaseInterface(mSeeking);
    ReleaseInterface(mPassTime);
    if (!mFilter)
        return;
    IGraphBuilder* builder = mGraph ? mGraph->GetGraph() : nullptr;
    if (builder)
        builder->RemoveFilter(mFilter);
    ReleaseInterface(mFilter);
}

// Does nothing here. Create calls it as its last step, when mFilter is set and has been passed to
// the graph.
void CDirectShowFilter::CompleteCreate() {}

bool CDirectShowFilter::CreateFilter() {
    mFilter = CreateById(mId, CLSCTX_INPROC_SERVER);
    // The fallback id is tried only if one was set and the main id could not be created.
    if (!mFilter && mFallbackId != GUID_NULL)
        mFilter = CreateById(mFallbackId, CLSCTX_INPROC_SERVER);
    return mFilter != nullptr;
}

// The class created is always the wrapper; Init then loads the actual DMO, given by mId and its
// category, into it.
bool CDirectShowFilter::CreateDmo() {
    mFilter = CreateById(kDmoWrapperFilter, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER);
    if (!mFilter)
        return false;
    IDMOWrapperFilter* wrapper = nullptr;
    if (FAILED(mFilter->QueryInterface(kDmoWrapperInterface, reinterpret_cast<void**>(&wrapper)))) {
        ReleaseInterface(mFilter);
        return false;
    }
    HRESULT hr = wrapper->Init(mId, mDmoCategory);
    wrapper->Release();
    // If Init failed, mFilter still holds the empty wrapper, and Create releases it.
    return SUCCEEDED(hr);
}

bool CDirectShowFilter::CreateVcm() { return CreateCompressor(CLSID_VideoCompressorCategory); }

bool CDirectShowFilter::CreateAcm() { return CreateCompressor(CLSID_AudioCompressorCategory); }

// Walks through the compressors of the category and takes the first one whose display name matches
// mCodecName or mCodecName2. Expects mFilter to be null on entry, as Create ensures.
bool CDirectShowFilter::CreateCompressor(REFCLSID category) {
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))))
        return false;
    IEnumMoniker* monikers = nullptr;
    // S_FALSE: the category is empty.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK || !monikers) {
        devices->Release();
        return false;
    }
    IMoniker* moniker = nullptr;
    // A matching entry that cannot be bound does not end the search, so a later match still gets
    // its chance.
    while (!mFilter && monikers->Next(1, &moniker, nullptr) == S_OK) {
        CString name = DisplayName(moniker);
        // An empty mCodecName matches nothing, since MatchesCompressorName refuses empty names.
        if (MatchesCompressorName(name, mCodecName) ||
            (!mCodecName2.IsEmpty() && MatchesCompressorName(name, mCodecName2))) {
            IBaseFilter* filter = nullptr;
            if (SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                                reinterpret_cast<void**>(&filter))))
                mFilter = filter;
        }
        moniker->Release();
    }
    monikers->Release();
    devices->Release();
    return mFilter != nullptr;
}

// An own component takes precedence when both flags are set. With neither, the result is empty:
// the opening sentence is thrown away too.
CString CDirectShowFilter::GetCreateErrorText(const char* name, bool ownComponent, bool standardComponent) {
    CString text = CString("Failed to create ") + (name ? name : "") + " component.\n";
    if (ownComponent)
        text += "This is usually caused by installation problems. Please reinstall the software.";
    else if (standardComponent)
        text += "This is a standard Microsoft component. This is usually caused by outdated DirectX "
                "installation.Would you like to install the latest DirectX?";
    else
        text.Empty();
    return text;
}

// Shows nothing for a filter that is neither an own nor a standard component.
void CDirectShowFilter::PromptCreateError() {
    CString text = GetCreateErrorText(mName, mOwnComponent, mStandardComponent);
    if (mOwnComponent) {
        CErrorDialog::Prompt(text, nullptr);
    } else if (mStandardComponent) {
        if (CErrorDialog::Prompt(text, "Install DX")) {
            // The address is opened only if the user agrees and it passes IsWebAddress, since the
            // shell would otherwise act on whatever the string holds.
            CString address = UWebAddresses::GetDxDownloadAddress();
            if (UWebAddresses::IsWebAddress(address))
                UShellUtils::Open(address);
        }
    }
}

// The returned pointer is borrowed: the object keeps the reference, so callers must not release it
// or use it after Release. Null without a filter or if the filter has no seeking; the query is
// then repeated on the next call.
IMediaSeeking* CDirectShowFilter::GetSeeking() {
    if (!mSeeking && mFilter)
        mFilter->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&mSeeking));
    return mSeeking;
}

bool CDirectShowFilter::SetPosition(double seconds) {
    IMediaSeeking* seeking = GetSeeking();
    if (!seeking)
        return false;
    // 2.5 seconds become 25000000 units. Because the seek goes to a key frame, the position
    // reached may differ from the one asked for; the stop position is left alone.
    LONGLONG current = static_cast<LONGLONG>(seconds * kUnitsPerSecond);
    return SUCCEEDED(seeking->SetPositions(&current,
                                           AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame,
                                           nullptr, AM_SEEKING_NoPositioning));
}

// On failure seconds keeps the caller's value, as in GetDuration and GetPassTime.
bool CDirectShowFilter::GetPosition(double& seconds) {
    IMediaSeeking* seeking = GetSeeking();
    LONGLONG current = 0;
    if (!seeking || FAILED(seeking->GetCurrentPosition(&current)))
        return false;
    seconds = current * kSecondsPerUnit;
    return true;
}

bool CDirectShowFilter::GetDuration(double& seconds) {
    IMediaSeeking* seeking = GetSeeking();
    LONGLONG duration = 0;
    if (!seeking || FAILED(seeking->GetDuration(&duration)))
        return false;
    seconds = duration * kSecondsPerUnit;
    return true;
}

bool CDirectShowFilter::GetPassTime(double& seconds) {
    // Fetched once and kept until Release, like the seeking interface.
    if (!mPassTime && mFilter)
        mFilter->QueryInterface(IID_IPassTime, reinterpret_cast<void**>(&mPassTime));
    double value = 0;
    if (!mPassTime || FAILED(mPassTime->GetPassTime(&value)))
        return false;
    seconds = value;
    return true;
}

CString CDirectShowFilter::GetStatus() { return CString(); }

// Needs a created filter. Supporting the interface is not enough: the filter must list at least
// one page.
bool CDirectShowFilter::HasSettings() {
    ISpecifyPropertyPages* pages = nullptr;
    if (!mFilter ||
        FAILED(mFilter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages))))
        return false;
    // Starts out empty so that freeing pElems is harmless when GetPages fails.
    CAUUID list = {0, nullptr};
    bool has = SUCCEEDED(pages->GetPages(&list)) && list.cElems > 0;
    CoTaskMemFree(list.pElems);
    pages->Release();
    return has;
}

void CDirectShowFilter::ShowSettings() {
    ISpecifyPropertyPages* pages = nullptr;
    if (!mFilter ||
        FAILED(mFilter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages))))
        return;
    CAUUID list = {0, nullptr};
    if (SUCCEEDED(pages->GetPages(&list)) && list.cElems > 0) {
        // There may be no main window, in which case the dialog opens without an owner.
        CWnd* main = AfxGetMainWnd();
        // OleCreatePropertyFrame takes an array of objects; the address of this one variable
        // serves as an array of length 1. The call returns when the dialog is closed, and only
        // then are the page list and the interface freed.
        IUnknown* object = mFilter;
        OleCreatePropertyFrame(main ? main->GetSafeHwnd() : nullptr, 30, 30, nullptr, 1, &object, list.cElems,
                               list.pElems, 0, 0, nullptr);
    }
    CoTaskMemFree(list.pElems);
    pages->Release();
}
