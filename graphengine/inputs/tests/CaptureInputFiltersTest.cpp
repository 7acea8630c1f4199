/*
 * Runs the capture input chains (microphone with level indicator, DV camcorders, screen capture,
 * cameras) on fake devices served inside the process, and checks the pins they offer, their error
 * texts and what they leave in the graph. A fake device is a registered test class plus a
 * CDeviceRegistration naming it; a lookup goes through CDeviceEnumerator to a CDeviceList of
 * monikers, and binding one creates the fake filter. The registrations share one static list, so a
 * lookup sees those alive at that moment. The enumerator must be registered before a chain looks
 * for devices, and a chain must be done before its graph goes.
 */
#include "platform/gtest/WineGTest.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/CFilterInterfaces.h"
#include "graphengine/chains/CProcessingFilters.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/core/tests/GraphTestKit.h"
#include "graphengine/inputs/CCaptureDevices2.h"
#include "graphengine/inputs/CCaptureInputFilters2.h"
#include "graphengine/inputs/CDvCaptureInputFilters2.h"
#include "platform/dshowbase/ExternalDevice.h"
#include "windowsutils/CScreenCapture.h"

#include <mmreg.h>
#include <ocidl.h>
#include <oleauto.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const GUID kAudioInputCategory = {
    0x33D9A762, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
