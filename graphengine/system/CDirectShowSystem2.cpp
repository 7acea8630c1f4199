/*
 * Keeps the lists of capture devices and of video and audio codecs that the program can offer, and
 * stores them between runs. The constructor loads the settings and stored lists, lets device
 * enumeration add what is installed, then adds codecs the system describes itself; the destructor
 * writes the lists back. Static flags decide which parts take part in both. While the object
 * lives, a device-change message refreshes the capture lists, and a changed file path makes it
 * test the LAME library again and tell its own listeners.
 */
#include "graphengine/system/CDirectShowSystem2.h"

#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/codecs/CLameDll.h"
#include "graphengine/codecs/StffMpegLoader.h"
#include "graphengine/codecs/UDeviceIterator.h"
#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "graphengine/core/CSubtitleFilter.h"
#include "graphengine/system/StQuickTime.h"
#include "graphengine/system/StQuickTimeLoader.h"
#include "mfcutils/persist/CDeviceController.h"
#include "mfcutils/persist/UPersistStorage.h"
#include "platform/standins/CRealSystem.h"

// Plain constants: nothing has to run before an executable's constructor sets them.
bool CDirectShowSystem2::sNeedsVideo = true;
// These flags are read in the constructor and again in the destructor. They should be set before
// construction and then left alone: one switched on in between would make the destructor save a
// list that was never loaded.
bool CDirectShowSystem2::sNeedsAudio = true;
bool CDirectShowSystem2::sNeedsVideoCapture = true;
bool CDirectShowSystem2::sNeedsPlimsa = true;
// Gates the codec lists together with sNeedsVideo or sNeedsAudio: without it they are neither
// loaded, enumerated nor saved, though RealMedia and ff codecs can still be added.
bool CDirectShowSystem2::sLoadAvi = true;
bool CDirectShowSystem2::sLoadQt = true;
bool CDirectShowSystem2::sLoadWm = true;
bool CDirectShowSystem2::sLoadRm = true;
bool CDirectShowSystem2::sLoadff = false;
bool CDirectShowSystem2::sCapturing = false;

// The first living instance. Later ones leave it alone, and only the instance it points to clears
// it.
CDirectShowSystem2* CDirectShowSystem2::sSystem = nullptr;
bool CDirectShowSystem2::sHasSubtitleFilter = false;
// Tells "not tested yet" apart from "tested and not available", which sHasSubtitleFilter alone
// cannot do.
bool CDirectShowSystem2::sSupportSubtitleTested = false;

