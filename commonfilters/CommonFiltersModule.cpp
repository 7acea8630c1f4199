/*
 * Ties the module's filters to COM and to the DirectShow filter registry. Each filter has one
 * setup record with its class id, name, merit and pins, and the factory table is built from those
 * records, so creation and registration read the same ids and names. Property pages have a table
 * of their own, which a class-object request searches before the filters and which is registered
 * in a separate pass. Pin tables must stand above the setup records, and those above the factory
 * table, because each stage takes addresses or values from the one before.
 */
#include "commonfilters/audio/CAudioChannelFilter.h"
#include "commonfilters/audio/CAudioResamplerFilter.h"
#include "commonfilters/audio/CLameDllEncoderFilter.h"
#include "commonfilters/audio/CLpcmDecoderFilter.h"
#include "commonfilters/bases/CTestSourceFilters.h"
#include "commonfilters/movie/CQuickTimeAifExportFilter.h"
#include "commonfilters/movie/CQuickTimeDecoderFilter.h"
#include "commonfilters/movie/CQuickTimeDvExportFilter.h"
#include "commonfilters/pages/CVideoPropertyPages.h"
#include "commonfilters/video/C3dMixFilter.h"
#include "commonfilters/video/CColorConverterFilter.h"
#include "commonfilters/video/CDoubleBufferFilter.h"
#include "commonfilters/video/CImageEncoderFilter.h"
#include "commonfilters/video/CPulseRegulatorFilter.h"
#include "commonfilters/video/CSnapShootFilter.h"
#include "commonfilters/video/CTimeStampFilters.h"
#include "commonfilters/video/CVideoScalerFilter.h"
#include "commonfilters/writers/CAsyncFileReaderFilter.h"
#include "commonfilters/writers/CFileWriterFilter.h"
#include "commonfilters/writers/CSimpleMuxFilter.h"
#include "commonfilters/writers/CUntimedRendererFilter.h"
#include "contracts/FilterIdentifiers.h"
#include "platform/dshowbase/AMovieSetup.h"
#include "platform/dshowbase/CFactoryTemplate.h"

#include <new>
#include <uuids.h>

// The filter module: its class-factory table and the COM entry points.

