/*
 * Drives optional COM interfaces that some filters offer, such as GIF looping, DV format, decoder
 * options and a camcorder's tape transport. Holders built on CFilterInterface call GetInterface,
 * which queries the owner's filter on first use and keeps the pointer until Release.
 * CDvTransportInterface works the same way with two interfaces, and its commands go through Query
 * first. Nothing has to be prepared beforehand, but Release is needed before a holder can follow
 * its owner to a new filter.
 */
#include "graphengine/chains/CFilterInterfaces.h"

#include "contracts/FilterIdentifiers.h"
#include "graphengine/registries/CLocalSetting.h"
#include "platform/dshowbase/ExternalDevice.h"

// A const at namespace scope is private to its source file unless declared extern, so the
// declaration in the header is what lets other sources link to this id.
const GUID kDvEncoderInterfaceId = {
    0xD18E17A0, 0xAACB, 0x11D0, {0xAF, 0xB0, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};

namespace {

const GUID kGifMuxInterfaceId = {
    0xC3BD0786, 0x7CFE, 0x479D, {0xAF, 0x30, 0x34, 0x51, 0x8F, 0x52, 0x0B, 0x19}};
// The platform's MPEG audio decoder interface.
const GUID kMpegAudioDecoderId = {
    0xB45DD570, 0x3C77, 0x11D1, {0xAB, 0xE1, 0x00, 0xA0, 0xC9, 0x05, 0xF3, 0x75}};

struct IGifMux : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetLoop(bool loop) = 0;
};

// Only put_DualMode is called, but it is the twelfth method after those of IUnknown, and the
// eleven before it hold its place in the vtable. Removing or reordering any would make the call
// land on another method.
struct IMpegAudioDecoderModes : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_FrequencyDivider(ULONG* divider) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_FrequencyDivider(ULONG divider) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DecoderAccuracy(ULONG* accuracy) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DecoderAccuracy(ULONG accuracy) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Stereo(ULONG* stereo) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Stereo(ULONG stereo) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DecoderWordSize(ULONG* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DecoderWordSize(ULONG size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IntegerDecode(ULONG* integer) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IntegerDecode(ULONG integer) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DualMode(ULONG* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DualMode(ULONG mode) = 0;
};

struct IQuickTimeOption : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetOption(int option) = 0;
};

} // namespace

CFilterInterface::CFilterInterface(CDirectShowFilter* owner, REFIID iid)
    : mOwner(owner), mIid(iid), mInterface(nullptr) {}

CFilterInterface::~CFilterInterface() { Release(); }

void CFilterInterface::Release() {
    if (mInterface)
        mInterface->Release();
    // Clearing the pointer makes a second Release harmless and lets the next GetInterface query
    // again.
    mInterface = nullptr;
}

// A kept pointer is returned even if the owner has lost or changed its filter since. A failed
// query is not remembered, so the next call tries again.
IUnknown* CFilterInterface::GetInterface() {
    IBaseFilter* filter = mOwner ? mOwner->GetFilter() : nullptr;
    if (!mInterface && filter)
        filter->QueryInterface(mIid, reinterpret_cast<void**>(&mInterface));
    return mInterface;
}

CGifMuxInterface::CGifMuxInterface(CDirectShowFilter* owner) : CFilterInterface(owner, kGifMuxInterfaceId) {}

bool CGifMuxInterface::SetLoop(bool loop) {
    // The cast is valid because the pointer was queried with this interface's own id, although it
    // is stored as IUnknown. The other holders rely on the same pairing of id and type.
    IGifMux* mux = static_cast<IGifMux*>(GetInterface());
    return mux && SUCCEEDED(mux->SetLoop(loop));
}

CDvEncoderInterface::CDvEncoderInterface(CDirectShowFilter* owner)
    : CFilterInterface(owner, kDvEncoderInterfaceId), mSystem(kNtsc) {}

// Any system other than kNtsc counts as PAL: kPal sends 2001, 2007, 2012. The stored system has no
// effect on the encoder until this is called.
bool CDvEncoderInterface::SetVideoFormat() {
    IDvEncoder* encoder = static_cast<IDvEncoder*>(GetInterface());
    // NTSC 2000, PAL 2001; DVSD 2007; full resolution 2012.
    return encoder &&
           SUCCEEDED(encoder->put_IFormatResolution(mSystem == kNtsc ? 2000 : 2001, 2007, 2012, 0, nullptr));
}

CMpegAudioDecoderInterface::CMpegAudioDecoderInterface(CDirectShowFilter* owner)
    : CFilterInterface(owner, kMpegAudioDecoderId) {}

// False covers both a failure and a call with nothing to do, as when apply is false or the local
// settings are not loaded.
bool CMpegAudioDecoderInterface::ApplyChannelSetting(bool apply) {
    if (!apply || !CLocalSetting::sSettings)
        return false;
    IMpegAudioDecoderModes* decoder = static_cast<IMpegAudioDecoderModes*>(GetInterface());
    if (!decoder)
        return false;
    const CSettingDecodeMpeg& setting = CLocalSetting::sSettings->GetDecodeMpeg();
    // 0 merges both channels, 1 keeps the left, 2 the right.
    ULONG mode = setting.GetLeft() && setting.GetRight() ? 0 : setting.GetLeft() ? 1 : 2;
    return SUCCEEDED(decoder->put_DualMode(mode));
}

CQuickTimeDecoderInterface::CQuickTimeDecoderInterface(CDirectShowFilter* owner)
    : CFilterInterface(owner, IID_IQuickTimeDecoderOption), mOption(true) {}

bool CQuickTimeDecoderInterface::Apply() {
    IQuickTimeOption* option = static_cast<IQuickTimeOption*>(GetInterface());
    return option && SUCCEEDED(option->SetOption(mOption ? 1 : 0));
}

CDvTransportInterface::CDvTransportInterface(CDirectShowFilter* owner)
    : mOwner(owner), mDevice(nullptr), mTransport(nullptr) {}

CDvTransportInterface::~CDvTransportInterface() { Release(); }

void CDvTransportInterface::Release() {
    if (mDevice)
        mDevice->Release();
    if (mTransport)
        mTransport->Release();
    mDevice = nullptr;
    mTransport = nullptr;
}

// Afterwards either both pointers are held or neither is, so the commands can use them without
// further checks.
bool CDvTransportInterface::Query() {
    if (mDevice && mTransport)
        return true;
    IBaseFilter* filter = mOwner ? mOwner->GetFilter() : nullptr;
    if (!filter)
        return false;
    filter->QueryInterface(IID_IAMExtDevice, reinterpret_cast<void**>(&mDevice));
    filter->QueryInterface(IID_IAMExtTransport, reinterpret_cast<void**>(&mTransport));
    if (mDevice && mTransport)
        return true;
    // One interface may have been found without the other; dropping it keeps the pair whole and
    // stops the next query from overwriting a held reference.
    Release();
    return false;
}

bool CDvTransportInterface::SetMode(LONG mode) { return Query() && SUCCEEDED(mTransport->put_Mode(mode)); }

bool CDvTransportInterface::Play() { return SetMode(ED_MODE_PLAY); }

bool CDvTransportInterface::Stop() { return SetMode(ED_MODE_STOP); }

// The transport's freeze mode serves as pause, and GetTransportState reports it back as kPaused.
bool CDvTransportInterface::Pause() { return SetMode(ED_MODE_FREEZE); }

bool CDvTransportInterface::StepForward() { return SetMode(ED_MODE_STEP_FWD); }

bool CDvTransportInterface::StepBackward() { return SetMode(ED_MODE_STEP_REV); }

// The current state is read first, as it decides the mode: a stopped tape gets ED_MODE_FF, while a
// playing, paused or unknown one gets the fastest forward play. Rewind chooses in the same way.
bool CDvTransportInterface::FastForward() {
    return SetMode(GetTransportState() == kStopped ? ED_MODE_FF : ED_MODE_PLAY_FASTEST_FWD);
}

bool CDvTransportInterface::Rewind() {
    return SetMode(GetTransportState() == kStopped ? ED_MODE_REW : ED_MODE_PLAY_FASTEST_REV);
}

bool CDvTransportInterface::IsVcr() {
    LONG type = 0;
    return Query() && SUCCEEDED(mDevice->GetCapability(ED_DEVCAP_DEVICE_TYPE, &type, nullptr)) &&
           type == ED_DEVTYPE_VCR;
}

// Turns the device's mode into this class's own values. kUnknown stands for missing interfaces, a
// failed read and unlisted modes alike, so a tape reporting ED_MODE_STEP_FWD also gives kUnknown.
int CDvTransportInterface::GetTransportState() {
    LONG mode = 0;
    if (!Query() || FAILED(mTransport->get_Mode(&mode)))
        return kUnknown;
    switch (mode) {
    case ED_MODE_PLAY:
        return kPlaying;
    case ED_MODE_STOP:
        return kStopped;
    case ED_MODE_FREEZE:
        return kPaused;
    case ED_MODE_FF:
        return kForward;
    case ED_MODE_REW:
        return kRewind;
    case ED_MODE_PLAY_FASTEST_FWD:
        return kFastestForward;
    case ED_MODE_PLAY_FASTEST_REV:
        return kFastestRewind;
    default:
        return kUnknown;
    }
}
