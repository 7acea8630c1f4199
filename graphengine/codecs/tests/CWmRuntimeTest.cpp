#include "platform/gtest/WineGTest.h"

#include "graphengine/codecs/CWmProfile2.h"

#include <memory>

namespace {

typedef HRESULT(WINAPI* TCreateProfileManager)(IWMProfileManager**);

} // namespace

// The platform's own runtime implements only part of the profile calls: what
// it lacks makes the profile operations give nothing, never fail hard.
TEST(CWmProfile2, ThePlatformRuntimeFailsCleanlyWhereItHasNoImplementation) {
    HMODULE runtime = LoadLibraryA("wmvcore.dll");
    ASSERT_NE(nullptr, runtime);
    auto create = reinterpret_cast<TCreateProfileManager>(
        reinterpret_cast<void*>(GetProcAddress(runtime, "WMCreateProfileManager")));
    ASSERT_NE(nullptr, create);
    IWMProfileManager* manager = nullptr;
    ASSERT_TRUE(SUCCEEDED(create(&manager)) && manager);

    // Wine answers neither system profiles nor new ones: a profile the
    // runtime cannot give leaves a wrapper without one.
    DWORD count = 0;
    if (FAILED(manager->GetSystemProfileCount(&count)))
        count = 0;
    IWMProfile* profile = nullptr;
    if (count > 0)
        manager->LoadSystemProfile(0, &profile);
    else if (FAILED(manager->CreateEmptyProfile(WMT_VER_9_0, &profile)))
        profile = nullptr;
    {
        CWmProfile2 wrapped(manager, profile);
        std::unique_ptr<CWmProfile2> clone(wrapped.CloneWith(320, 240, 25.0, false));
        wrapped.MakeVideoOnly();
        wrapped.Modify(320, 240, 25.0);
        if (!profile) {
            EXPECT_EQ(nullptr, clone);
            EXPECT_EQ(nullptr, wrapped.CloneProfile());
            EXPECT_FALSE(wrapped.Dump());
            EXPECT_TRUE(wrapped.GetName().IsEmpty());
            EXPECT_EQ(0u, wrapped.GetBitrate());
        }
        CWmProfile2 copy(wrapped);
        EXPECT_EQ(manager, copy.GetProfileManager());
    }
    EXPECT_EQ(0u, manager->Release());
    FreeLibrary(runtime);
}
