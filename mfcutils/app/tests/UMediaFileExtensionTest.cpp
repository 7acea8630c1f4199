/*
 * Pins down which file extension belongs to an output type number, separately for audio and video,
 * and which file pattern belongs to an image format name.
 */
#include "mfcutils/app/UMediaFileExtension.h"
#include "platform/gtest/WineGTest.h"

namespace {

TEST(UMediaFileExtensionTest, ExtensionsByOutputType) {
    // "err" answers both for a number without any extension, such as 0, and for one that lacks
    // just that kind: 350 gives "mp3" for audio but "err" for video.
    struct {
        LONG type;
        const char* audio;
        const char* video;
    } cases[] = {
        {100, "avi", "avi"},     {120, "err", "divx"}, {250, "wma", "wmv"},  {251, "err", "wmv"},
        {350, "mp3", "err"},     {400, "mpa", "mpg"},  {500, "wav", "err"},  {631, "err", "3g2"},
        {650, "aif", "err"},     {700, "mp4", "mp4"},  {1100, "ogg", "ogm"}, {1200, "mka", "mkv"},
        {1700, "err", "Images"}, {1800, "err", ""},    {2022, "err", "err"}, {0, "err", "err"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(CString(c.audio), UMediaFileExtension::GetAudioFileExtension(c.type)) << c.type;
        EXPECT_EQ(CString(c.video), UMediaFileExtension::GetVideoFileExtension(c.type)) << c.type;
    }
}

TEST(UMediaFileExtensionTest, ImageFormatsAreMatchedExactly) {
    // Case matters: "JPG" matches, "jpg" does not. The doubled backslash stands for one backslash
    // followed by the letter n, not for a line break.
    struct {
        const char* format;
        const char* extension;
    } cases[] = {
        {"BMP", "Images\\n.bmp"},  {"GIF", "Images\\n.gif"}, {"JPG", "Images\\n.jpg"},
        {"JPEG", "Images\\n.jpg"}, {"jpg", "err"},           {"PNG", "err"},
        {nullptr, "err"},
    };
    for (auto& c : cases)
        EXPECT_EQ(CString(c.extension), UMediaFileExtension::GetImageFileExtension(c.format));
}

} // namespace
