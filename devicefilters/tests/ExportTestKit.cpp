/*
 * Prepares the test process for the device filters and holds helpers for pins, text and ffprobe
 * answers. The environment object is handed to googletest during static initialisation, so its
 * SetUp runs before the first test and leaves the module registered.
 */
#include "devicefilters/tests/ExportTestKit.h"

#include "devicefilters/tests/MediaProbe.h"
#include "platform/gtest/WineGTest.h"

#include <cstdlib>

namespace {

// COM for the test thread, the bridge's folder and the module's registration.
class DeviceModuleEnvironment : public ::testing::Environment {
public:
    // The bridge's folder is stored before the module is loaded and registered. The module is
    // never freed here, so it stays loaded for the tests.
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        MediaProbe::SetBridgeLocation(MediaProbe::ProgramFolder().c_str());
        HMODULE module = LoadLibraryA(DeviceModulePath().c_str());
        ASSERT_NE(nullptr, module);
        typedef HRESULT(STDAPICALLTYPE * Entry)();
        Entry entry =
            reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
        ASSERT_NE(nullptr, entry);
        ASSERT_EQ(S_OK, entry());
    }
    void TearDown() override { CoUninitialize(); }
};
::testing::Environment* const sDeviceEnvironment =
    ::testing::AddGlobalTestEnvironment(new DeviceModuleEnvironment);

} // namespace

std::string DeviceModulePath() { return MediaProbe::ProgramFolder() + "\\devicefilters.dll"; }

// Text that does not start with a number, such as N/A, gives 0 just like a missing key.
double Number(const std::map<std::string, std::string>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? 0.0 : std::atof(it->second.c_str());
}

std::string Text(const std::map<std::string, std::string>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

// The caller must release the returned pin; pins that do not match are released here. Inputs are
// searched before outputs.
IPin* FindNamedPin(IBaseFilter* filter, const char* name) {
    for (PIN_DIRECTION direction : {PINDIR_INPUT, PINDIR_OUTPUT})
        for (int i = 0;; ++i) {
            IPin* pin = FindPin(filter, direction, i);
            if (!pin)
                break;
            if (PinName(pin) == name)
                return pin;
            pin->Release();
        }
    return nullptr;
}

HRESULT ConnectToPin(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to, const char* pinName,
                     const AM_MEDIA_TYPE* type) {
    IPin* out = FindPin(from, PINDIR_OUTPUT);
    IPin* in = FindNamedPin(to, pinName);
    // ConnectDirect inserts no converter, so a type the input refuses fails the connection.
    HRESULT hr = out && in ? graph->ConnectDirect(out, in, type) : E_FAIL;
    if (out)
        out->Release();
    if (in)
        in->Release();
    return hr;
}

std::vector<WCHAR> Wide(const std::string& text) {
    // A text never needs more wide characters than it has bytes, so one extra element is enough
    // for the terminator.
    std::vector<WCHAR> wide(text.size() + 1, 0);
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), int(wide.size()));
    return wide;
}
