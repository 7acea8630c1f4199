/*
 * Tests the filter module from outside, as a COM server: its class factories, its count of live
 * objects and its registration. The Module fixture loads the library by path and fetches its two
 * exports, so the factory tests need no registry entries. The registration test runs regsvr32 on
 * the module and checks the result in two places, the class keys under HKEY_CLASSES_ROOT and the
 * filter mapper. It then unregisters the module and expects both to be empty again.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/dshowbase/tests/GraphHelpers.h"
#include "platform/dshowbase/tests/TestFilters.h"

#include <strmif.h>
#include <uuids.h>

namespace {
typedef HRESULT(WINAPI* GetClassObjectFn)(REFCLSID, REFIID, void**);
typedef HRESULT(WINAPI* CanUnloadFn)();

// The test module loaded by path, as COM loads an in-process server.
class Module : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(NULL, COINIT_MULTITHREADED);
        module = LoadLibraryA(TestModulePath().c_str());
        ASSERT_NE(nullptr, module) << GetLastError();
        getClassObject = (GetClassObjectFn)(void*)GetProcAddress(module, "DllGetClassObject");
        canUnload = (CanUnloadFn)(void*)GetProcAddress(module, "DllCanUnloadNow");
        ASSERT_NE(nullptr, getClassObject);
        ASSERT_NE(nullptr, canUnload);
    }
    void TearDown() override {
        FreeLibrary(module);
        CoUninitialize();
    }

    // The caller owns the returned reference and must release it, because a live factory would
    // confuse the checks of DllCanUnloadNow. On failure the result is NULL and the test is marked
    // as failed.
    IClassFactory* Factory(REFCLSID clsid) {
        IClassFactory* factory = NULL;
        EXPECT_EQ(S_OK, getClassObject(clsid, IID_IClassFactory, (void**)&factory));
        return factory;
    }

    HMODULE module = NULL;
    GetClassObjectFn getClassObject = NULL;
    CanUnloadFn canUnload = NULL;
};

// A NULL subkey reads the class key itself, and a NULL value reads the key's default value. Only
// string values are accepted, so a value of another type counts as absent.
bool ClassKeyHas(REFCLSID clsid, const char* subkey, const char* value, std::string* data) {
    WCHAR wide[64];
    StringFromGUID2(clsid, wide, 64);
    char guid[64];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, guid, 64, NULL, NULL);
    std::string key = std::string("CLSID\\") + guid + (subkey != NULL ? std::string("\\") + subkey : "");
    char buffer[MAX_PATH] = "";
    DWORD size = sizeof(buffer);
    LONG rc = RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, NULL, buffer, &size);
    if (data != NULL)
        *data = buffer;
    return rc == ERROR_SUCCESS;
}

// The registered filters that take the source's raw video in.
int MatchingFilters(const GUID& subtype, REFCLSID wanted) {
    // Returns -1 when the mapper cannot be created, so that failure is not mistaken for zero
    // matches, which the test expects after unregistering.
    IFilterMapper2* mapper = NULL;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                (void**)&mapper)))
        return -1;
    // The mapper takes its input types as pairs of major type and subtype; the count of 1 passed
    // below means one pair, not one GUID.
    GUID types[2] = {MEDIATYPE_Video, subtype};
    IEnumMoniker* monikers = NULL;
    int found = 0;
    if (SUCCEEDED(mapper->EnumMatchingFilters(&monikers, 0, FALSE, MERIT_DO_NOT_USE, TRUE, 1, types, NULL,
                                              NULL, FALSE, FALSE, 0, NULL, NULL, NULL)) &&
        monikers != NULL) {
        IMoniker* moniker = NULL;
        while (monikers->Next(1, &moniker, NULL) == S_OK) {
            IPropertyBag* bag = NULL;
            // The moniker's property bag gives the filter's class without creating the filter, so
            // listing the matches loads no filter modules.
            if (SUCCEEDED(moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, (void**)&bag))) {
                VARIANT var;
                VariantInit(&var);
                if (SUCCEEDED(bag->Read(L"CLSID", &var, NULL)) && V_VT(&var) == VT_BSTR) {
                    CLSID clsid;
                    if (SUCCEEDED(CLSIDFromString(V_BSTR(&var), &clsid)) && IsEqualCLSID(clsid, wanted))
                        ++found;
                }
                VariantClear(&var);
                bag->Release();
            }
            moniker->Release();
        }
        monikers->Release();
    }
    mapper->Release();
    return found;
}
} // namespace

TEST_F(Module, ClassFactoryCreatesEachFilterAndTheModuleCountsItsObjects) {
    const CLSID* classes[] = {&CLSID_TestSource, &CLSID_TestInvert, &CLSID_TestInPlace, &CLSID_TestSink};
    for (const CLSID* clsid : classes) {
        IClassFactory* factory = Factory(*clsid);
        ASSERT_NE(nullptr, factory);
        IBaseFilter* filter = NULL;
        ASSERT_EQ(S_OK, factory->CreateInstance(NULL, IID_IBaseFilter, (void**)&filter));
        factory->Release();
        // The factory is already released, so the filter alone must keep the module in use.
        EXPECT_EQ(S_FALSE, canUnload());
        CLSID got;
        EXPECT_EQ(S_OK, filter->GetClassID(&got));
        EXPECT_TRUE(IsEqualCLSID(*clsid, got));
        EXPECT_EQ(0u, filter->Release());
        EXPECT_EQ(S_OK, canUnload()) << "nothing of the module is left";
    }
}

TEST_F(Module, ClassFactoryRefusesWhatItCannotMake) {
    // Starts as a non-null value so that the checks below can tell a pointer cleared by the
    // failing call from one left untouched.
    void* p = (void*)1;
    // A real class, but one that belongs to another server: the module answers just for its own
    // classes.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(CLSID_FilterGraph, IID_IClassFactory, &p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(E_NOINTERFACE, getClassObject(CLSID_TestSink, IID_IBaseFilter, &p));

    IClassFactory* factory = Factory(CLSID_TestSink);
    ASSERT_NE(nullptr, factory);
    // Any outer object: the factory refuses before touching it.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&p);
    p = (void*)1;
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, IID_IBaseFilter, &p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(NULL, IID_IAsyncReader, &p));
    EXPECT_EQ(nullptr, p);
    // A locked server stays loaded with no object alive.
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(S_FALSE, canUnload());
    // The lock belongs to the module and not to the factory that set it: that factory is gone, and
    // a new one of the same class can undo it.
    factory = Factory(CLSID_TestSink);
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(S_OK, canUnload());
}

TEST_F(Module, RegistersClassesAndFiltersAndRemovesThemAgain) {
    const std::string path = TestModulePath();
    // Registering twice leaves one registration.
    ASSERT_EQ(0u, RunRegsvr32(path, false));
    // Were a second entry added, the count of matching filters below would be 2 instead of 1.
    ASSERT_EQ(0u, RunRegsvr32(path, false));
    std::string data;
    const CLSID* classes[] = {&CLSID_TestSource, &CLSID_TestInvert, &CLSID_TestInPlace, &CLSID_TestSink};
    for (const CLSID* clsid : classes) {
        EXPECT_TRUE(ClassKeyHas(*clsid, "InprocServer32", "ThreadingModel", &data));
        EXPECT_EQ("Both", data);
        EXPECT_TRUE(ClassKeyHas(*clsid, "InprocServer32", NULL, &data));
        // A substring is compared because the registered value is a full path that depends on
        // where the module lies.
        EXPECT_NE(std::string::npos, data.find("dshowbase_testfilters.dll")) << data;
    }
    EXPECT_TRUE(ClassKeyHas(CLSID_TestInvert, NULL, NULL, &data));
    EXPECT_EQ("Test Invert", data);
    EXPECT_EQ(1, MatchingFilters(MEDIASUBTYPE_TestRaw, CLSID_TestInvert));
    // The inverted subtype is not among the filter's registered inputs, so a search by input type
    // must not find it.
    EXPECT_EQ(0, MatchingFilters(MEDIASUBTYPE_TestInverted, CLSID_TestInvert));

    IBaseFilter* filter = CreateFilter(CLSID_TestInvert);
    ASSERT_NE(nullptr, filter);
    filter->Release();

    // The second argument selects unregistering; the class keys and the mapper entry must both be
    // gone afterwards.
    ASSERT_EQ(0u, RunRegsvr32(path, true));
    for (const CLSID* clsid : classes)
        EXPECT_FALSE(ClassKeyHas(*clsid, NULL, NULL, NULL));
    EXPECT_EQ(0, MatchingFilters(MEDIASUBTYPE_TestRaw, CLSID_TestInvert));
    IBaseFilter* gone = NULL;
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(CLSID_TestInvert, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter, (void**)&gone));
    // Removing again is no failure.
    EXPECT_EQ(0u, RunRegsvr32(path, true));
}