namespace {

// A null subtype means any subtype, so a pin is described by its major type at most, and kAnyType
// leaves even that open. This is registry information only; what a pin accepts is decided by its
// filter when pins connect.
const AMOVIESETUP_MEDIATYPE kVideoType = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_MEDIATYPE kAudioType = {&MEDIATYPE_Audio, &GUID_NULL};
const AMOVIESETUP_MEDIATYPE kStreamType = {&MEDIATYPE_Stream, &GUID_NULL};
const AMOVIESETUP_MEDIATYPE kAnyType = {&GUID_NULL, &GUID_NULL};

// Puts the arguments into the field order of AMOVIESETUP_PIN, where rendered comes before output.
// The two FALSE values say that the pin is neither optional nor repeatable, and the count of 1
// means that type must point at a single media type.
AMOVIESETUP_PIN Pin(const WCHAR* name, bool output, const AMOVIESETUP_MEDIATYPE* type, bool rendered = false,
                    const WCHAR* connectsTo = nullptr) {
    return {name, rendered, output, FALSE, FALSE, &GUID_NULL, connectsTo, 1, type};
}

// The setup records keep only a pointer to a pin table, so these arrays need static lifetime.
const AMOVIESETUP_PIN kVideoTransformPins[] = {Pin(L"Input", false, &kVideoType),
                                               Pin(L"Output", true, &kVideoType)};
const AMOVIESETUP_PIN kVideoSourcePins[] = {Pin(L"Output", true, &kVideoType)};
const AMOVIESETUP_PIN kAudioSourcePins[] = {Pin(L"Output", true, &kAudioType)};
const AMOVIESETUP_PIN kSinkPins[] = {Pin(L"Output", false, &kAnyType)};
const AMOVIESETUP_PIN kAudioTransformPins[] = {Pin(L"Input", false, &kAudioType),
                                               Pin(L"Output", true, &kAudioType)};
// Both inputs are marked as rendered because the streams end in the export filter, which has no
// output pin to pass them on.
const AMOVIESETUP_PIN kExportPins[] = {Pin(L"Video Input", false, &kVideoType, true),
                                       Pin(L"Audio Input", false, &kAudioType, true)};
const AMOVIESETUP_PIN kAudioMuxPins[] = {Pin(L"Input", false, &kAudioType), Pin(L"Output", true, &kAnyType)};
const AMOVIESETUP_PIN kAnyTransformPins[] = {Pin(L"Input", false, &kAnyType),
                                             Pin(L"Output", true, &kAnyType)};
const AMOVIESETUP_PIN kMixerPins[] = {Pin(L"1", false, &kVideoType), Pin(L"2", false, &kVideoType),
                                      Pin(L"Output", true, &kVideoType)};
// The last argument is the name of the pin this one expects to be connected to; the other tables
// leave it null.
const AMOVIESETUP_PIN kReaderPins[] = {Pin(L"Output", true, &kStreamType, false, L"Input")};

// Expands to two initialisers, the pin count and the table, in the order in which
// AMOVIESETUP_FILTER ends. It needs a real array: for kMixerPins it yields 3 and the array, while
// a pointer would give a wrong count.
#define QV_PINS(table) sizeof(table) / sizeof(table[0]), table
// MERIT_DO_NOT_USE keeps the graph builder from picking these filters by itself when it connects
// pins; an application has to create them by class id.
#define QV_SETUP(var, clsid, name, pins)                                                                     \
    const AMOVIESETUP_FILTER var = {&clsid, name, MERIT_DO_NOT_USE, QV_PINS(pins)}

QV_SETUP(kVideoScaler, CLSID_SelvaneVideoScaler, L"Selvane Video Scaler", kVideoTransformPins);
QV_SETUP(kColorConverter, CLSID_SelvaneColorConverter, L"Selvane Color Converter", kVideoTransformPins);
QV_SETUP(kRgb24Converter, CLSID_SelvaneRgb24Converter, L"Selvane RGB24 Converter", kVideoTransformPins);
QV_SETUP(kUyvyConverter, CLSID_SelvaneUyvyConverter, L"Selvane UYVY Converter", kVideoTransformPins);
QV_SETUP(kSnapShoot, CLSID_SelvaneSnapShoot, L"Selvane Snap Shoot", kVideoTransformPins);
QV_SETUP(kQuickTimeDecoder, CLSID_SelvaneQuickTimeDecoder, L"Selvane QuickTime Decoder", kVideoSourcePins);
QV_SETUP(kVideoTest, CLSID_SelvaneVideoTestFilter, L"Selvane Video Test Filter", kVideoSourcePins);
QV_SETUP(kAudioTest, CLSID_SelvaneAudioTestFilter, L"Selvane Audio Test Filter", kAudioSourcePins);
QV_SETUP(kUntimedRenderer, CLSID_SelvaneUntimedRenderer, L"Selvane Untimed Renderer", kSinkPins);
QV_SETUP(kLameDll, CLSID_SelvaneLameDllInterface, L"Selvane Lame DLL Interface", kAudioTransformPins);
QV_SETUP(kQtDvExport, CLSID_SelvaneQtDvExport, L"Selvane QT DV Export", kExportPins);
QV_SETUP(kQtAifExport, CLSID_SelvaneQtAifExport, L"Selvane QT AIF Export", kExportPins);
QV_SETUP(kFileWriter, CLSID_SelvaneFileWriter, L"Selvane File Writer", kSinkPins);
QV_SETUP(kWavMux, CLSID_SelvaneWavMux, L"Selvane Wav Mux", kAudioMuxPins);
QV_SETUP(kMp3Mux, CLSID_SelvaneMp3Mux, L"Selvane Mp3 Mux", kAudioMuxPins);
// The decoder, the resampler and the down sampler share the mux pins, so they are registered with
// audio in and any type out, although the last two offer only PCM audio.
QV_SETUP(kLpcmDecoder, CLSID_SelvaneLpcmDecoder, L"Selvane LPCM Decoder", kAudioMuxPins);
QV_SETUP(kAudioResampler, CLSID_SelvaneAudioResampler, L"Selvane Audio Resampler", kAudioMuxPins);
QV_SETUP(kDownSampler, CLSID_SelvaneAudioChannelDownSampler, L"Selvane Audio Channel Down Sampler",
         kAudioMuxPins);
QV_SETUP(kPulseRegulator, CLSID_SelvanePulseRegulator, L"Selvane Pulse Regulator", kVideoTransformPins);
QV_SETUP(kTimeShifter, CLSID_SelvaneTimeShifter, L"Selvane Time Shifter", kAnyTransformPins);
QV_SETUP(kTimeCleaner, CLSID_SelvaneTimeCleaner, L"Selvane Time Cleaner", kAnyTransformPins);
QV_SETUP(kTimeDropper, CLSID_SelvaneTimeDropper, L"Selvane Time Dropper", kAnyTransformPins);
QV_SETUP(kTimeSpy, CLSID_SelvaneTimeSpy, L"Selvane Time Spy", kAnyTransformPins);
QV_SETUP(kDoubleBuffer, CLSID_SelvaneDoubleBuffer, L"Selvane Double Buffer", kAnyTransformPins);
QV_SETUP(k3dMixer, CLSID_Selvane3dMixer, L"Selvane 3D Mixer", kMixerPins);
QV_SETUP(kAsyncFileReader, CLSID_SelvaneAsyncFileReader, L"Selvane Async File Reader", kReaderPins);
QV_SETUP(kBmpEncoder, CLSID_SelvaneBmpEncoder, L"Selvane BMP Encoder", kVideoTransformPins);
QV_SETUP(kGifEncoder, CLSID_SelvaneGifEncoder, L"Selvane GIF Encoder", kVideoTransformPins);
QV_SETUP(kJpgEncoder, CLSID_SelvaneJpgEncoder, L"Selvane JPG Encoder", kVideoTransformPins);

// Name and class id are copied from the setup record, so a row cannot disagree with it. The null
// is the optional start-up routine, and the final pointer is what makes filter registration
// include the row.
#define QV_ROW(setup, create)                                                                                \
    { setup.strName, setup.clsID, create, nullptr, &setup }

} // namespace

