/*
 * Checks that opening a 48 to 24 kHz conversion loads no module with ".acm" in its name, and that
 * the conversion then yields the right length. The loader reports modules to RecordLoad, which
 * gathers their names while Open runs; the names are examined after the callback has been removed.
 */
#include "platform/gtest/WineGTest.h"

#include "commonfilters/audio/CAcmPcmConverter.h"

#include <winternl.h>

#include <string>
#include <vector>

namespace {

typedef NTSTATUS(WINAPI* TRegister)(ULONG, PLDR_DLL_NOTIFICATION_FUNCTION, void*, void**);
typedef NTSTATUS(WINAPI* TUnregister)(void*);

enum : ULONG { kLoaded = 1 };

void CALLBACK RecordLoad(ULONG reason, LDR_DLL_NOTIFICATION_DATA* data, void* names) {
    // Unloads are reported to the same callback and do not count here.
    if (reason != kLoaded || !data->Loaded.BaseDllName)
        return;
    const UNICODE_STRING* name = data->Loaded.BaseDllName;
    std::string text;
    // Length is in bytes and no terminating null is relied on: a Length of 12 gives 6 characters.
    for (USHORT i = 0; i < name->Length / sizeof(WCHAR); ++i)
        text += char(name->Buffer[i] < 128 ? name->Buffer[i] : '?');
    static_cast<std::vector<std::string>*>(names)->push_back(text);
}

template <typename T> T Export(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

// Opening a rate conversion asks the manager's PCM converter at once: asked
// for any driver, the manager loaded and asked every codec first, which a
// conversion's start waited for.
TEST(CAcmPcmConverter, ConvertsWithoutLoadingTheCodecs) {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    TRegister add = Export<TRegister>(ntdll, "LdrRegisterDllNotification");
    TUnregister remove = Export<TUnregister>(ntdll, "LdrUnregisterDllNotification");
    ASSERT_TRUE(add && remove);
    std::vector<std::string> loaded;
    void* cookie = nullptr;
    ASSERT_EQ(0, add(0, RecordLoad, &loaded, &cookie));

    CAcmPcmConverter converter;
    converter.SetInputFormat(48000, 2, 16);
    converter.SetOutputFormat(24000, 2, 16);
    const bool opened = converter.Open();
    // Removed before the next check that can leave the test, because the callback holds a pointer
    // to the local vector.
    remove(cookie);
    ASSERT_TRUE(opened);
    for (const std::string& name : loaded)
        EXPECT_EQ(std::string::npos, name.find(".acm")) << name << " was loaded";

    // One second of silence: 48000 frames of 4 bytes go in, 24000 * 4 = 96000 bytes must come out.
    std::vector<BYTE> second(48000 * 4, 0), out(converter.GetBufferSize());
    DWORD bytes = DWORD(out.size());
    double start = 0, duration = 0;
    ASSERT_TRUE(converter.Convert(second.data(), DWORD(second.size()), out.data(), bytes, start, duration));
    EXPECT_EQ(96000u, bytes);
    EXPECT_DOUBLE_EQ(1.0, duration);
}
