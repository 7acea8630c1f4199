/*
 * Maps numeric output types and image format names to default file extensions. Audio and video
 * types go through one table search, image formats through plain comparisons, and both fall back
 * to kUnknownExtension.
 */
#include "mfcutils/app/UMediaFileExtension.h"

#include <cstring>

const char* const UMediaFileExtension::kUnknownExtension = "err";

namespace {

struct SExtension {
    LONG type;
    const char* extension;
};

// Audio and video need separate tables because the same number can differ between them: 200 gives
// "wma" here but "wmv" for video.
const SExtension kAudioExtensions[] = {
    {100, "avi"}, {200, "wma"}, {250, "wma"}, {300, "mpa"}, {400, "mpa"},  {350, "mp3"},
    {500, "wav"}, {600, "mov"}, {650, "aif"}, {700, "mp4"}, {1100, "ogg"}, {1200, "mka"},
};

const SExtension kVideoExtensions[] = {
    {100, "avi"}, {110, "avi"},  {120, "divx"}, {130, "xvid"}, {200, "wmv"},  {250, "wmv"},     {251, "wmv"},
    {300, "mpg"}, {400, "mpg"},  {600, "mov"},  {620, "flc"},  {630, "3gp"},  {631, "3g2"},     {700, "mp4"},
    {900, "dv"},  {1100, "ogm"}, {1200, "mkv"}, {1300, "swf"}, {1600, "gif"}, {1700, "Images"}, {1800, ""},
};

// The array is taken by reference so that its length is deduced and rows can be added without
// touching a count. The first matching row wins, so a duplicate type further down would never be
// reached.
template <size_t N> CString Lookup(const SExtension (&table)[N], LONG type) {
    for (const SExtension& entry : table)
        if (entry.type == type)
            return CString(entry.extension);
    return CString(UMediaFileExtension::kUnknownExtension);
}

} // namespace

CString UMediaFileExtension::GetAudioFileExtension(LONG splitterType) {
    return Lookup(kAudioExtensions, splitterType);
}

CString UMediaFileExtension::GetVideoFileExtension(LONG splitterType) {
    return Lookup(kVideoExtensions, splitterType);
}

CString UMediaFileExtension::GetImageFileExtension(const char* format) {
    // The texts hold a backslash and the letter n, not a line break.
    if (format) {
        if (std::strcmp(format, "BMP") == 0)
            return CString("Images\\n.bmp");
        if (std::strcmp(format, "GIF") == 0)
            return CString("Images\\n.gif");
        if (std::strcmp(format, "JPG") == 0 || std::strcmp(format, "JPEG") == 0)
            return CString("Images\\n.jpg");
    }
    return CString(kUnknownExtension);
}