const GUID kVideoInputCategory = {
    0x860BB310, 0x5D01, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
const GUID kInfinitePinTee = {0xF8388A40, 0xD5BB, 0x11D0, {0xBE, 0x5A, 0x00, 0x80, 0xC7, 0x06, 0x56, 0x8E}};
const GUID kDvSplitter = {0x4EB31670, 0x9FC6, 0x11CF, {0xAF, 0x6E, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};
const GUID kMediaSubtypeDv = {0x64737664, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Test class ids of the fake devices.
const int kMicrophone = 0xD0, kCamera = 0xD1, kCamera2 = 0xD2, kCamcorder = 0xD3, kCamcorder2 = 0xD4,
          kPlainCamcorder = 0xD5, kTwinCamera = 0xD6;

// Widens character by character, which is right for ASCII; the device names in these tests are
// plain ASCII.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// StringFromGUID2 writes 38 characters with the braces plus a null, 39 in all, so 40 is enough.
// The text is ASCII, so narrowing each character loses nothing.
std::string GuidText(const GUID& id) {
    WCHAR text[40];
    StringFromGUID2(id, text, 40);
    std::string out;
    for (int i = 0; text[i]; ++i)
        out += static_cast<char>(text[i]);
    return out;
}

class CDeviceRegistration;

// The devices the program's own system device enumerator lists, in order.
std::vector<CDeviceRegistration*>& Devices() {
    // Holds bare pointers and owns nothing: a registration adds itself when built and takes itself
    // out when destroyed. The order of construction is therefore the order of listing.
    static std::vector<CDeviceRegistration*> devices;
    return devices;
}

// A device of a test class in a device category, listed by the program's own
// system device enumerator while it lives: the platform's enumerator keeps
// its devices where every program would see them. It is its own moniker and
// property bag; binding creates the test class.
class CDeviceRegistration : public IMoniker, public IPropertyBag {
public:
    // Only lists the device; the class behind clsid has to be registered separately before
    // anything binds to it. The moniker name is made of the category and the class id, so two
    // devices with the same friendly name still differ in it as long as their class ids differ.
    CDeviceRegistration(const GUID& category, const GUID& clsid, const std::string& friendlyName)
        : mCategory(category), mClsid(clsid), mFriendlyName(friendlyName),
          mMonikerName("@device:sw:" + GuidText(category) + "\\" + GuidText(clsid)) {
        Devices().push_back(this);
    }
    ~CDeviceRegistration() {
        std::vector<CDeviceRegistration*>& devices = Devices();
        // The i-- after the erase makes the loop look next at the element that moved into the gap.
        // At i = 0 the unsigned index wraps around and the loop's ++i brings it back to 0.
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i] == this)
                devices.erase(devices.begin() + i--);
    }
    const std::string& MonikerName() const { return mMonikerName; }
    const GUID& Category() const { return mCategory; }

    // Both bases bring an IUnknown, so IID_IUnknown has to give the IMoniker side each time, or
    // COM's identity rule would break. No reference is added because the counts below are fixed;
    // the registration must therefore outlive the pointers it hands out.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IMoniker || riid == IID_IPersist ||
            riid == IID_IPersistStream)
            *ppv = static_cast<IMoniker*>(this);
        else if (riid == IID_IPropertyBag)
            *ppv = static_cast<IPropertyBag*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        return S_OK;
    }
    // Owned by the test, not by its users.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // Goes through COM's class lookup at the moment of binding, so the result depends on what is
    // registered for the class then. A refused or unregistered class gives its failure code
    // straight to the caller.
    STDMETHODIMP BindToObject(IBindCtx*, IMoniker*, REFIID riid, void** ppv) override {
        return CoCreateInstance(mClsid, nullptr, CLSCTX_INPROC_SERVER, riid, ppv);
    }
    // The property bag is this same object, so no second one is made.
    STDMETHODIMP BindToStorage(IBindCtx*, IMoniker*, REFIID riid, void** ppv) override {
        return QueryInterface(riid, ppv);
    }
    // The caller frees the name with CoTaskMemFree, so it has to come from CoTaskMemAlloc. The
    // loop runs up to and including size(), which copies the terminating null as well.
    STDMETHODIMP GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override {
        *name = static_cast<LPOLESTR>(CoTaskMemAlloc((mMonikerName.size() + 1) * sizeof(WCHAR)));
        for (size_t i = 0; i <= mMonikerName.size(); ++i)
            (*name)[i] = static_cast<WCHAR>(mMonikerName.c_str()[i]);
        return S_OK;
    }
    // lstrcmpW is nonzero for different texts, so a property other than FriendlyName gets
    // E_INVALIDARG. The string passes to the caller, who frees it by clearing the VARIANT.
    STDMETHODIMP Read(LPCOLESTR property, VARIANT* value, IErrorLog*) override {
        if (lstrcmpW(property, L"FriendlyName"))
            return E_INVALIDARG;
        std::wstring name = Wide(mFriendlyName);
        V_VT(value) = VT_BSTR;
        V_BSTR(value) = SysAllocString(name.c_str());
        return S_OK;
    }
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }

    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(IStream*) override { return E_NOTIMPL; }
    STDMETHODIMP Save(IStream*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP ComposeWith(IMoniker*, BOOL, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP Enum(BOOL, IEnumMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP IsEqual(IMoniker* other) override { return other == this ? S_OK : S_FALSE; }
    STDMETHODIMP Hash(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return S_FALSE; }
    STDMETHODIMP GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
    STDMETHODIMP Inverse(IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP CommonPrefixWith(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP RelativePathTo(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker**) override {
        return E_NOTIMPL;
    }
    // S_FALSE with MKSYS_NONE is the answer for a moniker that is not one of the system's own
    // kinds.
    STDMETHODIMP IsSystemMoniker(DWORD* kind) override {
        *kind = MKSYS_NONE;
        return S_FALSE;
    }

private:
    GUID mCategory;
    GUID mClsid;
    std::string mFriendlyName;
    std::string mMonikerName;
};

// The devices of one category, in order.
class CDeviceList final : public IEnumMoniker {
public:
    // Takes a snapshot: a device registered later does not appear in this list, and the devices it
    // holds must stay alive as long as it is used.
    explicit CDeviceList(const GUID& category) {
        for (CDeviceRegistration* device : Devices())
            if (device->Category() == category)
                mDevices.push_back(device);
    }
    bool Empty() const { return mDevices.empty(); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != IID_IEnumMoniker)
            return *ppv = nullptr, E_NOINTERFACE;
        *ppv = static_cast<IEnumMoniker*>(this);
        AddRef();
        return S_OK;
    }
    // Unlike the devices, a list is owned by its users and deletes itself with the last reference.
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&mRef); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG ref = InterlockedDecrement(&mRef);
        if (ref == 0)
            delete this;
        return ref;
    }
    // S_OK means that as many monikers were delivered as asked for. With one device, the first
    // Next(1) gives S_OK and the second gives S_FALSE with 0 fetched, which ends the caller's
    // loop. The monikers need no AddRef because their count is fixed, and fetched may be null.
    STDMETHODIMP Next(ULONG count, IMoniker** monikers, ULONG* fetched) override {
        ULONG n = 0;
        while (n < count && mNext < mDevices.size())
            monikers[n++] = mDevices[mNext++];
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    // Moving past the end is allowed: with 2 devices, Skip(3) sets mNext to 3 and answers S_FALSE,
    // and Next then delivers nothing until Reset.
    STDMETHODIMP Skip(ULONG count) override {
        mNext += count;
        return mNext <= mDevices.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        mNext = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumMoniker**) override { return E_NOTIMPL; }

private:
    std::vector<CDeviceRegistration*> mDevices;
    size_t mNext = 0;
    // Starts at 1 for the creator: CreateClassEnumerator passes that reference on to its caller,
    // or drops it when the category is empty.
    volatile LONG mRef = 1;
};

// The program's own system device enumerator, served while it lives.
class CDeviceEnumerator : public IClassFactory, public ICreateDevEnum {
public:
    // REGCLS_MULTIPLEUSE lets this one registration serve any number of creations. The cookie is
    // needed to revoke it, so COM must still be initialised when the destructor runs.
    CDeviceEnumerator() {
        CoRegisterClassObject(CLSID_SystemDeviceEnum, static_cast<IClassFactory*>(this), CLSCTX_INPROC_SERVER,
                              REGCLS_MULTIPLEUSE, &mCookie);
    }
    ~CDeviceEnumerator() { CoRevokeClassObject(mCookie); }
    // Factory and product are one object, so a single QueryInterface serves both roles.
    // IID_IUnknown gives the IClassFactory side each time, to keep one identity.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
            *ppv = static_cast<IClassFactory*>(this);
        else if (riid == IID_ICreateDevEnum)
            *ppv = static_cast<ICreateDevEnum*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Creates nothing: the caller gets this same object, usually as ICreateDevEnum. Aggregation is
    // refused because there is no inner unknown to hand to an outer object.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        return outer ? CLASS_E_NOAGGREGATION : QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    // S_FALSE and no list for an empty category, as the platform answers.
    STDMETHODIMP CreateClassEnumerator(REFCLSID category, IEnumMoniker** list, DWORD) override {
        CDeviceList* devices = new CDeviceList(category);
        // S_FALSE passes a SUCCEEDED test, so a caller has to compare with S_OK, or look at the
        // pointer, before it uses the list.
        if (devices->Empty()) {
            devices->Release();
            *list = nullptr;
            return S_FALSE;
        }
        *list = devices;
        return S_OK;
    }

private:
    DWORD mCookie = 0;
};

// A class whose every creation fails, as a component that is not installed;
// it also hides a registered one of the same id.
class CRefusingClass : public IClassFactory {
public:
    // Revoked by the destructor, so the class is refused just for the lifetime of this object.
    explicit CRefusingClass(const GUID& clsid) {
        CoRegisterClassObject(clsid, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &mCookie);
    }
    ~CRefusingClass() { CoRevokeClassObject(mCookie); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // COM finds this factory without trouble and the failure comes from here, with the code for an
    // unregistered class, so the creator sees the same result as if the component were absent.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** ppv) override {
        *ppv = nullptr;
        return REGDB_E_CLASSNOTREG;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    DWORD mCookie = 0;
};

// A camcorder with a tape transport, which records the modes it is given.
class CFakeCamcorder : public CTestFilter, public IAMExtDevice, public IAMExtTransport {
public:
    // transport decides whether the two tape interfaces can be queried at all, and deviceType is
    // what GetCapability reports. The single output offers interleaved DV, picture and sound in
    // one stream.
    CFakeCamcorder(const GUID& clsid, bool transport, LONG deviceType)
        : CTestFilter(clsid), mTransport(transport), mDeviceType(deviceType) {
        CMediaType dv;
        dv.majortype = MEDIATYPE_Interleaved;
        dv.subtype = kMediaSubtypeDv;
        AddPin(L"DV A/V Out", PINDIR_OUTPUT)->Offer(dv);
    }
    // IUnknown comes in through several bases; the macro sends its calls to the filter's one
    // owner, and queries arrive in NonDelegatingQueryInterface below.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        // Without a transport the query falls through to the base filter, so the device looks like
        // a plain source even though the class implements both interfaces.
        if (mTransport && riid == IID_IAMExtDevice)
            return GetInterface(static_cast<IAMExtDevice*>(this), ppv);
        if (mTransport && riid == IID_IAMExtTransport)
            return GetInterface(static_cast<IAMExtTransport*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Capabilities other than the device type read as 0, still with S_OK.
    STDMETHODIMP GetCapability(LONG capability, LONG* value, double*) override {
        *value = capability == ED_DEVCAP_DEVICE_TYPE ? mDeviceType : 0;
        return S_OK;
    }
    STDMETHODIMP get_ExternalDeviceID(LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_ExternalDeviceVersion(LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_DevicePower(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_DevicePower(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Calibrate(LONG_PTR, LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_DevicePort(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_DevicePort(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MediaState(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_MediaState(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_LocalControl(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocalControl(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStatus(LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTransportBasicParameters(LONG, LONG*, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTransportBasicParameters(LONG, LONG, LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetTransportVideoParameters(LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTransportVideoParameters(LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP GetTransportAudioParameters(LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTransportAudioParameters(LONG, LONG) override { return E_NOTIMPL; }
    // Records the mode but leaves mMode alone. A test sets mMode itself, so a command starts from
    // exactly the state the test chose and is not affected by the command before it.
    STDMETHODIMP put_Mode(LONG mode) override {
        mModes.push_back(mode);
        return S_OK;
    }
    STDMETHODIMP get_Mode(LONG* mode) override {
        *mode = mMode;
        return S_OK;
    }

    bool mTransport;
    LONG mDeviceType;
    LONG mMode = ED_MODE_STOP;
    std::vector<LONG> mModes;
};

// The screen-capture source's settings interface, recording each call in order.
class CFakeScreenSource : public CTestFilter, public IScreenCaptureSource {
public:
    // The call list belongs to the test, so it can still be read after the filter is gone.
    explicit CFakeScreenSource(std::vector<std::string>* calls)
        : CTestFilter(CLSID_ScreenCaptureSource), mCalls(calls) {
        AddPin(L"Capture", PINDIR_OUTPUT)->Offer(TestVideoType(102, 320, 240));
    }
    // Needed for the same reason as in CFakeCamcorder: the settings interface brings a second
    // IUnknown.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IScreenCaptureSource)
            return GetInterface(static_cast<IScreenCaptureSource*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Writes a call as name=value with the value cut to a whole number, so that one vector of
    // texts holds both the arguments and the order of the calls.
    HRESULT Note(const std::string& call, double value) {
        mCalls->push_back(call + "=" + std::to_string(static_cast<long long>(value)));
        return S_OK;
    }
    STDMETHODIMP SetCaptureMode(int mode) override { return Note("mode", mode); }
    // A window handle differs from run to run, so the note says just whether one was given.
    STDMETHODIMP SetWindow(HWND window) override { return Note("window", window ? 1 : 0); }
    STDMETHODIMP SetX(SHORT x) override { return Note("x", x); }
    STDMETHODIMP SetY(SHORT y) override { return Note("y", y); }
    STDMETHODIMP SetWidth(SHORT width) override { return Note("width", width); }
    STDMETHODIMP SetHeight(SHORT height) override { return Note("height", height); }
    STDMETHODIMP SetCaptureCursor(BOOL capture) override { return Note("cursor", capture); }
    STDMETHODIMP GetCaptureMode(int*) override { return E_NOTIMPL; }
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP GetX(SHORT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetY(SHORT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetWidth(SHORT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetHeight(SHORT*) override { return E_NOTIMPL; }
    STDMETHODIMP SetBlockSize(SHORT size) override { return Note("block", size); }
    STDMETHODIMP GetBlockSize(SHORT*) override { return E_NOTIMPL; }
    // Note cuts off decimals, so the rate is multiplied by ten to keep one of them: 12.5 is noted
    // as rate=125.
    STDMETHODIMP SetFrameRate(double rate) override { return Note("rate", rate * 10); }
    STDMETHODIMP GetFrameRate(double*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCaptureCursor(BOOL*) override { return E_NOTIMPL; }

    std::vector<std::string>* mCalls;
};

// The untimed renderer's counting interface, which its wrapper needs.
class CFakeRenderer : public CTestFilter, public IRenderedInput {
public:
    CFakeRenderer() : CTestFilter(CLSID_SelvaneUntimedRenderer) { AddPin(L"Input", PINDIR_INPUT); }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IRenderedInput)
            return GetInterface(static_cast<IRenderedInput*>(this), ppv);
        return CTestFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP ResetCount() override { return S_OK; }
    // Reports 0 whatever was rendered; the tests here do not look at the count.
    STDMETHODIMP GetCount(int* count) override {
        *count = 0;
        return S_OK;
    }
};

// Builds a filter with one input at position 0 and one output at position 1. An input type without
// a major type means that nothing is offered on the input, which leaves it open to other types.
CTestFilter* InOut(const GUID& clsid, const WCHAR* in, const WCHAR* out, const CMediaType& inType,
                   const CMediaType& outType) {
    CTestFilter* filter = new CTestFilter(clsid);
    CTestPin* input = filter->AddPin(in, PINDIR_INPUT);
    if (inType.majortype != GUID_NULL)
        input->Offer(inType);
    filter->AddPin(out, PINDIR_OUTPUT)->Offer(outType);
    return filter;
}

// Values are written in this order in the tables below, for example {48000, 2, 16} for 48 kHz
// stereo with 16 bits.
struct SWave {
    ULONG rate;
    WORD channels;
    WORD bits;
};

// Compares three values and not the whole format block, so derived fields such as the byte rate do
// not matter. The format type and a null block are checked before the block is read.
bool SameWave(const AM_MEDIA_TYPE& type, const SWave& wave) {
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    return type.formattype == FORMAT_WaveFormatEx && format && format->nSamplesPerSec == wave.rate &&
           format->nChannels == wave.channels && format->wBitsPerSample == wave.bits;
}

class CaptureInputFiltersTest : public ::testing::Test {
protected:
    // COM must be up before the enumerator registers with it, and the enumerator must be there
    // before a test looks for a device.
    void SetUp() override {
        CoInitialize(nullptr);
        mEnumerator.reset(new CDeviceEnumerator());
        ASSERT_TRUE(mGraph.Create());
    }
    // Runs against the order of SetUp: the graph lets go of its filters while their classes are
    // still registered, then the enumerator is revoked, and COM goes last.
    void TearDown() override {
        mGraph.Release();
        mClasses.clear();
        mDevices.clear();
        mEnumerator.reset();
        CoUninitialize();
    }
    // Asks the graph itself and not the chain, so a filter that a chain forgot is still counted.
    int FiltersInGraph() {
        IEnumFilters* filters = nullptr;
        int count = 0;
        if (SUCCEEDED(mGraph.GetGraph()->EnumFilters(&filters))) {
            IBaseFilter* filter = nullptr;
            // A null fetched count is allowed when asking for one filter at a time. The filter
            // comes with a reference that has to be dropped.
            while (filters->Next(1, &filter, nullptr) == S_OK) {
                ++count;
                filter->Release();
            }
            filters->Release();
        }
        return count;
    }
    // Serves a device of the category under its friendly name; made keeps the latest one made.
    const CDeviceRegistration& Device(const GUID& category, int id, const std::string& name,
                                      std::function<CTestFilter*()> make, CTestFilter** made = nullptr) {
        // The lambda runs later, when the device is bound, so make and made are copied into it.
        // The pointer stored through made carries no reference: it is good while a chain or the
        // graph holds the filter, and the next creation overwrites it.
        mClasses.emplace_back(new CTestClassRegistration(TestClassId(id), [make, made] {
            CTestFilter* filter = make();
            if (made)
                *made = filter;
            return filter;
        }));
        mDevices.emplace_back(new CDeviceRegistration(category, TestClassId(id), name));
        // The vector holds pointers, so this reference stays valid when later devices make the
        // vector grow.
        return *mDevices.back();
    }
    // The order of offered matters: the first type is the one a link settles on when none of the
    // types asked for fits. The list is copied into the lambda because callers pass temporaries.
    void Microphone(const std::vector<SWave>& offered, CTestFilter** made = nullptr) {
        Device(
            kAudioInputCategory, kMicrophone, "Test Microphone",
            [offered] {
                CTestFilter* filter = new CTestFilter(TestClassId(kMicrophone));
                CTestPin* pin = filter->AddPin(L"Capture", PINDIR_OUTPUT);
                for (const SWave& wave : offered)
                    pin->Offer(TestAudioType(wave.rate, wave.channels, wave.bits));
                return filter;
            },
            made);
    }
    void Camera(int id, const std::string& name) {
        Device(kVideoInputCategory, id, name, [id] {
            CTestFilter* filter = new CTestFilter(TestClassId(id));
            filter->AddPin(L"Capture", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
            return filter;
        });
    }
    // Stores the pointer itself instead of using Device's made, because the tests need the derived
    // type to reach mMode and mModes.
    void Camcorder(int id, const std::string& name, bool transport, CFakeCamcorder** made = nullptr) {
        Device(kVideoInputCategory, id, name, [id, transport, made] {
            CFakeCamcorder* camcorder = new CFakeCamcorder(TestClassId(id), transport, ED_DEVTYPE_VCR);
            if (made)
                *made = camcorder;
            return camcorder;
        });
    }
    // Fakes of the indicator chain's double buffer, tee and level indicator;
    // refused names a class that cannot be created.
    // refusing names the part whose input takes only video, so its link fails.
    void IndicatorParts(const GUID& refused = GUID_NULL, const GUID& refusing = GUID_NULL,
                        CTestFilter** tee = nullptr) {
        // The parts form a row: microphone, double buffer, tee, indicator. The part before the
        // refusing one sends audio, so an input that takes only video breaks exactly that link and
        // leaves the ones before it intact.
        const bool teeTakesVideoOnly = refusing == kInfinitePinTee;
        // Has no major type, which InOut reads as an input without an offered type.
        CMediaType any;
        CMediaType audio = TestAudioType(44100, 2, 16);
        CMediaType video = TestVideoType(204, 160, 120);
        // The refused part gets a refusing factory and no fake, while the other parts are
        // registered as usual, so the failure belongs to one part.
        if (refused != GUID_NULL)
            mRefused.emplace_back(new CRefusingClass(refused));
        // Capturing by value is required here and below: the lambdas run when the chain creates
        // its parts, after the locals of this function are gone.
        if (refused != CLSID_SelvaneDoubleBuffer)
            mClasses.emplace_back(new CTestClassRegistration(CLSID_SelvaneDoubleBuffer, [=] {
                return InOut(CLSID_SelvaneDoubleBuffer, L"Input", L"Output",
                             refusing == CLSID_SelvaneDoubleBuffer ? video : any, audio);
            }));
        if (refused != kInfinitePinTee)
            mClasses.emplace_back(new CTestClassRegistration(kInfinitePinTee, [=] {
                CTestFilter* filter = new CTestFilter(kInfinitePinTee);
                CTestPin* input = filter->AddPin(L"Input", PINDIR_INPUT);
                if (teeTakesVideoOnly)
                    input->Offer(video);
                // The tests rely on these positions: the input is Pin(0), Output1 is Pin(1) and
                // Output2 is Pin(2).
                filter->AddPin(L"Output1", PINDIR_OUTPUT)->Offer(audio);
                filter->AddPin(L"Output2", PINDIR_OUTPUT)->Offer(audio);
                if (tee)
                    *tee = filter;
                return filter;
            }));
        if (refused != kAudioIndicatorId)
            mClasses.emplace_back(new CTestClassRegistration(kAudioIndicatorId, [=] {
                return InOut(kAudioIndicatorId, L"Audio In", L"Video Out",
                             refusing == kAudioIndicatorId ? video : audio, video);
            }));
    }

    CDirectShowGraph mGraph;
    std::vector<std::unique_ptr<CTestClassRegistration>> mClasses;
    std::unique_ptr<CDeviceEnumerator> mEnumerator;
    std::vector<std::unique_ptr<CDeviceRegistration>> mDevices;
    std::vector<std::unique_ptr<CRefusingClass>> mRefused;
};

} // namespace

// Checks which type the microphone's link ends up with. For 22050 Hz, the fourth multiple is 88200
// and is found. The fifth, 110250, is already above 96000 but is still asked for. The sixth,
// 132300, is not, so the link falls back to the first type offered, 48000.
TEST_F(CaptureInputFiltersTest, IndicatorChainAsksForTheRateOrAMultipleWithin96kHz) {
    // In the row with 24 bits the depth is free but the channels are not: mono is passed over and
    // 8-bit stereo is taken. In the last row 88200 is offered first, yet 44100 wins, because twice
    // 22050 is tried before four times.
    struct Case {
        const char* what;
        std::vector<SWave> offered;
        ULONG rate;
        WORD channels, bits;
        SWave connected; // the first offered when no type fits
    } cases[] = {
        {"the fourth multiple", {{48000, 2, 16}, {88200, 2, 16}}, 22050, 2, 16, {88200, 2, 16}},
        {"the fifth multiple is still asked",
         {{48000, 2, 16}, {110250, 2, 16}},
         22050,
         2,
         16,
         {110250, 2, 16}},
        {"the sixth is not", {{48000, 2, 16}, {132300, 2, 16}}, 22050, 2, 16, {48000, 2, 16}},
        {"channels and bits must match",
         {{44100, 1, 16}, {44100, 2, 8}, {44100, 2, 16}},
         44100,
         2,
         16,
         {44100, 2, 16}},
        {"24 bits takes any depth", {{44100, 1, 16}, {44100, 2, 8}}, 44100, 2, 24, {44100, 2, 8}},
        {"the lowest multiple wins", {{88200, 1, 16}, {44100, 1, 16}}, 22050, 1, 16, {44100, 1, 16}},
    };
    for (const Case& c : cases) {
        // The previous row's registrations have to go first, or two microphones would be listed
        // under one name and two classes would answer to one id.
        mClasses.clear();
        mDevices.clear();
        mRefused.clear();
        CTestFilter* microphone = nullptr;
        Microphone(c.offered, &microphone);
        IndicatorParts();
        CAudioCaptureWithIndicatorInputFilters2 input(&mGraph);
        input.SetAudioSource("Test Microphone");
        input.SetSampleRate(c.rate);
        input.SetChannelCount(c.channels);
        input.SetBitsPerSample(c.bits);
        ASSERT_TRUE(input.CreateAndConnect()) << c.what << ": " << (const char*)input.GetErrorText();
        EXPECT_TRUE(input.GetErrorText().IsEmpty());
        AM_MEDIA_TYPE type = {};
        // The microphone's only pin is asked, since that is the link on which the rate is
        // negotiated.
        ASSERT_EQ(S_OK, microphone->Pin(0)->ConnectionMediaType(&type)) << c.what;
        EXPECT_TRUE(SameWave(type, c.connected)) << c.what;
        // ConnectionMediaType fills in a copy with its own format block, which the caller has to
        // free.
        FreeMediaType(type);
        input.Release();
        // The next row builds in the same graph, so a leftover filter would also spoil its result.
        EXPECT_EQ(0, FiltersInGraph()) << c.what;
    }
}

TEST_F(CaptureInputFiltersTest, IndicatorChainOffersThePictureEverywhereAndTheTeesCaptureAudio) {
    Microphone({{44100, 2, 16}});
    CTestFilter* tee = nullptr;
    IndicatorParts(GUID_NULL, GUID_NULL, &tee);
    CAudioCaptureWithIndicatorInputFilters2 input(&mGraph);
    input.SetAudioSource("Test Microphone");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    // Microphone, double buffer, tee and indicator; the fakes for a row are created once each.
    EXPECT_EQ(4, FiltersInGraph());
    CFilterPin* picture = input.GetVideoPin(kOutputNil, 0);
    ASSERT_NE(nullptr, picture);
    for (EOutputType kind : {kOutputNil, kOutputRender, kOutputProcessing}) {
        EXPECT_EQ(1, input.GetVideoPinCount(kind)) << kind;
        EXPECT_EQ(picture, input.GetVideoPin(kind, 0)) << kind;
    }
    // The total adds up the three output kinds, so the one picture pin counts three times. It is
    // no measure of how many different pins exist.
    EXPECT_EQ(3, input.GetTotalVideoPinCount());
    EXPECT_EQ(1, input.GetAudioPinCount(kOutputProcessing));
    EXPECT_EQ(0, input.GetAudioPinCount(kOutputRender));
    CFilterPin* audio = input.GetAudioPin(kOutputProcessing, 0);
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ(static_cast<IPin*>(tee->Pin(2)), audio->GetPin());
    // The preview output drives the indicator; the capture output is free for the recording.
    IPin* peer = nullptr;
    // ConnectedTo hands out the peer with a reference on success, so it has to be released; when
    // not connected there is nothing to release.
    EXPECT_EQ(S_OK, tee->Pin(1)->ConnectedTo(&peer));
    if (peer)
        peer->Release();
    EXPECT_EQ(VFW_E_NOT_CONNECTED, tee->Pin(2)->ConnectedTo(&peer));

    // Breaks the links but must leave the filters alive, since the test goes on using tee
    // afterwards. Taking them out of the graph is the task of Release.
    input.Disconnect();
    EXPECT_EQ(VFW_E_NOT_CONNECTED, tee->Pin(0)->ConnectedTo(&peer));
    EXPECT_EQ(VFW_E_NOT_CONNECTED, tee->Pin(1)->ConnectedTo(&peer));
}

// The rows follow the building order: the device first, then the creation of each part, then each
// link. One thing is broken in each row, so a text is tied to one failure.
TEST_F(CaptureInputFiltersTest, IndicatorChainFailsWithTheTextOfTheFirstPartThatFails) {
    struct Case {
        GUID refused;
        GUID refusing;
        bool microphone;
        const char* text;
    } cases[] = {
        {GUID_NULL, GUID_NULL, false, "Unable to load the audio device."},
        {CLSID_SelvaneDoubleBuffer, GUID_NULL, true, "Unable to create double buffer."},
        {kInfinitePinTee, GUID_NULL, true, "Unable to create Tee."},
        {kAudioIndicatorId, GUID_NULL, true, "Unable to create audio indicator."},
        {GUID_NULL, CLSID_SelvaneDoubleBuffer, true, "Unable to connect double buffer."},
        {GUID_NULL, kInfinitePinTee, true, "Unable to connect Tee."},
        {GUID_NULL, kAudioIndicatorId, true, "Unable to connect audio indicator."},
    };
    for (const Case& c : cases) {
        mClasses.clear();
        mDevices.clear();
        mRefused.clear();
        // Without a microphone the other parts are all present, so the device text cannot come
        // from one of them.
        if (c.microphone)
            Microphone({{44100, 2, 16}});
        IndicatorParts(c.refused, c.refusing);
        CAudioCaptureWithIndicatorInputFilters2 input(&mGraph);
        input.SetAudioSource("Test Microphone");
        EXPECT_FALSE(input.CreateAndConnect()) << c.text;
        EXPECT_STREQ(c.text, (const char*)input.GetErrorText());
        // Release is called after a failure too, and the count is taken after it. The test for
        // missing camcorders is stricter and counts right after the failed call.
        input.Release();
        EXPECT_EQ(0, FiltersInGraph()) << c.text;
    }
}

TEST_F(CaptureInputFiltersTest, CamcorderOffersItsStreamAndDrivesItsTape) {
    CFakeCamcorder* camcorder = nullptr;
    Camcorder(kCamcorder, "Test Camcorder", true, &camcorder);
    CDvCaptureInputFilters2 input(&mGraph);
    input.SetVideoDevice("Test Camcorder");
    EXPECT_FALSE(input.HasCamcorderControl());
    input.CamcorderPlay(); // no camcorder yet: nothing happens
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    ASSERT_NE(nullptr, camcorder);
    EXPECT_EQ(1, input.GetStreamPinCount());
    ASSERT_NE(nullptr, input.GetStreamPin(0));
    EXPECT_EQ(static_cast<IPin*>(camcorder->Pin(0)), input.GetStreamPin(0)->GetPin());
    // DV carries picture and sound in one stream, so the chain offers a stream pin and no separate
    // video or audio pins.
    EXPECT_EQ(0, input.GetTotalVideoPinCount() + input.GetTotalAudioPinCount());
    EXPECT_TRUE(input.HasCamcorderControl());

    // state is the mode the tape is in when the command arrives, and mode is what the command must
    // then set. Fast forward and rewind depend on it: from stop they wind with ED_MODE_FF or
    // ED_MODE_REW, while from play or freeze they search with the fastest play modes.
    struct Case {
        void (CDvCaptureInputFilters2::*command)();
        LONG state;
        LONG mode;
    } cases[] = {
        {&CDvCaptureInputFilters2::CamcorderPlay, ED_MODE_STOP, ED_MODE_PLAY},
        {&CDvCaptureInputFilters2::CamcorderStop, ED_MODE_PLAY, ED_MODE_STOP},
        {&CDvCaptureInputFilters2::CamcorderPause, ED_MODE_PLAY, ED_MODE_FREEZE},
        {&CDvCaptureInputFilters2::CamcorderStepForward, ED_MODE_FREEZE, ED_MODE_STEP_FWD},
        {&CDvCaptureInputFilters2::CamcorderStepBackward, ED_MODE_FREEZE, ED_MODE_STEP_REV},
        {&CDvCaptureInputFilters2::CamcorderFastForward, ED_MODE_STOP, ED_MODE_FF},
        {&CDvCaptureInputFilters2::CamcorderFastForward, ED_MODE_PLAY, ED_MODE_PLAY_FASTEST_FWD},
        {&CDvCaptureInputFilters2::CamcorderRewind, ED_MODE_STOP, ED_MODE_REW},
        {&CDvCaptureInputFilters2::CamcorderRewind, ED_MODE_FREEZE, ED_MODE_PLAY_FASTEST_REV},
    };
    for (const Case& c : cases) {
        // Starting from an empty record lets the size check prove that a command sets exactly one
        // mode. That check is an ASSERT because the next line reads element 0.
        camcorder->mModes.clear();
        camcorder->mMode = c.state;
        (input.*c.command)();
        ASSERT_EQ(1u, camcorder->mModes.size()) << c.mode;
        EXPECT_EQ(c.mode, camcorder->mModes[0]);
    }
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CaptureInputFiltersTest, TransportStateAndTapeRecorderAreReadFromTheDevice) {
    CFakeCamcorder* camcorder = nullptr;
    Camcorder(kCamcorder, "Test Camcorder", true, &camcorder);
    CVideoCapture2 device(&mGraph, "DV Capture");
    device.SetDisplayName("Test Camcorder");
    ASSERT_TRUE(device.Create());
    CDvTransportInterface transport(&device);
    // The states are bits: play 1, stop 2, pause 4, forward 8, rewind 16. Fast play forward is 1 +
    // 8 = 9 and fast play backward 1 + 16 = 17. Stepping, and a mode the code does not know such
    // as 1234, give 0.
    const struct {
        LONG mode;
        int state;
    } states[] = {{ED_MODE_PLAY, 1},
                  {ED_MODE_STOP, 2},
                  {ED_MODE_FREEZE, 4},
                  {ED_MODE_FF, 8},
                  {ED_MODE_REW, 16},
                  {ED_MODE_PLAY_FASTEST_FWD, 9},
                  {ED_MODE_PLAY_FASTEST_REV, 17},
                  {ED_MODE_STEP_FWD, 0},
                  {1234, 0}};
    for (const auto& s : states) {
        camcorder->mMode = s.mode;
        EXPECT_EQ(s.state, transport.GetTransportState()) << s.mode;
    }
    // The type is changed after transport was built, so IsVcr has to ask the device when called
    // and may not rely on an earlier answer.
    camcorder->mDeviceType = ED_DEVTYPE_VCR + 1;
    EXPECT_FALSE(transport.IsVcr());
    // The transport was obtained from the device, so it is released first.
    transport.Release();
    device.Release();

    // A camcorder without a transport answers nothing.
    mClasses.clear();
    mDevices.clear();
    Camcorder(kPlainCamcorder, "Plain Camcorder", false);
    CDvCaptureInputFilters2 input(&mGraph);
    input.SetVideoDevice("Plain Camcorder");
    ASSERT_TRUE(input.CreateAndConnect());
    EXPECT_FALSE(input.HasCamcorderControl());
    // There is no transport to receive the command; the test asks just that the call returns.
    input.CamcorderFastForward();
}

TEST_F(CaptureInputFiltersTest, TwoCamcordersOfferOneStreamEach) {
    CFakeCamcorder* first = nullptr;
    CFakeCamcorder* second = nullptr;
    // Both fakes are kept in pointers of their own, so the test can tell which camcorder a stream
    // or a command reached.
    Camcorder(kCamcorder, "Left Camcorder", true, &first);
    Camcorder(kCamcorder2, "Right Camcorder", true, &second);
    CDv3dCaptureInputFilters2 input(&mGraph);
    input.SetVideoDevice("Left Camcorder");
    input.SetVideoDevice2("Right Camcorder");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    ASSERT_EQ(2, input.GetStreamPinCount());
    EXPECT_EQ(static_cast<IPin*>(first->Pin(0)), input.GetStreamPin(0)->GetPin());
    EXPECT_EQ(static_cast<IPin*>(second->Pin(0)), input.GetStreamPin(1)->GetPin());
    // Two streams have the indices 0 and 1; one past the end must give null.
    EXPECT_EQ(nullptr, input.GetStreamPin(2));
    EXPECT_TRUE(input.HasCamcorderControl2());
    // The tape commands go to the first camcorder only.
    input.CamcorderPlay();
    EXPECT_EQ(1u, first->mModes.size());
    EXPECT_TRUE(second->mModes.empty());
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CaptureInputFiltersTest, MissingCamcordersLeaveTheirTextsAndNothingInTheGraph) {
    // One camcorder exists, so in the second row the second device is present and the text must
    // still be that of the missing first one.
    Camcorder(kCamcorder, "Left Camcorder", true);
    struct Case {
        const char* first;
        const char* second; // null: the one-camcorder chain
        const char* text;
    } cases[] = {
        {"No Such Camcorder", nullptr, "Unable to load camcorder."},
        {"No Such Camcorder", "Left Camcorder", "Unable to load camcorder."},
        {"Left Camcorder", "No Such Camcorder", "Unable to load the second camcorder."},
    };
    for (const Case& c : cases) {
        // Both chains run through the base class from here on, so the second name is set on the
        // derived pointer before it is handed over.
        std::unique_ptr<CDvCaptureInputFilters2> input;
        if (c.second) {
            CDv3dCaptureInputFilters2* twin = new CDv3dCaptureInputFilters2(&mGraph);
            twin->SetVideoDevice2(c.second);
            input.reset(twin);
        } else {
            input.reset(new CDvCaptureInputFilters2(&mGraph));
        }
        input->SetVideoDevice(c.first);
        EXPECT_FALSE(input->CreateAndConnect()) << c.text;
        EXPECT_STREQ(c.text, (const char*)input->GetErrorText());
        EXPECT_EQ(0, input->GetStreamPinCount());
        // In the last row the first camcorder can be loaded, so a count of 0 means that the failed
        // call itself took it out again, without a Release.
        EXPECT_EQ(0, FiltersInGraph()) << c.text;
    }
}

TEST_F(CaptureInputFiltersTest, CamcorderSoundIsSplitAndItsPictureDiscarded) {
    CFakeCamcorder* camcorder = nullptr;
    Camcorder(kCamcorder, "Test Camcorder", true, &camcorder);
    CTestFilter* splitter = nullptr;
    // Captured by reference, so the test can reach the splitter the chain makes. The positions are
    // used below: 0 input, 1 video, 2 audio.
    mClasses.emplace_back(new CTestClassRegistration(kDvSplitter, [&splitter] {
        splitter = new CTestFilter(kDvSplitter);
        splitter->AddPin(L"Input", PINDIR_INPUT);
        splitter->AddPin(L"DVVidOut0", PINDIR_OUTPUT)->Offer(TestVideoType(204, 720, 576));
        splitter->AddPin(L"AudOut00", PINDIR_OUTPUT)->Offer(TestAudioType(48000, 2, 16));
        return splitter;
    }));
    // The splitter's video output has to end somewhere; this renderer is where the unwanted
    // picture goes.
    mClasses.emplace_back(
        new CTestClassRegistration(CLSID_SelvaneUntimedRenderer, [] { return new CFakeRenderer(); }));

    CDvAudioCaptureInputFilters2 input(&mGraph);
    input.SetVideoDevice("Test Camcorder");
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    // The splitter takes up the DV stream inside the chain, so no stream is offered outside, just
    // the sound.
    EXPECT_EQ(0, input.GetStreamPinCount());
    EXPECT_EQ(nullptr, input.GetStreamPin(0));
    EXPECT_EQ(1, input.GetAudioPinCount(kOutputProcessing));
    EXPECT_EQ(1, input.GetTotalAudioPinCount());
    ASSERT_NE(nullptr, input.GetAudioPin(kOutputProcessing, 0));
    EXPECT_EQ(static_cast<IPin*>(splitter->Pin(2)), input.GetAudioPin(kOutputProcessing, 0)->GetPin());
    IPin* peer = nullptr;
    // Follows the links from the splitter's side: its input must lead back to the camcorder, and
    // its video output must be connected although nobody asked for the picture.
    ASSERT_EQ(S_OK, splitter->Pin(0)->ConnectedTo(&peer));
    EXPECT_EQ(static_cast<IPin*>(camcorder->Pin(0)), peer);
    peer->Release();
    ASSERT_EQ(S_OK, splitter->Pin(1)->ConnectedTo(&peer)); // into the video block
    peer->Release();
    EXPECT_TRUE(input.HasCamcorderControl());
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());

    // Without a DV splitter (none is installed here) there is no sound to offer.
    mClasses.pop_back();
    // The last two registrations are the renderer and the splitter. The camcorder's stays, so the
    // failure that follows is about the splitter and not the device.
    mClasses.pop_back();
    // Makes the result the same on a system that has a splitter of this id.
    CRefusingClass noSplitter(kDvSplitter);
    CDvAudioCaptureInputFilters2 bare(&mGraph);
    bare.SetVideoDevice("Test Camcorder");
    EXPECT_FALSE(bare.CreateAndConnect());
    EXPECT_STREQ("Unable to load DV splitter.", (const char*)bare.GetErrorText());
    EXPECT_EQ(0, bare.GetAudioPinCount(kOutputProcessing));
    EXPECT_EQ(nullptr, bare.GetAudioPin(kOutputProcessing, 0));
    EXPECT_EQ(0, FiltersInGraph());
}

TEST_F(CaptureInputFiltersTest, ScreenSourceTakesItsSettingsInOrderAndAudioOnlyWhenWanted) {
    std::vector<std::string> calls;
    // The fake writes into calls, a local of the test, so the test can compare the record after
    // the chain is built.
    mClasses.emplace_back(new CTestClassRegistration(CLSID_ScreenCaptureSource,
                                                     [&calls] { return new CFakeScreenSource(&calls); }));
    CScreenCaptureInputFilters2 input(&mGraph);
    input.SetCapture(kCaptureRegion);
    input.SetX(16);
    input.SetY(8);
    input.SetWidth(640);
    input.SetHeight(480);
    input.SetWindow(GetDesktopWindow());
    input.SetCaptureCursor(false);
    input.SetBlockSize(8);
    input.SetFrameRate(12.5);
    ASSERT_TRUE(input.CreateAndConnect()) << (const char*)input.GetErrorText();
    // The whole list is compared, so a missing, extra or swapped call fails. kCaptureRegion
    // arrives as mode 100, the rate of 12.5 as 125 because Note gets it times ten, and window=1
    // says just that a handle was given.
    const std::vector<std::string> expected = {"mode=100", "x=16",     "y=8",     "width=640", "height=480",
                                               "window=1", "cursor=0", "block=8", "rate=125"};
    EXPECT_EQ(expected, calls);
    EXPECT_EQ(1, input.GetVideoPinCount(kOutputProcessing));
    EXPECT_EQ(1, input.GetTotalVideoPinCount());
    EXPECT_NE(nullptr, input.GetVideoPin(kOutputProcessing, 0));
    // Audio has not been asked for yet, so no audio pin may be counted.
    EXPECT_EQ(0, input.GetTotalAudioPinCount());
    input.Release();
    EXPECT_EQ(0, FiltersInGraph());

    // Audio wanted but no such device: the device's own text stays.
    input.SetWantsAudio(true);
    input.SetAudioSource("No Such Microphone");
    EXPECT_FALSE(input.CreateAndConnect());
    EXPECT_STREQ("Unable to load the audio device.", (const char*)input.GetErrorText());
    // The screen source itself is available here, so an empty graph shows that it is taken out
    // again when the sound fails.
    EXPECT_EQ(0, FiltersInGraph());

    Microphone({{44100, 2, 16}});
    input.SetAudioSource("Test Microphone");
    ASSERT_TRUE(input.CreateAndConnect());
    // The same input object has just failed, so this also checks that a new attempt clears the old
    // text.
    EXPECT_TRUE(input.GetErrorText().IsEmpty());
    EXPECT_EQ(1, input.GetTotalAudioPinCount());
    EXPECT_NE(nullptr, input.GetAudioPin(kOutputProcessing, 0));
}

TEST_F(CaptureInputFiltersTest, ScreenSourceThatIsMissingOrWithoutItsSettingsFails) {
    for (bool present : {false, true}) {
        mClasses.clear();
        CRefusingClass missing(CLSID_ScreenCaptureSource);
        if (present) // a filter of that id without the settings interface
            mClasses.emplace_back(new CTestClassRegistration(CLSID_ScreenCaptureSource, [] {
                CTestFilter* filter = new CTestFilter(CLSID_ScreenCaptureSource);
                filter->AddPin(L"Capture", PINDIR_OUTPUT)->Offer(TestVideoType(102, 320, 240));
                return filter;
            }));
        CScreenCaptureInputFilters2 input(&mGraph);
        EXPECT_FALSE(input.CreateAndConnect()) << present;
        EXPECT_STREQ("Unable to load screen capture.", (const char*)input.GetErrorText());
        EXPECT_EQ(0, input.GetTotalVideoPinCount());
        // Counted while input is alive and not released: the failed call has to clean up after
        // itself.
        EXPECT_EQ(0, FiltersInGraph()) << present;
    }
}

TEST_F(CaptureInputFiltersTest, VideoDevicesOneOrTwoWithAudioOnlyWhenWanted) {
    Camera(kCamera, "Left Camera");
    Camera(kCamera2, "Right Camera");
    CVideoCaptureInputFilters2 single(&mGraph);
    single.SetVideoDevice("Left Camera");
    single.SetWantsAudio(false);
    ASSERT_TRUE(single.CreateAndConnect());
    EXPECT_TRUE(single.GetErrorText().IsEmpty());
    EXPECT_EQ(1, single.GetTotalVideoPinCount());
    EXPECT_EQ(0, single.GetTotalAudioPinCount());
    // Asking for a pin that does not exist must give null, not fail.
    EXPECT_EQ(nullptr, single.GetAudioPin(kOutputProcessing, 0));
    single.Release();

    // filters is the number in the graph right after CreateAndConnect. Leaving the second device
    // unset is no error and gives one filter, whereas a name that is not found fails the whole
    // chain and leaves none, even though the left camera is there.
    struct Case {
        const char* second;
        bool ok;
        int filters;
        bool secondPin;
    } cases[] = {
        {nullptr, true, 1, false},
        {"", true, 1, false},
        {"Right Camera", true, 2, true},
        {"No Such Camera", false, 0, false},
    };
    for (const Case& c : cases) {
        CVideoCapture3dInputFilters2 twin(&mGraph);
        twin.SetVideoDevice("Left Camera");
        // A null row leaves the setter uncalled, which tests the state the object starts in.
        if (c.second)
            twin.SetVideoDevice2(c.second);
        twin.SetWantsAudio(false);
        twin.SetWidth(320);
        twin.SetHeight(240);
        EXPECT_EQ(c.ok, twin.CreateAndConnect()) << (c.second ? c.second : "(none)");
        EXPECT_EQ(c.filters, FiltersInGraph());
        if (!c.ok) {
            EXPECT_STREQ("Unable to load the second video device.", (const char*)twin.GetErrorText());
            // Nothing is left to release in a failed row, since its filter count was already
            // checked to be 0.
            continue;
        }
        // The count is 2 even when there is no second device, and pin 1 is then null. A caller has
        // to test the pin and cannot go by the count.
        EXPECT_EQ(2, twin.GetVideoPinCount(kOutputProcessing));
        EXPECT_NE(nullptr, twin.GetVideoPin(kOutputProcessing, 0));
        EXPECT_EQ(c.secondPin, twin.GetVideoPin(kOutputProcessing, 1) != nullptr);
        twin.Release();
        EXPECT_EQ(0, FiltersInGraph());
    }

    // The first device missing keeps its own text before the second's.
    CVideoCapture3dInputFilters2 twin(&mGraph);
    twin.SetVideoDevice("No Such Camera");
    twin.SetVideoDevice2("Right Camera");
    // The right camera exists, so the text can come only from the first device.
    EXPECT_FALSE(twin.CreateAndConnect());
    EXPECT_STREQ("Unable to load video device.", (const char*)twin.GetErrorText());
}

// Two devices share a friendly name and differ in class id, and so in moniker name. The moniker
// name decides when it is known: it finds the first camera even under a changed friendly name.
TEST_F(CaptureInputFiltersTest, KnownMonikerNamePicksTheDeviceAmongEqualFriendlyNames) {
    const CDeviceRegistration& first = Device(kVideoInputCategory, kCamera, "Twin Camera", [] {
        CTestFilter* filter = new CTestFilter(TestClassId(kCamera));
        filter->AddPin(L"Capture", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
        return filter;
    });
    // The reference to the first registration is still good after this call, because the fixture
    // stores the registrations behind pointers.
    const CDeviceRegistration& second = Device(kVideoInputCategory, kTwinCamera, "Twin Camera", [] {
        CTestFilter* filter = new CTestFilter(TestClassId(kTwinCamera));
        filter->AddPin(L"Capture", PINDIR_OUTPUT)->Offer(TestVideoType(204, 320, 240));
        return filter;
    });
    ASSERT_FALSE(second.MonikerName().empty());
    // As the loop reads id, a positive value is the class that must be created, 0 asks just that
    // some device is created, and a negative value asks for failure. The last row has a friendly
    // name that exists but a moniker name that matches no device, and it must not fall back to the
    // friendly name.
    struct Case {
        const char* friendly;
        std::string moniker;
        int id; // 0: none found
    } cases[] = {
        {"Twin Camera", "", 0}, // by friendly name: whichever the enumerator lists first
        {"Twin Camera", second.MonikerName(), kTwinCamera},
        {"Renamed Camera", first.MonikerName(), kCamera},
        {"Twin Camera", "@device:sw:{00000000-0000-0000-0000-000000000000}\\none", -1},
    };
    for (const Case& c : cases) {
        CVideoCapture2 device(&mGraph, "Video Capture");
        device.SetDisplayName(c.friendly);
        device.SetDeviceName(c.moniker.c_str());
        bool created = device.Create();
        EXPECT_EQ(c.id >= 0, created) << c.moniker;
        // With 0 either twin is accepted, so the class is compared for positive values alone.
        if (created && c.id > 0) {
            CLSID clsid = GUID_NULL;
            // The two fakes offer the same pin and picture, so the class id is the one thing that
            // tells which was created.
            device.GetFilter()->GetClassID(&clsid);
            EXPECT_EQ(TestClassId(c.id), clsid) << c.moniker;
        }
        device.Release();
    }
}