// The DirectShow base library finds this table and its count by these exact external names, so
// both must stay outside the unnamed namespaces. A new filter needs a setup record above and a row
// here; without the row it can be neither created nor registered.
CFactoryTemplate g_Templates[] = {
    QV_ROW(kVideoScaler, CVideoScalerFilter::CreateInstance),
    QV_ROW(kColorConverter, CColorConverterFilter::CreateInstance),
    QV_ROW(kRgb24Converter, CRgb24ConverterFilter::CreateInstance),
    QV_ROW(kUyvyConverter, CUyvyConverterFilter::CreateInstance),
    QV_ROW(kSnapShoot, CSnapShootFilter::CreateInstance),
    QV_ROW(kQuickTimeDecoder, CQuickTimeDecoderFilter::CreateInstance),
    QV_ROW(kVideoTest, CVideoTestFilter::CreateInstance),
    QV_ROW(kAudioTest, CAudioTestFilter::CreateInstance),
    QV_ROW(kUntimedRenderer, CUntimedRendererFilter::CreateInstance),
    QV_ROW(kLameDll, CLameDllEncoderFilter::CreateInstance),
    QV_ROW(kQtDvExport, CQuickTimeDvExportFilter::CreateInstance),
    QV_ROW(kQtAifExport, CQuickTimeAifExportFilter::CreateInstance),
    QV_ROW(kFileWriter, CFileWriterFilter::CreateInstance),
    QV_ROW(kWavMux, CWavMuxFilter::CreateInstance),
    QV_ROW(kMp3Mux, CMp3MuxFilter::CreateInstance),
    QV_ROW(kLpcmDecoder, CLpcmDecoderFilter::CreateInstance),
    QV_ROW(kAudioResampler, CAudioResamplerFilter::CreateInstance),
    QV_ROW(kDownSampler, CAudioChannelFilter::CreateInstance),
    QV_ROW(kPulseRegulator, CPulseRegulatorFilter::CreateInstance),
    QV_ROW(kTimeShifter, CTimeShifterFilter::CreateInstance),
    QV_ROW(kTimeCleaner, CTimeCleanerFilter::CreateInstance),
    QV_ROW(kTimeDropper, CTimeDropperFilter::CreateInstance),
    QV_ROW(kTimeSpy, CTimeSpyFilter::CreateInstance),
    QV_ROW(kDoubleBuffer, CDoubleBufferFilter::CreateInstance),
    QV_ROW(k3dMixer, C3dMixFilter::CreateInstance),
    QV_ROW(kAsyncFileReader, CAsyncFileReaderFilter::CreateInstance),
    QV_ROW(kBmpEncoder, CBmpEncoderFilter::CreateInstance),
    QV_ROW(kGifEncoder, CGifEncoderFilter::CreateInstance),
    QV_ROW(kJpgEncoder, CJpgEncoderFilter::CreateInstance),
};
// Derived from the table, so adding or removing a row needs no change here.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

