/*
 * Tests the filter module as a whole: its registry entries, the merit of its filters, the creation
 * of each class and the unload check. kRows lists the expected classes and drives the registration
 * and creation tests, so a new class needs a row there to be covered. Registration is written and
 * removed through RegisterModule and read back from the registry and the filter mapper. The
 * registration test has to leave the module registered at its end.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/video/tests/TestGraph.h"
#include "contracts/FilterInterfaces.h"

#include <uuids.h>

#include <cstring>
#include <string>

namespace {

// built tells the creation test what to expect: a working filter when true, E_NOTIMPL and a null
// pointer when false. Registration is checked in either case.
struct Row {
    const GUID* clsid;
    const char* name;
    bool built;
};

// Every row of the module's class table, in its order.
const Row kRows[] = {
    {&CLSID_SelvaneVideoScaler, "Selvane Video Scaler", true},
    {&CLSID_SelvaneColorConverter, "Selvane Color Converter", true},
    {&CLSID_SelvaneRgb24Converter, "Selvane RGB24 Converter", true},
    {&CLSID_SelvaneUyvyConverter, "Selvane UYVY Converter", true},
    {&CLSID_SelvaneSnapShoot, "Selvane Snap Shoot", true},
    {&CLSID_SelvaneQuickTimeDecoder, "Selvane QuickTime Decoder", true},
    {&CLSID_SelvaneVideoTestFilter, "Selvane Video Test Filter", true},
    {&CLSID_SelvaneAudioTestFilter, "Selvane Audio Test Filter", true},
    {&CLSID_SelvaneUntimedRenderer, "Selvane Untimed Renderer", true},
    {&CLSID_SelvaneLameDllInterface, "Selvane Lame DLL Interface", true},
    {&CLSID_SelvaneQtDvExport, "Selvane QT DV Export", true},
    {&CLSID_SelvaneQtAifExport, "Selvane QT AIF Export", true},
    {&CLSID_SelvaneFileWriter, "Selvane File Writer", true},
    {&CLSID_SelvaneWavMux, "Selvane Wav Mux", true},
    {&CLSID_SelvaneMp3Mux, "Selvane Mp3 Mux", true},
    {&CLSID_SelvaneLpcmDecoder, "Selvane LPCM Decoder", true},
    {&CLSID_SelvaneAudioResampler, "Selvane Audio Resampler", true},
    {&CLSID_SelvaneAudioChannelDownSampler, "Selvane Audio Channel Down Sampler", true},
    {&CLSID_SelvanePulseRegulator, "Selvane Pulse Regulator", true},
    {&CLSID_SelvaneTimeShifter, "Selvane Time Shifter", true},
    {&CLSID_SelvaneTimeCleaner, "Selvane Time Cleaner", true},
    {&CLSID_SelvaneTimeDropper, "Selvane Time Dropper", true},
    {&CLSID_SelvaneTimeSpy, "Selvane Time Spy", true},
    {&CLSID_SelvaneDoubleBuffer, "Selvane Double Buffer", true},
    {&CLSID_Selvane3dMixer, "Selvane 3D Mixer", true},
    {&CLSID_SelvaneAsyncFileReader, "Selvane Async File Reader", true},
    {&CLSID_SelvaneBmpEncoder, "Selvane BMP Encoder", true},
    {&CLSID_SelvaneGifEncoder, "Selvane GIF Encoder", true},
    {&CLSID_SelvaneJpgEncoder, "Selvane JPG Encoder", true},
};

// The text is 38 characters long with its braces, so 40 leave room for the null. The braces are
// needed, as the registry keys are named with them.
std::string GuidText(const GUID& g) {
    WCHAR wide[40];
    StringFromGUID2(g, wide, 40);
    char text[40];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

// The default value (or a named one) of a key under HKEY_CLASSES_ROOT; empty when absent.
bool ReadClassesValue(const std::string& key, const char* value, std::string& text) {
    // The result tells whether the key exists, not the value: a missing value gives true and an
    // empty text. If the key is missing, text keeps what it held before.
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return false;
    char buffer[MAX_PATH] = {};
    // Holds back the last byte of the zeroed buffer, because registry strings may be stored
    // without a closing null.
    DWORD size = sizeof(buffer) - 1, type = 0;
    const bool ok = RegQueryValueExA(hkey, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                    ERROR_SUCCESS;
    RegCloseKey(hkey);
    text = ok ? buffer : "";
    return true;
}

// The class id, with the braces from GuidText, is appended directly, so the closing backslash must
// stay.
const char kFilterInstances[] = "CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\";

} // namespace

TEST(FilterModule, RegistersEveryFilterOnceAndRemovesThemAll) {
    ASSERT_EQ(S_OK, RegisterModule(true));
    // Registering over existing entries must succeed too and lead to the same result.
    ASSERT_EQ(S_OK, RegisterModule(true));
    const std::string module = ModulePath();
    for (const Row& row : kRows) {
        const std::string id = GuidText(*row.clsid);
        std::string text;
        ASSERT_TRUE(ReadClassesValue("CLSID\\" + id, nullptr, text)) << row.name;
        EXPECT_EQ(row.name, text);
        ASSERT_TRUE(ReadClassesValue("CLSID\\" + id + "\\InprocServer32", nullptr, text)) << row.name;
        // Windows paths ignore case, so the stored path may differ from the module's in that.
        EXPECT_EQ(0, lstrcmpiA(module.c_str(), text.c_str())) << text;
        // The result needs no check: if the read failed, text would be empty or still hold the
        // module path, and the comparison below would fail.
        ReadClassesValue("CLSID\\" + id + "\\InprocServer32", "ThreadingModel", text);
        EXPECT_EQ("Both", text) << row.name;
        ASSERT_TRUE(ReadClassesValue(kFilterInstances + id, "FriendlyName", text)) << row.name;
        EXPECT_EQ(row.name, text);
    }

    // Registered with their pins and the lowest merit: the mapper never picks them on its own.
    IFilterMapper2* mapper = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                     reinterpret_cast<void**>(&mapper)));
    IEnumMoniker* found = nullptr;
    // A pair of major type and subtype; the null subtype stands for any.
    GUID video[2] = {MEDIATYPE_Video, GUID_NULL};
    // Asks for filters above MERIT_DO_NOT_USE with an input pin that takes video. A filter
    // registered with a higher merit would turn up in this list and be counted.
    ASSERT_EQ(S_OK,
              mapper->EnumMatchingFilters(&found, 0, FALSE, MERIT_DO_NOT_USE + 1, TRUE, 1, video, nullptr,
                                          nullptr, FALSE, FALSE, 0, nullptr, nullptr, nullptr));
    IMoniker* moniker = nullptr;
    int ours = 0;
    while (found->Next(1, &moniker, nullptr) == S_OK) {
        IPropertyBag* bag = nullptr;
        if (SUCCEEDED(
                moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)))) {
            VARIANT v;
            VariantInit(&v);
            // The 14 bytes are the seven two-byte characters of the prefix, so the rest of the
            // name does not matter.
            if (SUCCEEDED(bag->Read(L"FriendlyName", &v, nullptr)) && V_VT(&v) == VT_BSTR &&
                memcmp(V_BSTR(&v), L"Selvane", 14) == 0)
                ++ours;
            // Frees the string that Read may have returned, whether or not the name matched.
            VariantClear(&v);
            bag->Release();
        }
        moniker->Release();
    }
    found->Release();
    mapper->Release();
    EXPECT_EQ(0, ours);

    // After this, false from ReadClassesValue means that the key itself is gone, not just its
    // value.
    ASSERT_EQ(S_OK, RegisterModule(false));
    for (const Row& row : kRows) {
        const std::string id = GuidText(*row.clsid);
        std::string text;
        EXPECT_FALSE(ReadClassesValue("CLSID\\" + id, nullptr, text)) << row.name;
        EXPECT_FALSE(ReadClassesValue(kFilterInstances + id, nullptr, text)) << row.name;
    }
    ASSERT_EQ(S_OK, RegisterModule(true)); // for the other tests
}

TEST(FilterModule, EveryClassCreatesItsFilterOrAnswersNotYet) {
    for (const Row& row : kRows) {
        HRESULT hr = S_OK;
        IBaseFilter* filter = CreateFilter(*row.clsid, &hr);
        if (!row.built) {
            EXPECT_EQ(E_NOTIMPL, hr) << row.name;
            EXPECT_EQ(nullptr, filter);
            continue;
        }
        ASSERT_NE(nullptr, filter) << row.name << " " << std::hex << hr;
        CLSID id;
        // Asks the object for its own id, which catches a class table row that creates the wrong
        // filter.
        EXPECT_EQ(S_OK, filter->GetClassID(&id));
        EXPECT_TRUE(id == *row.clsid) << row.name;
        // Zero shows that a new filter holds no reference to itself, so a single release destroys
        // it.
        EXPECT_EQ(0u, filter->Release()) << row.name;
    }
}

TEST(FilterModule, UnloadsOnlyWhenNoObjectIsLeft) {
    // Finds the module only if it is already loaded, and takes no reference to it.
    HMODULE module = GetModuleHandleA(ModulePath().c_str());
    ASSERT_NE(nullptr, module);
    typedef HRESULT(STDAPICALLTYPE * CanUnload)();
    CanUnload canUnload =
        reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_NE(nullptr, canUnload);
    IBaseFilter* filter = CreateFilter(CLSID_SelvaneUntimedRenderer);
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(S_FALSE, canUnload());
    filter->Release();
    // The count covers the whole module, so an object left over from an earlier test in the same
    // process would make this fail as well.
    EXPECT_EQ(S_OK, canUnload());
}
