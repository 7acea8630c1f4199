/*
 * Walks one category of DirectShow's system device enumerator and hands each usable device to a
 * callback. Iterate binds each moniker's property bag through ReadFriendlyName and converts both
 * names with ToAnsi. Everything acquired in a pass is released before the next one.
 */
#include "graphengine/codecs/UDeviceIterator.h"

#include <dshow.h>

#include <string>

namespace {

std::string ToAnsi(const WCHAR* text) {
    if (!text)
        return std::string();
    // With a length of -1 the count includes the terminator: "Cam" gives 4, and the resize below
    // cuts the string back to 3.
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

bool ReadFriendlyName(IMoniker* moniker, std::string& name) {
    IPropertyBag* bag = nullptr;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) ||
        !bag)
        return false;
    VARIANT value;
    VariantInit(&value);
    bool ok = SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && V_VT(&value) == VT_BSTR;
    if (ok)
        name = ToAnsi(V_BSTR(&value));
    // Clearing frees the BSTR, so the name has to be copied out first.
    VariantClear(&value);
    bag->Release();
    return ok;
}

} // namespace

int UDeviceIterator::Iterate(REFGUID category, TDeviceCallback callback, void* context) {
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_ALL, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))) ||
        !devices)
        return 0;
    int count = 0;
    IEnumMoniker* monikers = nullptr;
    // S_FALSE and no enumerator: the category holds no device.
    if (devices->CreateClassEnumerator(category, &monikers, 0) == S_OK && monikers) {
        IMoniker* moniker = nullptr;
        while (monikers->Next(1, &moniker, nullptr) == S_OK && moniker) {
            LPOLESTR display = nullptr;
            std::string friendly;
            if (SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &display)) && display &&
                ReadFriendlyName(moniker, friendly)) {
                // The moniker and both strings last just for this call; a callback that keeps the
                // moniker must AddRef it. Without a callback the devices are still counted.
                if (callback)
                    callback(context, moniker, friendly.c_str(), ToAnsi(display).c_str(), 0);
                ++count;
            }
            // The display name may exist although the friendly name failed, so it is freed outside
            // the branch.
            if (display)
                CoTaskMemFree(display);
            moniker->Release();
            moniker = nullptr;
        }
        monikers->Release();
    }
    devices->Release();
    return count;
}