// The property pages: created by class id like the filters, but no filter
// rows, so the filter registration never lists them.
namespace {

// The last field is null because a page has no pins or merit to register. RegisterPages writes the
// class entries for these rows instead.
const CFactoryTemplate kPages[] = {
    {L"Video Color Property Page", &CLSID_VideoColorPropertyPage, CVideoColorPage::CreateInstance, nullptr,
     nullptr},
    {L"Video Scaling Property Page", &CLSID_VideoScalingPropertyPage, CVideoScalingPage::CreateInstance,
     nullptr, nullptr},
    {L"Video Size Property Page", &CLSID_VideoSizePropertyPage, CVideoSizePage::CreateInstance, nullptr,
     nullptr},
    {L"Video Specify Property Page", &CLSID_VideoSpecifyPropertyPage, CVideoSpecifyPage::CreateInstance,
     nullptr, nullptr},
    {L"Frame Rate Property Page", &CLSID_PulseRegulatorPropertyPage, CFrameRatePage::CreateInstance, nullptr,
     nullptr},
};

// Adds or removes the class entry of each page. One page's failure does not stop the loop, so as
// many entries as possible are handled.
HRESULT RegisterPages(bool registering) {
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(GetModuleInstance(), path, MAX_PATH);
    // Zero means the call failed, and a result of MAX_PATH means the path was cut. Registering a
    // cut path would point COM at a file that is not this module.
    if (length == 0 || length >= MAX_PATH)
        return E_FAIL;
    HRESULT result = S_OK;
    for (const CFactoryTemplate& page : kPages) {
        HRESULT hr = registering ? AMovieSetupRegisterServer(*page.m_ClsID, page.m_Name, path)
                                 : AMovieSetupUnregisterServer(*page.m_ClsID);
        // Keeps the first failure: if the second page fails and the third succeeds, the caller
        // still gets the second page's error.
        if (SUCCEEDED(result))
            result = hr;
    }
    return result;
}

} // namespace

// The module's class-object entry: the pages first, then the filter table.
STDAPI ModuleGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    // Checked before the next line writes through the pointer; from there on, each failure met in
    // the page search leaves the caller with a null object.
    CheckPointer(object, E_POINTER);
    *object = nullptr;
    for (const CFactoryTemplate& page : kPages) {
        if (!page.IsClassID(clsid))
            continue;
        // A class factory offers just these two interfaces, so anything else is refused before an
        // object is allocated.
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
            return E_NOINTERFACE;
        CClassFactory* factory = new (std::nothrow) CClassFactory(&page);
        if (!factory)
            return E_OUTOFMEMORY;
        // This reference belongs to the caller, who ends the factory's life by releasing it.
        factory->AddRef();
        *object = static_cast<IClassFactory*>(factory);
        return S_OK;
    }
    // Not a page: the base library looks the id up in g_Templates and gives its own error if it is
    // not there either.
    return DllGetClassObject(clsid, riid, object);
}

// The module carries the system's FFmpeg libraries, which cannot be unloaded
// and loaded again in one process: once used, it stays loaded.
static void KeepModuleLoaded() {
    HMODULE self = nullptr;
    // The function's own address identifies the module, so no file name is needed. The pin flag
    // holds the module until the process ends, however often FreeLibrary is called, so the handle
    // received is not used further.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&KeepModuleLoaded), &self);
}

// The base library does its own set-up and clean-up in DllEntryPoint, so each notice is forwarded
// unchanged.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return DllEntryPoint(instance, reason, reserved);
}

STDAPI DllRegisterServer() {
    KeepModuleLoaded();
    // TRUE registers the rows of g_Templates. The pages follow only if that worked; otherwise the
    // filter error is returned and no page is written.
    HRESULT hr = AMovieDllRegisterServer2(TRUE);
    return SUCCEEDED(hr) ? RegisterPages(true) : hr;
}

STDAPI DllUnregisterServer() {
    KeepModuleLoaded();
    // The filters are unregistered even when a page fails, so one bad entry does not leave the
    // rest behind.
    HRESULT pages = RegisterPages(false);
    HRESULT hr = AMovieDllRegisterServer2(FALSE);
    // A filter failure takes precedence; the page result is reported only when the filters went
    // through.
    return SUCCEEDED(hr) ? pages : hr;
}
