/*
 * Checks the wrapper around a Windows Media profile and the list that sorts such wrappers by
 * version and name. FakeWmRuntime stands in for the real runtime: it makes the profiles, counts
 * references and can be told to fail. Most tests therefore check two things, the visible result
 * and the counts left once the wrappers are gone. The runtime is declared first in each test
 * because it must outlive the wrappers that release into it.
 */
#include "platform/gtest/WineGTest.h"

#include "graphengine/codecs/CWmProfilesInfo.h"
#include "graphengine/codecs/tests/FakeWmRuntime.h"
#include "mfcutils/persist/UDirectoryUtils.h"

#include <memory>

TEST(CWmProfile2, TakesItsDescriptionFromTheProfile) {
    FakeWmRuntime runtime;
    FakeProfile* profile = runtime.MakeProfile("Video for broadband (250 Kbps)", 320, 240, true);
    {
        // The wrapper adds a reference to the manager but takes over the one that came with the
        // profile. The manager thus stands at 2, with the runtime's own, and the profile at 1.
        CWmProfile2 wrapped(runtime.manager, profile);
        EXPECT_EQ(CString("Video for broadband (250 Kbps)"), wrapped.GetName());
        EXPECT_TRUE(wrapped.GetHasVideo());
        EXPECT_TRUE(wrapped.GetHasAudio());
        EXPECT_EQ(128000u, wrapped.GetBitrate()) << "the last stream's";
        EXPECT_EQ(2, runtime.manager->refs);
        EXPECT_EQ(1, profile->refs);
        EXPECT_EQ(profile, wrapped.GetProfile());
    }
    EXPECT_EQ(1, runtime.manager->refs);
    EXPECT_EQ(0, profile->refs) << "the wrapper took the caller's reference over";
    EXPECT_FALSE(runtime.OverReleased());

    FakeProfile* videoOnly = runtime.MakeProfile("Screen", 640, 480, false);
    CWmProfile2 screen(runtime.manager, videoOnly);
    EXPECT_TRUE(screen.GetHasVideo());
    // The profile was made without an audio stream, so the bitrate below is that of the video
    // stream.
    EXPECT_FALSE(screen.GetHasAudio());
    EXPECT_EQ(800000u, screen.GetBitrate());
}

TEST(CWmProfile2, CopiesTakeReferencesOfTheirOwn) {
    FakeWmRuntime runtime;
    FakeProfile* first = runtime.MakeProfile("first", 320, 240, false);
    FakeProfile* second = runtime.MakeProfile("second", 320, 240, false);
    {
        auto original = std::make_unique<CWmProfile2>(runtime.manager, first);
        CWmProfile2 copy(*original);
        // The original and the copy hold the profile; the manager has 3 with the runtime's own
        // reference.
        EXPECT_EQ(2, first->refs);
        EXPECT_EQ(3, runtime.manager->refs);
        EXPECT_EQ(CString("first"), copy.GetName());

        CWmProfile2 other(runtime.manager, second);
        // Assignment releases what the target held and takes a reference to the new profile, which
        // then has three holders: original, copy and other.
        other = copy;
        EXPECT_EQ(0, second->refs) << "the replaced profile is released";
        EXPECT_EQ(3, first->refs);
        // Self-assignment must leave the count alone, even though the profile given up and the one
        // taken are the same.
        other = other;
        EXPECT_EQ(3, first->refs);

        // The original goes first: the copies still hold the profile.
        original.reset();
        EXPECT_EQ(2, first->refs);
        EXPECT_EQ(first, copy.GetProfile());
    }
    EXPECT_EQ(0, first->refs);
    EXPECT_EQ(1, runtime.manager->refs);
    EXPECT_FALSE(runtime.OverReleased());
}

