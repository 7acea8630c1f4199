/*
 * Finds a DirectShow filter in a device category by walking the system's monikers and comparing
 * their names. BindDeviceByName gets a moniker's names as ANSI strings from the two helpers, which
 * return an empty string for a name that cannot be read, and it hands back the first match that
 * also binds. COM must be initialized on the calling thread.
 */
#include "graphengine/chains/UDeviceMoniker.h"

#include <ocidl.h>
#include <oleauto.h>
#include <uuids.h>

namespace {

CString MonikerName(IMoniker* moniker) {
    CString text;
    LPOLESTR name = nullptr;
    if (SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &name)) && name) {
        // The first conversion only measures. A length of -1 makes the size count the terminator,
        // so "abc" gives 4 and GetBuffer is given room for it.
        int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
        if (size > 0) {
            WideCharToMultiByte(CP_ACP, 0, name, -1, text.GetBuffer(size), size, nullptr, nullptr);
            text.ReleaseBuffer();
        }
        CoTaskMemFree(name);
    }
    return text;
}

CString FriendlyName(IMoniker* moniker) {
    CString text;
    IPropertyBag* bag = nullptr;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))))
        return text;
    VARIANT value;
    VariantInit(&value);
    // Only a BSTR is read; a missing or differently typed value gives an empty string.
    if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && V_VT(&value) == VT_BSTR) {
        int size = WideCharToMultiByte(CP_ACP, 0, V_BSTR(&value), -1, nullptr, 0, nullptr, nullptr);
        if (size > 0) {
            WideCharToMultiByte(CP_ACP, 0, V_BSTR(&value), -1, text.GetBuffer(size), size, nullptr, nullptr);
            text.ReleaseBuffer();
        }
    }
    VariantClear(&value);
    bag->Release();
    return text;
}

} // namespace

IBaseFilter* BindDeviceByName(REFCLSID category, const char* friendlyName, const char* deviceName,
                              bool deviceNameOnly) {
    CString wanted(friendlyName ? friendlyName : "");
    CString device(deviceName ? deviceName : "");
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))))
        return nullptr;
    IEnumMoniker* monikers = nullptr;
    // S_FALSE: the category is empty.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK || !monikers) {
        devices->Release();
        return nullptr;
    }
    IBaseFilter* found = nullptr;
    IMoniker* moniker = nullptr;
    while (!found && monikers->Next(1, &moniker, nullptr) == S_OK) {
        // An empty device name turns deviceNameOnly off, so the friendly name decides then.
        bool match =
            deviceNameOnly && !device.IsEmpty()
                ? MonikerName(moniker) == device
                : FriendlyName(moniker) == wanted && (device.IsEmpty() || MonikerName(moniker) == device);
        if (match) {
            // A match that fails to bind leaves found null, and the loop goes on to the next
            // moniker.
            IBaseFilter* filter = nullptr;
            if (SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                                reinterpret_cast<void**>(&filter))))
                found = filter;
        }
        moniker->Release();
    }
    monikers->Release();
    devices->Release();
    return found;
}