namespace {

// Each key and file name pair is used for both SystemLoad and SystemSave, so the two calls must
// keep using the same constants or a stored list will not be found again.
const char kVideoCodecsKey[] = "Video Compressors";
const char kVideoCodecsFile[] = "Video Codecs.xml";
const char kAudioCodecsKey[] = "Audio Compressors";
const char kAudioCodecsFile[] = "Audio Codecs.xml";
const char kVideoDevicesKey[] = "Video Devices";
const char kVideoDevicesFile[] = "Video Devices.xml";
const char kAudioDevicesKey[] = "Audio Devices";
const char kAudioDevicesFile[] = "Audio Devices.xml";
const char kQuickTimeDataKey[] = "QuickTime Data";
const char kQuickTimeDataFile[] = "QuickTime.xml";
// Has no single file name beside it, because the file depends on the format and on H.264 support;
// see kPresetFiles.
const char kQuickTimeExportKey[] = "QuickTime Export";

// {860BB310-5D01-11D0-BD3B-00A0C911CE86}
const GUID kVideoInputCategory = {
    0x860BB310, 0x5D01, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// {33D9A762-90C8-11D0-BD43-00A0C911CE86}
const GUID kAudioInputCategory = {
    0x33D9A762, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// {33D9A760-90C8-11D0-BD43-00A0C911CE86}
const GUID kVideoCompressorCategory = {
    0x33D9A760, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// {33D9A761-90C8-11D0-BD43-00A0C911CE86}
const GUID kAudioCompressorCategory = {
    0x33D9A761, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// The LAME interface filter.
const GUID kLameFilterId = {0x75EB5D5D, 0x1B45, 0x4171, {0x9A, 0xF1, 0x23, 0x8E, 0x65, 0x02, 0xF2, 0xBB}};

// One row of kOwnCodecs, copied into a CVideoCodecInfo by PopulateVideoCodecs. The supported array
// holds up to three types, with kSplitterNone in the unused places.
struct OwnCodec {
    const char* name;
    const char* deviceName;
    bool activated;
    GUID id;
    bool load;
    ESplitterType supported[3];
    LONG encoderControl;
};

const OwnCodec kOwnCodecs[] = {
    {"JPG",
     "Selvane JPG",
     true,
     {0x50855C02, 0xA8DA, 0x41B4, {0xB5, 0xDA, 0x4E, 0x9A, 0x13, 0xDE, 0xC3, 0x02}},
     false,
     {kSplitterImageFiles, kSplitterImageUpload, kSplitterNone},
     1},
    {"BMP",
     "Selvane BMP",
     true,
     {0xDC31A885, 0x929E, 0x49C6, {0xB3, 0xB9, 0x4F, 0xA6, 0xCC, 0x62, 0xCD, 0x87}},
     false,
     {kSplitterImageFiles, kSplitterNone, kSplitterNone},
     0},
    {"GIF",
     "Selvane GIF",
     true,
     {0xEA14C202, 0xE3A7, 0x4801, {0xBC, 0xFB, 0x90, 0x11, 0x66, 0x70, 0x4D, 0x68}},
     false,
     {kSplitterImageFiles, kSplitterImageUpload, kSplitterAnimatedGif},
     1},
    {"RGB24",
     "Selvane RGB24",
     false,
     {0x55AD57DD, 0x6FA5, 0x436A, {0xBE, 0x57, 0xB2, 0x8D, 0xA2, 0xA7, 0x71, 0x59}},
     true,
     {kSplitterNone, kSplitterNone, kSplitterNone},
     0},
    {"UYVY",
     "Selvane UYVY",
     false,
     {0xE6F1232E, 0x073A, 0x4CD5, {0xB5, 0xA9, 0x35, 0x2D, 0xE0, 0x76, 0x46, 0x98}},
     true,
     {kSplitterNone, kSplitterNone, kSplitterNone},
     0},
};

const ESplitterType kQuickTimeFormats[] = {kSplitterQuickTime, kSplitterQuickTimeFlc, kSplitterMpeg4,
                                           kSplitter3gp,       kSplitter3g2,          kSplitterAiff};

// Export presets for one format: withH264 is read when StQuickTime::SupportH264() is true, without
// otherwise. For kSplitterMpeg4 that means "QT7 MP4.xml" or "QT MP4.xml".
struct PresetFile {
    ESplitterType type;
    const char* withH264;
    const char* without;
};

const PresetFile kPresetFiles[] = {
    {kSplitterMpeg4, "QT7 MP4.xml", "QT MP4.xml"},
    {kSplitter3gp, "QT7 3GP.xml", "QT 3GP.xml"},
    {kSplitter3g2, "QT7 3G2.xml", "QT 3G2.xml"},
};

// Device iteration hands each moniker's names to one of the system's Add functions.
template <void (CDirectShowSystem2::*Add)(const char*, const char*)>
void DeviceFound(void* system, IMoniker*, const char* friendlyName, const char* displayName, unsigned short) {
    (static_cast<CDirectShowSystem2*>(system)->*Add)(displayName, friendlyName);
}

// A codec this system provides itself: active, virtual and not loaded through a moniker.
template <class Codecs> auto AddVirtualCodec(Codecs& codecs, const char* name, const char* deviceName) {
    // Add can give null, and that null is passed on, so callers must test the result before
    // setting anything more.
    auto* codec = codecs.Add(name, deviceName);
    if (codec) {
        codec->Activate(true);
        codec->SetLoad(false);
        codec->SetVirtual(true);
    }
    return codec;
}

// Hands a format's video codecs, then its audio codecs, to the two callbacks. A null format adds
// nothing, which lets callers pass the result of a loader that does not exist. Entries are not
// checked here, so the callbacks must cope with a null codec.
template <class AddVideo, class AddAudio>
void AddFormatCodecs(CThirdPartyFormat* format, AddVideo addVideo, AddAudio addAudio) {
    if (!format)
        return;
    for (int i = 0; i < format->GetVideoCodecCount(); ++i)
        addVideo(format->GetVideoCodec(i));
    for (int i = 0; i < format->GetAudioCodecCount(); ++i)
        addAudio(format->GetAudioCodec(i));
}

// First step of a live refresh: drops the temporary marks, so that afterwards only devices found
// by the new enumeration carry one.
void ClearTemporary(CDevicesInfo& devices) {
    for (int i = 0; i < devices.GetDeviceInfoCount(); ++i)
        if (CCaptureDevice2* device = devices.GetDeviceInfo(i))
            device->SetTempActivated(false);
}

// Last step of a live refresh, to be run after the enumeration has set the temporary marks.
void SyncAll(CDevicesInfo& devices) {
    for (int i = 0; i < devices.GetDeviceInfoCount(); ++i)
        if (CCaptureDevice2* device = devices.GetDeviceInfo(i))
            devices.SyncActivated(device);
}

} // namespace

// The order counts: settings come first, stored lists are loaded before enumeration adds to them,
// and the system's own codecs follow. The loader pointers start as null because the Add functions
// test them and the destructor deletes them whether or not they were created.
CDirectShowSystem2::CDirectShowSystem2()
    : mProfileManager(nullptr), mQuickTime(nullptr), mRealSystem(nullptr), mVideoCodecs(true),
      mAudioCodecs(true), mQuickTimeLoader(nullptr), mffMpegLoader(nullptr) {
    CFormatTypes::sFormatTypes().AddSpecialTypes();
    // A program that needs only capture devices gets neither object. Both pointers then stay null,
    // which delete accepts.
    if (sNeedsVideo || sNeedsAudio) {
        if (sLoadQt)
            mQuickTime = new StQuickTime;
        if (sLoadRm)
            mRealSystem = new CRealSystem;
    }
    LoadSettings();
    if (!sSystem)
        sSystem = this;
    if (sNeedsVideoCapture)
        PopulateVideoCaptures();
    if (sNeedsPlimsa)
        PopulateAudioCaptures();
    if (sNeedsVideo && sLoadAvi)
        PopulateVideoCodecs();
    if (sNeedsAudio && sLoadAvi) {
        PopulateAudioCodecs();
        // The first test runs before this object starts listening, so it is made with firstTime
        // set and without a kLameReloaded broadcast.
        LoadLame(true);
        if (CGlobalSetting::sSettings)
            CGlobalSetting::sSettings->GetLameDll().AddListener(this);
    }
    LoadQuickTimeSettings();
    if (sLoadRm) {
        AddRealVideoCodecs();
        AddRealAudioCodecs();
    }
    if (sLoadff) {
        // The loader must exist before AddffCodecs asks it for formats; with a null loader that
        // call would add nothing.
        mffMpegLoader = new StffMpegLoader;
        AddffCodecs();
    }
    CDirectShowFilter::sPromptError = true;
}

// Withdraws the global pointer before anything is torn down, then saves under the same flags that
// governed loading. The lists are written while their members are still alive, as members are
// destroyed only after this body ends.
CDirectShowSystem2::~CDirectShowSystem2() {
    if (sSystem == this)
        sSystem = nullptr;
    delete mffMpegLoader;
    mffMpegLoader = nullptr;
    SaveQuickTimeSettings();
    delete mQuickTimeLoader;
    mQuickTimeLoader = nullptr;
    SaveSettings();
    if (sNeedsVideo && sLoadAvi)
        UPersistStorage::SystemSave(mVideoCodecs, kVideoCodecsKey, kVideoCodecsFile);
    if (sNeedsAudio && sLoadAvi) {
        if (CGlobalSetting::sSettings)
            CGlobalSetting::sSettings->GetLameDll().RemoveListener(this);
        UPersistStorage::SystemSave(mAudioCodecs, kAudioCodecsKey, kAudioCodecsFile);
    }
    if (sNeedsVideoCapture)
        UPersistStorage::SystemSave(mVideoDevices, kVideoDevicesKey, kVideoDevicesFile);
    if (sNeedsPlimsa)
        UPersistStorage::SystemSave(mAudioDevices, kAudioDevicesKey, kAudioDevicesFile);
    delete mRealSystem;
    mRealSystem = nullptr;
    delete mQuickTime;
    mQuickTime = nullptr;
}

IWMStreamConfig* CDirectShowSystem2::GetVideoStream(const char*, LONG) { return nullptr; }

IWMStreamConfig* CDirectShowSystem2::GetAudioStream(const char*, ULONG, WORD, WORD, ULONG, bool) {
    return nullptr;
}

// A device change refreshes only the capture lists this program asked for, and counts as handled
// even if both flags are off. Other messages go to the base class.
bool CDirectShowSystem2::ListenToMessage(LONG message, void* p, void* q) {
    if (message != CDeviceController::kDeviceChangedMessage)
        return CListener::ListenToMessage(message, p, q);
    if (sNeedsVideoCapture)
        LivePopulateVideoCaptures();
    if (sNeedsPlimsa)
        LivePopulateAudioCaptures();
    return true;
}

// The sender is not examined: any path change from an object this one listens to reloads LAME. The
// constructor registers only with the LAME DLL setting.
bool CDirectShowSystem2::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code != CPersistFile2::kPersistFilePathChanged)
        return CListener::Respond(code, sender, p1, p2);
    LoadLame(false);
    // Sent after the reload, so listeners that look at the codec list find the new activation
    // state.
    Broadcast(kLameReloaded, nullptr, nullptr);
    return true;
}

// Finds out by trying: it builds a throwaway graph and creates a subtitle filter in it. The answer
// is kept for the rest of the process, and so is a failure: if the graph cannot be created,
// sHasSubtitleFilter stays false and no second attempt is made.
bool CDirectShowSystem2::SupportSubtitle() {
    if (!sSupportSubtitleTested) {
        CDirectShowGraph* graph = new CDirectShowGraph;
        if (graph->Create()) {
            CSubtitleFilter* subtitle = new CSubtitleFilter(graph, "Subtitle");
            sHasSubtitleFilter = subtitle->Create();
            // The filter was made for this graph, so it is released and deleted before the graph
            // is.
            subtitle->Release();
            delete subtitle;
            graph->Release();
        }
        delete graph;
        sSupportSubtitleTested = true;
    }
    return sHasSubtitleFilter;
}

void CDirectShowSystem2::LoadSettings() {
    mGlobalSetting.LoadXml();
    mLocalSetting.LoadXml();
    mProductSetting.LoadXml();
}

void CDirectShowSystem2::SaveSettings() {
    mGlobalSetting.SaveXml();
    mLocalSetting.SaveXml();
    mProductSetting.SaveXml();
}

// Adds the QuickTime codecs for each format, then loads the stored data and one preset file per
// entry of kPresetFiles. An existing loader is reused.
void CDirectShowSystem2::LoadQuickTimeSettings() {
    if (!sLoadQt)
        return;
    if (!mQuickTimeLoader)
        mQuickTimeLoader = new StQuickTimeLoader;
    for (ESplitterType type : kQuickTimeFormats)
        AddQuickTimeCodecs(type);
    UPersistStorage::SystemLoad(mQuickTimeData, kQuickTimeDataKey, kQuickTimeDataFile);
    for (const PresetFile& file : kPresetFiles) {
        CQuickTimeExportTypePersist* entry = mQuickTimeExport.Add(file.type);
        UPersistStorage::SystemLoad(*entry, kQuickTimeExportKey,
                                    StQuickTime::SupportH264() ? file.withH264 : file.without);
        // The file names the format: whatever type it stores, its presets
        // stay that format's.
        entry->SetSplitterType(file.type);
    }
}

void CDirectShowSystem2::SaveQuickTimeSettings() {
    // Only mQuickTimeData is written back; the export presets are loaded but not saved here.
    if (sLoadQt)
        UPersistStorage::SystemSave(mQuickTimeData, kQuickTimeDataKey, kQuickTimeDataFile);
}

void CDirectShowSystem2::IteratorThroughDevices(REFGUID category, TDeviceCallback callback) {
    // Passes this as the untyped context that DeviceFound casts back to CDirectShowSystem2, so
    // callbacks given to this method must expect exactly that type.
    UDeviceIterator::Iterate(category, callback, this);
}

// The stored list is loaded first, then enumeration adds and activates the devices that are
// present now.
void CDirectShowSystem2::PopulateVideoCaptures() {
    UPersistStorage::SystemLoad(mVideoDevices, kVideoDevicesKey, kVideoDevicesFile);
    IteratorThroughDevices(kVideoInputCategory, DeviceFound<&CDirectShowSystem2::AddVideoCaptureDevice>);
}

void CDirectShowSystem2::PopulateAudioCaptures() {
    UPersistStorage::SystemLoad(mAudioDevices, kAudioDevicesKey, kAudioDevicesFile);
    IteratorThroughDevices(kAudioInputCategory, DeviceFound<&CDirectShowSystem2::AddPlimsaDevice>);
}

// Works in three passes that must keep this order. With cameras A and B listed and B unplugged,
// clearing unmarks both, enumeration marks A again, and SyncAll then hands over A marked and B
// unmarked.
void CDirectShowSystem2::LivePopulateVideoCaptures() {
    ClearTemporary(mVideoDevices);
    IteratorThroughDevices(kVideoInputCategory, DeviceFound<&CDirectShowSystem2::LiveAddVideoCaptureDevice>);
    SyncAll(mVideoDevices);
}

void CDirectShowSystem2::LivePopulateAudioCaptures() {
    ClearTemporary(mAudioDevices);
    IteratorThroughDevices(kAudioInputCategory, DeviceFound<&CDirectShowSystem2::LiveAddPlimsaDevice>);
    SyncAll(mAudioDevices);
}

// Takes the display name first, while the list's Add wants the friendly name first. Both are plain
// strings, so the compiler would not notice a swap.
void CDirectShowSystem2::AddVideoCaptureDevice(const char* displayName, const char* friendlyName) {
    if (CVideoCaptureDevice2* device = mVideoDevices.Add(friendlyName, displayName))
        device->Activate(true);
}

// Sets only the temporary mark; bringing the real activation into line is left to SyncAll once
// enumeration has ended.
void CDirectShowSystem2::LiveAddVideoCaptureDevice(const char* displayName, const char* friendlyName) {
    if (CVideoCaptureDevice2* device = mVideoDevices.Add(friendlyName, displayName))
        device->SetTempActivated(true);
}

void CDirectShowSystem2::AddPlimsaDevice(const char* displayName, const char* friendlyName) {
    if (CAudioCaptureDevice2* device = mAudioDevices.Add(friendlyName, displayName))
        device->Activate(true);
}

void CDirectShowSystem2::LiveAddPlimsaDevice(const char* displayName, const char* friendlyName) {
    if (CAudioCaptureDevice2* device = mAudioDevices.Add(friendlyName, displayName))
        device->SetTempActivated(true);
}

// Called for each video compressor that enumeration finds. Unlike the codecs in kOwnCodecs, these
// are not marked virtual here.
void CDirectShowSystem2::AddVideoCodec(const char* displayName, const char* friendlyName) {
    if (CVideoCodecInfo* codec = mVideoCodecs.Add(friendlyName, displayName)) {
        codec->SetEncoderControl(1);
        codec->Activate(true);
    }
}

void CDirectShowSystem2::AddAudioCodec(const char* displayName, const char* friendlyName) {
    if (CAudioCodecInfo* codec = mAudioCodecs.Add(friendlyName, displayName)) {
        codec->SetEncoderControl(2);
        codec->Activate(true);
    }
}

// Fills the list from three sources: the stored file, the installed compressors and kOwnCodecs.
// The table comes last, so its values are set after whatever the file or the enumeration supplied.
void CDirectShowSystem2::PopulateVideoCodecs() {
    UPersistStorage::SystemLoad(mVideoCodecs, kVideoCodecsKey, kVideoCodecsFile);
    IteratorThroughDevices(kVideoCompressorCategory, DeviceFound<&CDirectShowSystem2::AddVideoCodec>);
    for (const OwnCodec& own : kOwnCodecs) {
        CVideoCodecInfo* codec = mVideoCodecs.Add(own.name, own.deviceName);
        if (!codec)
            continue;
        codec->Activate(own.activated);
        codec->SetId(own.id);
        codec->SetVirtual(true);
        codec->SetLoad(own.load);
        codec->SetBlockSize(1);
        // Only ever switches support on. JPG gets two types, BMP one and GIF three, while RGB24
        // and UYVY get none from this table.
        for (ESplitterType type : own.supported)
            if (type != kSplitterNone)
                codec->SetSupported(type, true);
        codec->SetEncoderControl(own.encoderControl);
    }
}

void CDirectShowSystem2::PopulateAudioCodecs() {
    UPersistStorage::SystemLoad(mAudioCodecs, kAudioCodecsKey, kAudioCodecsFile);
    IteratorThroughDevices(kAudioCompressorCategory, DeviceFound<&CDirectShowSystem2::AddAudioCodec>);
}

// Lists the LAME codec in any case, but activates it only if the library at the configured path
// can be loaded. Without global settings there is no path to try and the codec ends up inactive.
void CDirectShowSystem2::LoadLame(bool firstTime) {
    bool loaded = false;
    if (CGlobalSetting::sSettings) {
        // A local object used just for the test; only the result outlives this block. LoadLibraryA
        // is called as a member of CLameDll, not as the Win32 function.
        CLameDll lame;
        lame.Load(CGlobalSetting::sSettings->GetLameDll().GetFilePath());
        loaded = lame.LoadLibraryA();
    }
    CAudioCodecInfo* codec = mAudioCodecs.Add(sLameDllText, "Selvane lame_enc.dll");
    if (!codec)
        return;
    codec->SetLoad(true);
    codec->SetId(kLameFilterId);
    codec->SetVirtual(true);
    // At start-up the skipped flag is left as it is. After a path change it is cleared, so a newly
    // chosen library is not held back by an earlier skip.
    if (!firstTime)
        codec->SetSkipped(false);
    codec->Activate(loaded);
}

// The callbacks carry the type along, because the codec descriptions are passed without it. A
// missing loader gives a null format and so adds nothing.
void CDirectShowSystem2::AddQuickTimeCodecs(ESplitterType type) {
    AddFormatCodecs(
        mQuickTimeLoader ? mQuickTimeLoader->GetSplitterCodecs(type) : nullptr,
        [&](CVideoCodecInfo* codec) { AddQuickTimeVideoCodec(codec, type); },
        [&](CAudioCodecInfo* codec) { AddQuickTimeAudioCodec(codec, type); });
}

void CDirectShowSystem2::AddffCodecs() {
    AddffCodecs(kSplitterffMpeg1);
    AddffCodecs(kSplitterPspMpeg4);
}

// Same pattern as AddQuickTimeCodecs, but with the ff loader, which exists only when sLoadff was
// set at construction.
void CDirectShowSystem2::AddffCodecs(ESplitterType type) {
    AddFormatCodecs(
        mffMpegLoader ? mffMpegLoader->GetSplitterCodecs(type) : nullptr,
        [&](CVideoCodecInfo* codec) { AddffVideoCodec(codec, type); },
        [&](CAudioCodecInfo* codec) { AddffAudioCodec(codec, type); });
}

// Copies the loader's description into an entry of this system's own list, including the frame
// sizes, and marks it as supporting the one type given. A null description or a refused Add leaves
// without further changes.
void CDirectShowSystem2::AddffVideoCodec(CVideoCodecInfo* description, ESplitterType type) {
    if (!description)
        return;
    CVideoCodecInfo* codec =
        AddVirtualCodec(mVideoCodecs, description->GetDisplayName(), description->GetDeviceName());
    if (!codec)
        return;
    codec->SetBlockSize(description->GetBlockSize());
    codec->SetSupported(type, true);
    codec->SetHasSettings(false);
    codec->SetFormat(description->GetFormat());
    codec->SetEncoderControl(description->GetEncoderControl());
    for (int i = 0; i < description->GetSizeCount(); ++i)
        if (CVideoCodecSize* size = description->GetSize(i))
            codec->AddResolution(size->GetWidth(), size->GetHeight());
}

// Flattens the description's tree of sample rate, channel count, sample size and bitrate into
// single settings. Bitrates of 0 are left out: 44100 Hz, 2 channels and 16 bits with bitrates
// 64000, 0 and 128000 give two settings. A null node at any level is passed over.
void CDirectShowSystem2::AddffAudioCodec(CAudioCodecInfo* description, ESplitterType type) {
    if (!description)
        return;
    CAudioCodecInfo* codec =
        AddVirtualCodec(mAudioCodecs, description->GetDisplayName(), description->GetDeviceName());
    if (!codec)
        return;
    codec->SetSupported(type, true);
    for (int r = 0; r < description->GetSampleRateCount(); ++r) {
        CAudioCodecSampleRate* rate = description->GetSampleRate(r);
        for (int c = 0; rate && c < rate->GetChannelCount(); ++c) {
            CAudioCodecChannel* channel = rate->GetChannel(c);
            for (int b = 0; channel && b < channel->GetBitsPerSampleCount(); ++b) {
                CAudioCodecBitsPerSample* bits = channel->GetBitsPerSample(b);
                for (int i = 0; bits && i < bits->GetBitrateCount(); ++i)
                    if (bits->GetBitrate(i) != 0)
                        codec->AddSetting(rate->GetSampleRate(), channel->GetChannel(),
                                          bits->GetBitsPerSample(), bits->GetBitrate(i));
            }
        }
    }
}

void CDirectShowSystem2::AddRealVideoCodecs() {
    CVideoCodecInfo* codec = AddVirtualCodec(mVideoCodecs, "RealVideo", "RealMedia RealVideo");
    if (!codec)
        return;
    codec->SetBlockSize(8);
    codec->SetSupported(kSplitterRealMedia, true);
    codec->SetEncoderControl(0);
}

// Offers seven sample rates in mono and stereo, so 14 settings, all with 16 bits. The bitrate is
// stored as 0 here, whereas AddffAudioCodec drops such entries.
void CDirectShowSystem2::AddRealAudioCodecs() {
    CAudioCodecInfo* codec = AddVirtualCodec(mAudioCodecs, "RealAudio", "RealMedia RealAudio");
    if (!codec)
        return;
    codec->SetSupported(kSplitterRealMedia, true);
    static const ULONG rates[] = {8000, 11025, 16000, 24000, 32000, 44100, 48000};
    for (ULONG rate : rates) {
        codec->AddSetting(rate, 1, 16, 0);
        codec->AddSetting(rate, 2, 16, 0);
    }
}

void CDirectShowSystem2::AddMpeg1Codecs() {
    CVideoCodecInfo* codec = AddVirtualCodec(mVideoCodecs, "MPEG-1 Video", "Selvane MPEG-1 Video");
    if (!codec)
        return;
    codec->SetBlockSize(8);
    // The types are given as numbers and cast. AddMpegAudioCodecs lists the same two, so a change
    // here belongs there as well.
    codec->SetSupported(static_cast<ESplitterType>(300), true);
    codec->SetSupported(static_cast<ESplitterType>(310), true);
    codec->SetEncoderControl(6);
}

void CDirectShowSystem2::AddMpeg2Codecs() {
    CVideoCodecInfo* codec = AddVirtualCodec(mVideoCodecs, "MPEG-2 Video", "Selvane MPEG-2 Video");
    if (!codec)
        return;
    codec->SetBlockSize(8);
    // These three types also appear in AddMpegAudioCodecs, which has to stay in step.
    for (LONG type : {400, 410, 420})
        codec->SetSupported(static_cast<ESplitterType>(type), true);
    codec->SetEncoderControl(6);
}

// One audio codec serves the types of both MPEG video codecs: 300 and 310 from AddMpeg1Codecs, and
// 400, 410 and 420 from AddMpeg2Codecs.
void CDirectShowSystem2::AddMpegAudioCodecs() {
    CAudioCodecInfo* codec = AddVirtualCodec(mAudioCodecs, "MPEG-1 Audio", "Selvane MPEG-1 Audio");
    if (!codec)
        return;
    for (LONG type : {300, 310, 400, 410, 420})
        codec->SetSupported(static_cast<ESplitterType>(type), true);
    // Zeros only pad the shorter rows and are skipped below. The rows yield 3, 4 and 5 bitrates,
    // so 12 settings in all, each with 2 channels and 16 bits; 320000 is offered at 48000 Hz only.
    static const struct {
        ULONG rate;
        ULONG bitrates[5];
    } table[] = {
        {32000, {96000, 128000, 192000, 0, 0}},
        {44100, {96000, 128000, 192000, 256000, 0}},
        {48000, {96000, 128000, 192000, 256000, 320000}},
    };
    for (const auto& row : table)
        for (ULONG bitrate : row.bitrates)
            if (bitrate)
                codec->AddSetting(row.rate, 2, 16, bitrate);
}