TEST(CWmProfile2, CloneWithResizesAndDropsAudio) {
    FakeWmRuntime runtime;
    CWmProfile2 profile(runtime.manager, runtime.MakeProfile("Broadband", 640, 480, true));
    std::unique_ptr<CWmProfile2> clone(profile.CloneWith(320, 240, 25.0, false));
    ASSERT_NE(nullptr, clone);
    FakeProfile* cloned = static_cast<FakeProfile*>(clone->GetProfile());
    // The clone has to be a separate runtime object, since the changes made to it would otherwise
    // reach the source.
    ASSERT_NE(static_cast<IWMProfile*>(cloned), profile.GetProfile());
    ASSERT_EQ(1u, cloned->streams.size());
    const VIDEOINFOHEADER& info = cloned->Stored(0)->info;
    EXPECT_EQ(320, info.bmiHeader.biWidth);
    EXPECT_EQ(240, info.bmiHeader.biHeight);
    // Frame times count in units of 100 nanoseconds: 10,000,000 / 25 = 400000.
    EXPECT_EQ(400000, info.AvgTimePerFrame);
    // The source and target rectangles follow the new size along with the bitmap header.
    EXPECT_EQ(320, info.rcSource.right);
    EXPECT_EQ(240, info.rcTarget.bottom);
    EXPECT_EQ(CString("Broadband"), clone->GetName());
    EXPECT_TRUE(clone->GetHasAudio()) << "described before the streams were dropped";

    FakeProfile* source = static_cast<FakeProfile*>(profile.GetProfile());
    // The source still has both streams and its width of 640.
    EXPECT_EQ(2u, source->streams.size());
    EXPECT_EQ(640, source->Stored(0)->info.bmiHeader.biWidth);

    std::unique_ptr<CWmProfile2> withAudio(profile.CloneWith(320, 240, 25.0, true));
    ASSERT_NE(nullptr, withAudio);
    EXPECT_EQ(2u, static_cast<FakeProfile*>(withAudio->GetProfile())->streams.size());
    std::unique_ptr<CWmProfile2> videoOnly(profile.CloneVideoOnly());
    ASSERT_NE(nullptr, videoOnly);
    EXPECT_EQ(1u, static_cast<FakeProfile*>(videoOnly->GetProfile())->streams.size());
    EXPECT_EQ(640, static_cast<FakeProfile*>(videoOnly->GetProfile())->Stored(0)->info.bmiHeader.biWidth);
}

TEST(CWmProfile2, ModifyChangesOnlyWhatItIsGiven) {
    // A 0 means that the value is not given. The size changes only when width and height are both
    // given, so 320 x 0 leaves 640 x 480, while a frame rate passed with it is still applied.
    struct Case {
        unsigned short width, height;
        double rate;
        // A negative height marks a top-down bitmap. Its sign has to survive the resize: -480
        // becomes -240, not 240.
        LONG startHeight;
        LONG width2, height2;
        // Starts at 333333, about 30 frames a second; 29.97 gives 10,000,000 / 29.97 = 333667
        // after rounding.
        REFERENCE_TIME frame;
        // The number of times a stream was written back: once when something changed, not at all
        // otherwise.
        int reconfigured;
    } cases[] = {
        {0, 0, 0.0, 480, 640, 480, 333333, 0},     {0, 0, 29.97, 480, 640, 480, 333667, 1},
        {320, 0, 0.0, 480, 640, 480, 333333, 0},   {320, 0, 25.0, 480, 640, 480, 400000, 1},
        {320, 240, 0.0, 480, 320, 240, 333333, 1}, {320, 240, 0.0, -480, 320, -240, 333333, 1},
    };
    for (const Case& c : cases) {
        FakeWmRuntime runtime;
        FakeProfile* fake = runtime.MakeProfile("p", 640, c.startHeight, true);
        CWmProfile2 profile(runtime.manager, fake);
        profile.Modify(c.width, c.height, c.rate);
        const VIDEOINFOHEADER& info = fake->Stored(0)->info;
        EXPECT_EQ(c.width2, info.bmiHeader.biWidth) << c.width << "x" << c.height << "@" << c.rate;
        EXPECT_EQ(c.height2, info.bmiHeader.biHeight) << c.width << "x" << c.height << "@" << c.rate;
        EXPECT_EQ(c.frame, info.AvgTimePerFrame) << c.width << "x" << c.height << "@" << c.rate;
        EXPECT_EQ(c.reconfigured, fake->reconfigured) << "the audio stream is never touched";
        EXPECT_FALSE(runtime.OverReleased());
    }
}

TEST(CWmProfile2, FailingRuntimeGivesNoClone) {
    FakeWmRuntime runtime;
    CWmProfile2 profile(runtime.manager, runtime.MakeProfile("p", 320, 240, false));
    // From here on the manager refuses to load a profile. All three ways to clone depend on that
    // and give null instead of a partly built object.
    runtime.manager->failLoad = true;
    EXPECT_EQ(nullptr, profile.CloneProfile());
    EXPECT_EQ(nullptr, profile.CloneVideoOnly());
    EXPECT_EQ(nullptr, profile.CloneWith(160, 120, 15.0, true));

    // A wrapper without manager and profile is allowed: it makes no clone, its dump fails, and the
    // two changing calls do nothing.
    CWmProfile2 bare(nullptr, nullptr);
    EXPECT_EQ(nullptr, bare.CloneProfile());
    EXPECT_FALSE(bare.Dump());
    bare.MakeVideoOnly();
    bare.Modify(320, 240, 25.0);
    EXPECT_FALSE(runtime.OverReleased());
}

