/*
 * Tests how a slide show keeps its timing, owns its slides and survives storage. The show's
 * duration can be pushed to all slides, while the way slides are timed depends on whether a sound
 * file is set. Recorders attached to the show, its list or single slides collect change codes, so
 * the tests also see when nothing should be announced. Slides are passed as raw pointers: the show
 * deletes those it still holds, and whoever removes one must delete it. Saved, streamed, copied
 * and cloned shows go through the same comparison.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/CEnumMap.h"
#include "basicutils/framework/tests/KeyedTestStorage.h"
#include "datacommon/tests/DataTestSupport.h"
#include "mediadata/CSlideShow2.h"

#include <memory>
#include <string>

namespace {

// Counts the slides alive, to see who deletes them.
class CCountedSlide : public CSlideInfo2 {
public:
    // Only this constructor counts up, but the destructor counts down for every object, so these
    // slides must be made with new and not copied, or the count would drift.
    CCountedSlide() { ++sAlive; }
    ~CCountedSlide() override { --sAlive; }
    static int sAlive;
};
int CCountedSlide::sAlive = 0;

// The new slide belongs to the caller until it is handed to a show or a smart pointer. The height
// must not be zero, since it is the divisor of the ratio.
CSlideInfo2* Slide(const char* path, unsigned short width, unsigned short height, double seconds) {
    CSlideInfo2* slide = new CSlideInfo2;
    slide->GetImageFile().SetFilePath(path);
    slide->GetImageInfo().SetWidth(width);
    slide->GetImageInfo().SetHeight(height);
    // Without the cast, 640 / 480 would be an integer division and give 1 instead of 1.333.
    slide->GetAspectRatio().SetOriginal(static_cast<double>(width) / height);
    slide->SetDuration(seconds);
    return slide;
}

std::vector<double> Durations(const CSlideShow2& show) {
    std::vector<double> durations;
    for (int i = 0; i < show.GetSlideCount(); ++i)
        durations.push_back(show.GetSlide(i)->GetDuration());
    return durations;
}

} // namespace

TEST(CSlideShow2, NewShowUsesOneDurationForEverySlide) {
    CSlideShow2 show;
    EXPECT_EQ(kSlideDurationSame, show.GetDurationType());
    EXPECT_EQ(3.0, show.GetSlideDuration());
    EXPECT_EQ(0, show.GetSlideCount());
    // Without a sound to time the slides by, the type is forced to Same.
    CodeRecorder heard(show);
    // The request is turned into Same, which is already set, so nothing changes: the result is
    // false and no code is sent.
    EXPECT_FALSE(show.SetDurationType(kSlideDurationAuto));
    EXPECT_FALSE(show.SetDurationType(kSlideDurationSpecifyEach));
    EXPECT_EQ(kSlideDurationSame, show.GetDurationType());
    EXPECT_TRUE(heard.codes.empty());

    // With a sound file the slides may be timed by it or one by one.
    EXPECT_TRUE(show.GetAudioFile().GetFilePath().SetFilePath("C:\\Music\\song.mp3"));
    EXPECT_TRUE(show.SetDurationType(kSlideDurationAuto));
    EXPECT_EQ(kSlideDurationAuto, show.GetDurationType());
    EXPECT_TRUE(show.SetDurationType(kSlideDurationSpecifyEach));
    // Exactly two codes, one for each change of type; setting the sound's path did not add one to
    // the show's own.
    EXPECT_EQ(std::vector<LONG>({'slsh', 'slsh'}), heard.codes);
    show.GetAudioFile().GetFilePath().SetFilePath("");
    // The result tells that the type changed, not that the requested one was taken. Clearing the
    // path had left Specify Each in place, and this call moves it to Same.
    EXPECT_TRUE(show.SetDurationType(kSlideDurationAuto));
    EXPECT_EQ(kSlideDurationSame, show.GetDurationType());

    CEnumMap types;
    EXPECT_TRUE(show.GetEnumText("duration option", types));
    ASSERT_EQ(3, types.GetCount());
    EXPECT_STREQ("Auto", types.GetAt(0)->GetText());
    EXPECT_STREQ("Same", types.GetAt(1)->GetText());
    EXPECT_STREQ("Specify Each", types.GetAt(2)->GetText());
    // Position and value agree here: Specify Each is third in the list and has value 2.
    EXPECT_EQ(2, types.GetAt(2)->GetValue());
}

TEST(CSlideShow2, SlideDurationReachesEverySlide) {
    CSlideShow2 show;
    show.AddSlide(Slide("C:\\a.jpg", 640, 480, 3.0));
    show.AddSlide(Slide("C:\\b.jpg", 640, 480, 5.0));
    show.AddSlide(Slide("C:\\c.jpg", 640, 480, 1.5));
    CodeRecorder showHeard(show);
    CodeRecorder firstHeard(*show.GetSlide(0));
    CodeRecorder secondHeard(*show.GetSlide(1));

    // A duration must be longer than a thirtieth of a second: 1/30 (0.0333) is refused and 0.034
    // accepted. Refused values leave the show and its slides untouched, and repeating 0.034
    // reports no change.
    const struct {
        double seconds;
        bool changed;
        double stored;
    } cases[] = {{1.0 / 30.0, false, 3.0}, {0.0, false, 3.0},    {-2.0, false, 3.0},
                 {5.0, true, 5.0},         {0.034, true, 0.034}, {0.034, false, 0.034}};
    // Starts with the slides' own durations. The first three cases are refused, so this mixture
    // must last until 5.0 is accepted and all three slides take it.
    std::vector<double> expected = {3.0, 5.0, 1.5};
    for (const auto& c : cases) {
        EXPECT_EQ(c.changed, show.SetSlideDuration(c.seconds)) << c.seconds;
        EXPECT_EQ(c.stored, show.GetSlideDuration()) << c.seconds;
        if (c.changed)
            expected.assign(3, c.stored);
        EXPECT_EQ(expected, Durations(show)) << c.seconds;
    }
    EXPECT_EQ(std::vector<LONG>({'slsi', 'slsi'}), showHeard.codes);
    // Each slide announces its own change, and only when it changed.
    EXPECT_EQ(std::vector<LONG>({'slig', 'slig'}), firstHeard.codes);
    // The second slide already had 5.0, so only the step to 0.034 is news to it; the first goes
    // from 3.0 to 5.0 to 0.034 and speaks twice.
    EXPECT_EQ(std::vector<LONG>({'slig'}), secondHeard.codes);
}

TEST(CSlideShow2, InsertedSlidesTakeTheShowsDurationAppendedOnesKeepTheirs) {
    CSlideShow2 show;
    show.SetSlideDuration(5.0);
    // The recorder listens to the slide list and not to the show, since the list announces
    // additions.
    CodeRecorder heard(show.GetSlides());
    show.AddSlide(Slide("C:\\kept.jpg", 320, 240, 3.0));
    show.AddSlideAt(Slide("C:\\inserted.jpg", 320, 240, 3.0), 0);
    // A null slide is ignored: the count stays at 2 and the list sends no third code.
    show.AddSlideAt(nullptr, 0);
    EXPECT_EQ(2, show.GetSlideCount());
    EXPECT_EQ("C:\\inserted.jpg", std::string(show.GetSlide(0)->GetImageFile().GetFilePath()));
    EXPECT_EQ((std::vector<double>{5.0, 3.0}), Durations(show));
    EXPECT_EQ(std::vector<LONG>({'lisu', 'lisu'}), heard.codes);
    EXPECT_EQ(1, show.GetSlideIndex(show.GetSlide(1)));
    // An index just past the end gives null, so callers can test the result instead of the range.
    EXPECT_EQ(nullptr, show.GetSlide(2));
}

TEST(CSlideShow2, ShowDeletesWhatItHoldsAndTheRemoverWhatItTook) {
    {
        CSlideShow2 show;
        for (int i = 0; i < 4; ++i)
            show.AddSlide(new CCountedSlide);
        ASSERT_EQ(4, CCountedSlide::sAlive);
        // The image list clears a show slide by slide and deletes what it takes out.
        CSlideInfo2* taken = show.GetSlide(1);
        // Removal takes the slide out but does not delete it: the show holds 3 while 4 are still
        // alive, and the caller must delete the one taken.
        show.RemoveSlide(taken);
        EXPECT_EQ(3, show.GetSlideCount());
        EXPECT_EQ(-1, show.GetSlideIndex(taken));
        EXPECT_EQ(4, CCountedSlide::sAlive);
        delete taken;
        EXPECT_EQ(3, CCountedSlide::sAlive);
    }
    // The show was destroyed at the end of the block and deleted the three slides it still held.
    EXPECT_EQ(0, CCountedSlide::sAlive);

    // Loading over a show replaces its slides without leaving the old ones behind.
    CSlideShow2 stored;
    stored.AddSlide(Slide("C:\\one.png", 100, 100, 2.0));
    CSlideShow2 target;
    // Only the old slides are of the counted kind, so a count of 0 after loading means that both
    // were deleted, whatever the show now holds.
    target.AddSlide(new CCountedSlide);
    target.AddSlide(new CCountedSlide);
    StreamRoundTrip(stored, target);
    EXPECT_EQ(1, target.GetSlideCount());
    EXPECT_EQ(0, CCountedSlide::sAlive);
}

TEST(CSlideShow2, SavedShowComesBackSlideForSlide) {
    CSlideShow2 show;
    show.SetSlideDuration(4.5);
    show.AddSlide(Slide("C:\\Pictures\\beach.jpg", 1600, 1200, 4.5));
    show.AddSlide(Slide("C:\\Pictures\\wide.png", 1920, 1080, 7.25));
    show.AddSlide(Slide("C:\\Pictures\\tall.gif", 480, 640, 0.5));
    // The output ratio is made to differ from the original 16 to 9, so a mix-up of the two fields
    // would be noticed.
    show.GetSlide(1)->GetAspectRatio().SetOutput(4.0 / 3.0);
    show.GetAudioFile().GetFilePath().SetFilePath("C:\\Music\\theme.wav");
    show.GetAudioFile().SetDuration(12.5);
    // This must follow the sound file's path; without a sound the type would be forced to Same and
    // the stored value would not be 0.
    show.SetDurationType(kSlideDurationAuto);

    KeyedTestStorage storage;
    show.Save("root", storage);
    EXPECT_EQ("0", storage.values["root/duration option"]);
    EXPECT_EQ("3", storage.values["root/slides/count"]);
    EXPECT_EQ("C:\\Music\\theme.wav", storage.values["root/audio file/path/path"]);

    // Being a lambda without a result, it can use ASSERT: a failure leaves only this check, and
    // the other ways of copying are still tested. The label says which one failed.
    auto check = [&](CSlideShow2& loaded, const char* how) {
        EXPECT_EQ(4.5, loaded.GetSlideDuration()) << how;
        EXPECT_EQ(kSlideDurationAuto, loaded.GetDurationType()) << how;
        EXPECT_EQ("C:\\Music\\theme.wav", std::string(loaded.GetAudioFile().GetFilePath().GetFilePath()))
            << how;
        EXPECT_EQ(12.5, loaded.GetAudioFile().GetDuration()) << how;
        ASSERT_EQ(3, loaded.GetSlideCount()) << how;
        for (int i = 0; i < 3; ++i) {
            CSlideInfo2* a = show.GetSlide(i);
            CSlideInfo2* b = loaded.GetSlide(i);
            ASSERT_NE(nullptr, b) << how << i;
            // Different addresses show that the slides were duplicated; a shared slide would be
            // deleted by both shows.
            EXPECT_NE(a, b) << how << i;
            EXPECT_EQ(std::string(a->GetImageFile().GetFilePath()),
                      std::string(b->GetImageFile().GetFilePath()))
                << how << i;
            EXPECT_EQ(a->GetImageInfo().GetWidth(), b->GetImageInfo().GetWidth()) << how << i;
            EXPECT_EQ(a->GetImageInfo().GetHeight(), b->GetImageInfo().GetHeight()) << how << i;
            // Exact comparison is intended: 1920 / 1080 has no finite binary form, so storage must
            // return the very same double.
            EXPECT_EQ(a->GetAspectRatio().GetOriginal(), b->GetAspectRatio().GetOriginal()) << how << i;
            EXPECT_EQ(a->GetAspectRatio().GetOutput(), b->GetAspectRatio().GetOutput()) << how << i;
            EXPECT_EQ(a->GetAspectRatio().GetScaling(), b->GetAspectRatio().GetScaling()) << how << i;
            EXPECT_EQ(a->GetDuration(), b->GetDuration()) << how << i;
        }
    };
    CSlideShow2 keyed;
    keyed.Load("root", storage);
    check(keyed, "keyed");
    CSlideShow2 streamed;
    StreamRoundTrip(show, streamed);
    check(streamed, "stream");
    CSlideShow2 copied(show);
    check(copied, "copy");
    std::unique_ptr<CPersistObject> clone(show.Clone());
    check(*static_cast<CSlideShow2*>(clone.get()), "clone");
}

TEST(CImageFile2, LoadReplacesPathAndSizeAndSlidesAnswerBothTypes) {
    CSlideInfo2* slide = Slide("C:\\x.bmp", 64, 48, 9.0);
    // No show takes this slide, so the smart pointer has to delete it.
    std::unique_ptr<CSlideInfo2> owned(slide);
    EXPECT_TRUE(slide->IsInstanceOf('slif'));
    EXPECT_TRUE(slide->IsInstanceOf('ifi2'));
    EXPECT_FALSE(CImageFile2().IsInstanceOf('slif'));
    EXPECT_EQ(3.0, CSlideInfo2().GetDuration());

    // Loading over a picture replaces its path and size, empty ones too.
    CImageFile2 empty;
    KeyedTestStorage storage;
    empty.Save("root", storage);
    CImageFile2 target;
    target.GetImageFile().SetFilePath("C:\\old.jpg");
    target.GetImageInfo().SetWidth(10);
    // The stored path is empty and the stored width 0. Loading must write these over the old path
    // and the 10 instead of skipping them as missing.
    target.Load("root", storage);
    EXPECT_EQ("", std::string(target.GetImageFile().GetFilePath()));
    EXPECT_EQ(0, target.GetImageInfo().GetWidth());
}