TEST(CWmProfile2, CloneIsAPlainProfile) {
    FakeWmRuntime runtime;
    CWmProfile2 profile(runtime.manager, runtime.MakeProfile("p", 320, 240, true));
    std::unique_ptr<CPersistObject> clone(profile.Clone());
    ASSERT_NE(nullptr, clone);
    // Clone gives the plain base profile, which carries the description but cannot reach the
    // runtime. Code that needs the streams has to use CloneProfile instead.
    EXPECT_EQ(nullptr, dynamic_cast<CWmProfile2*>(clone.get()));
    CMediaProfile* plain = static_cast<CMediaProfile*>(clone.get());
    EXPECT_EQ(CString("p"), plain->GetName());
    EXPECT_TRUE(plain->GetHasVideo() && plain->GetHasAudio());
    EXPECT_EQ(2, runtime.manager->refs) << "a plain clone holds no runtime reference";
}

TEST(CWmProfile2, DumpWritesTheTextUnderANameThatStaysInTheFolder) {
    FakeWmRuntime runtime;
    CWmProfile2 profile(runtime.manager, runtime.MakeProfile("..\\..\\escape:me", 320, 240, false));
    ASSERT_TRUE(profile.Dump());
    CString folder = UDirectoryUtils::GetAppSubDirectory(CWmProfile2::kProfileFolder);
    // The backslashes and the colon of the name turn into underscores while the dots stay, so the
    // name can no longer lead out of the folder.
    CString path = folder + ".._.._escape_me.prx";
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << static_cast<LPCSTR>(path);
    WCHAR text[64] = {0};
    DWORD read = 0;
    // Reads one character less than the buffer holds; the buffer starts zeroed, so the text always
    // ends in a null.
    ReadFile(file, text, sizeof text - sizeof(WCHAR), &read, nullptr);
    CloseHandle(file);
    DeleteFileA(path);
    // Succeeds only when the folder is empty, so other dumps in it are kept.
    RemoveDirectoryA(folder);
    // The text begins at once, with no byte order mark, and keeps the backslash that the file name
    // had to lose.
    EXPECT_EQ('.', text[0]) << "UTF-16 text of the profile";
    EXPECT_EQ('.', text[1]);
    EXPECT_EQ('\\', text[2]);
}

TEST(CWmProfilesInfo, VersionsHoldProfilesSortedByName) {
    FakeWmRuntime runtime;
    // Another list may already be registered, so the old pointer is kept and compared again after
    // this one has gone.
    CWmProfilesInfo* previous = CWmProfilesInfo::sInfo;
    {
        CWmProfilesInfo info;
        // A new list registers itself only when there is none yet.
        if (!previous) {
            EXPECT_EQ(&info, CWmProfilesInfo::sInfo);
        }
        // The list takes ownership of the wrapper. The manager's count is back at 1 after the
        // block, which shows that all four were deleted with it.
        info.AddSetting(9, new CWmProfile2(runtime.manager, runtime.MakeProfile("Video b", 320, 240, true)));
        info.AddSetting(8, new CWmProfile2(runtime.manager, runtime.MakeProfile("Video", 320, 240, true)));
        CWmProfile2* audio = new CWmProfile2(runtime.manager, runtime.MakeAudioProfile("Audio"));
        info.AddSetting(9, audio);
        info.AddSetting(9, new CWmProfile2(runtime.manager, runtime.MakeProfile("Video a", 320, 240, true)));
        ASSERT_EQ(2, info.GetVersionCount());
        // Versions keep the order in which they were first added, 9 before 8.
        EXPECT_EQ(9, info.GetVersion(0)->GetVersion());
        EXPECT_EQ(8, info.GetVersion(1)->GetVersion());
        EXPECT_EQ(info.GetVersion(0), info.Add(9));
        EXPECT_EQ(nullptr, info.Find(7));

        CWmProfileVersion* nine = info.Find(9);
        ASSERT_EQ(3, nine->GetProfileCount());
        // Within a version the profiles are sorted by name, although they were added as Video b,
        // Audio, Video a.
        EXPECT_EQ(CString("Audio"), nine->GetProfile(0)->GetName());
        EXPECT_EQ(CString("Video a"), nine->GetProfile(1)->GetName());
        EXPECT_EQ(CString("Video b"), nine->GetProfile(2)->GetName());
        EXPECT_EQ(nine->GetProfile(2), nine->Find("Video b"));
        EXPECT_EQ(nullptr, nine->Find("video b"));
        // True asks for the first profile with audio alone, false for the first with video.
        // Version 8 holds a video profile that also has sound, and that does not count as audio.
        EXPECT_EQ(audio, nine->FindFirst(true));
        EXPECT_EQ(nine->GetProfile(1), nine->FindFirst(false));
        EXPECT_EQ(nullptr, info.Find(8)->FindFirst(true));
    }
    EXPECT_EQ(previous, CWmProfilesInfo::sInfo);
    EXPECT_EQ(1, runtime.manager->refs);
    EXPECT_FALSE(runtime.OverReleased());
}
