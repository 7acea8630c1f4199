/*
 * Builds and reads the format blocks of DirectShow media types. Two tables drive it: one pairs
 * colour formats with subtypes, the other gives the bitmap header each format needs. The Make
 * functions first get a block of the right size, then set the format type and subtype and fill the
 * header, from which the sample size is taken. The reading functions check the format type and the
 * block's length before casting, and answer null, an unknown colour or unchanged arguments when
 * these don't fit.
 */
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include "basicutils/video/UColorSpace.h"

#include <mmreg.h>
#include <uuids.h>

#include <cstddef>
#include <cstring>

// The code below copies and casts these structures as raw bytes, so a different packing must stop
// the build rather than shift fields.
static_assert(sizeof(VIDEOINFOHEADER) == 88, "VIDEOINFOHEADER has the Win32 layout");
static_assert(sizeof(VIDEOINFOHEADER2) == 112, "VIDEOINFOHEADER2 has the Win32 layout");
static_assert(offsetof(VIDEOINFOHEADER, bmiHeader) == 48, "48 common bytes precede the header");
static_assert(offsetof(VIDEOINFOHEADER2, bmiHeader) == 72, "VIDEOINFOHEADER2 adds 24 bytes");
// MakeVideoInfo copies a whole VIDEOINFO, colour table included, into a block of kVideoInfoSize
// bytes.
static_assert(sizeof(VIDEOINFO) <= UDirectShowUtils::kVideoInfoSize, "a VIDEOINFO fits its block");
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is packed");

namespace {

// Both video structures begin with the same rectangles, bit rates and frame time, so these 48
// bytes can be copied from one to the other unchanged.
const size_t kCommonVideoBytes = offsetof(VIDEOINFOHEADER, bmiHeader);
// The interlace, copy protection, aspect ratio and control fields that only VIDEOINFOHEADER2 has:
// 72 - 48 = 24 bytes.
const size_t kVideoInfo2OwnBytes = offsetof(VIDEOINFOHEADER2, bmiHeader) - kCommonVideoBytes;

// The four-character-code subtypes: code-0000-0010-8000-00AA00389B71.
GUID FourccSubtype(DWORD fourcc) {
    // YUY2, for example, is 0x32595559 as a number and gives 32595559-0000-0010-8000-00AA00389B71.
    GUID g = {fourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    return g;
}

// One pairing of a colour format with a media subtype. A colour may have several rows and their
// order counts.
struct ColorSubtype {
    EColorFormat color;
    const GUID* subtype; // null: a four-character-code subtype
    DWORD fourcc;
};

// Subtype of each colour format; the first row of a colour is the one that
// GetColorType answers, the others are read as that colour too.
const ColorSubtype* ColorSubtypes(size_t& count) {
    static const ColorSubtype table[] = {
        {kColorRgb8, &MEDIASUBTYPE_RGB8, 0},
        {kColorRgb555, &MEDIASUBTYPE_RGB555, 0},
        {kColorRgb565, &MEDIASUBTYPE_RGB565, 0},
        {kColorRgb24, &MEDIASUBTYPE_RGB24, 0},
        {kColorArgb32, &MEDIASUBTYPE_ARGB32, 0},
        {kColorRgb32, &MEDIASUBTYPE_RGB32, 0},
        {kColorRgb32, &MEDIASUBTYPE_RGB32_D3D_DX7_RT, 0},
        {kColorAyuv, nullptr, MAKEFOURCC('A', 'Y', 'U', 'V')},
        {kColorUyvy, nullptr, MAKEFOURCC('U', 'Y', 'V', 'Y')},
        {kColorY411, nullptr, MAKEFOURCC('Y', '4', '1', '1')},
        {kColorY211, nullptr, MAKEFOURCC('Y', '2', '1', '1')},
        {kColorYuy2, nullptr, MAKEFOURCC('Y', 'U', 'Y', '2')},
        {kColorYvyu, nullptr, MAKEFOURCC('Y', 'V', 'Y', 'U')},
        {kColorIf09, nullptr, MAKEFOURCC('I', 'F', '0', '9')},
        {kColorIyuv, nullptr, MAKEFOURCC('I', 'Y', 'U', 'V')},
        {kColorYv12, nullptr, MAKEFOURCC('Y', 'V', '1', '2')},
        {kColorYvu9, nullptr, MAKEFOURCC('Y', 'V', 'U', '9')},
        {kColorI420, nullptr, MAKEFOURCC('I', '4', '2', '0')},
    };
    count = sizeof(table) / sizeof(table[0]);
    return table;
}

GUID SubtypeOf(const ColorSubtype& row) { return row.subtype ? *row.subtype : FourccSubtype(row.fourcc); }

// What a bitmap header must say for one colour format. The masks matter only with BI_BITFIELDS,
// where they are written right behind the header.
struct HeaderLayout {
    EColorFormat color;
    WORD bitCount;
    DWORD compression;
    int heightSign; // +1 always positive, -1 always negative, 0 negative when top-down
    DWORD masks[3];
};

// Returns null for a format without a row. Y411, Y211 and IF09 have a subtype in the table above
// but no layout here, so FillBitmapInfoHeader returns false for them.
const HeaderLayout* FindHeaderLayout(EColorFormat color) {
    static const HeaderLayout layouts[] = {
        {kColorRgb8, 8, BI_RGB, -1, {0, 0, 0}},
        {kColorRgb555, 16, BI_BITFIELDS, 0, {0x7C00, 0x03E0, 0x001F}},
        {kColorRgb565, 16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F}},
        {kColorRgb24, 24, BI_RGB, 0, {0, 0, 0}},
        {kColorArgb32, 32, BI_RGB, 0, {0, 0, 0}},
        {kColorRgb32, 32, BI_RGB, 0, {0, 0, 0}},
        {kColorAyuv, 32, MAKEFOURCC('A', 'Y', 'U', 'V'), 1, {0, 0, 0}},
        {kColorUyvy, 16, MAKEFOURCC('U', 'Y', 'V', 'Y'), 1, {0, 0, 0}},
        {kColorYuy2, 16, MAKEFOURCC('Y', 'U', 'Y', '2'), 1, {0, 0, 0}},
        {kColorYvyu, 16, MAKEFOURCC('Y', 'V', 'Y', 'U'), 1, {0, 0, 0}},
        {kColorIyuv, 12, MAKEFOURCC('I', 'Y', 'U', 'V'), 1, {0, 0, 0}},
        {kColorYv12, 12, MAKEFOURCC('Y', 'V', '1', '2'), 1, {0, 0, 0}},
        {kColorYvu9, 9, MAKEFOURCC('Y', 'V', 'U', '9'), 1, {0, 0, 0}},
        {kColorI420, 12, MAKEFOURCC('I', '4', '2', '0'), 1, {0, 0, 0}},
    };
    for (const HeaderLayout& l : layouts)
        if (l.color == color)
            return &l;
    return nullptr;
}

void SetFrameRects(RECT& source, RECT& target, WORD width, WORD height) {
    SetRect(&source, 0, 0, width, height);
    target = source;
}

// Replaces the type's format block by a zeroed one of the given size holding
// the first bytes of the old block (up to its length); null on no memory.
BYTE* ResizeFormat(AM_MEDIA_TYPE* type, ULONG size, ULONG keep) {
    // The new block is allocated before the old one is freed, so on failure the type keeps its old
    // block untouched. The COM task allocator is used because format blocks of media types are by
    // convention freed with CoTaskMemFree.
    BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!block)
        return nullptr;
    memset(block, 0, size);
    // Callers must not pass a keep larger than size, since only the old length limits the copy.
    // Those here pass 0, or the old length when it is below the new size.
    if (type->pbFormat && keep)
        memcpy(block, type->pbFormat, keep < type->cbFormat ? keep : type->cbFormat);
    // Accepts null, so a type that had no block yet needs no special case.
    CoTaskMemFree(type->pbFormat);
    type->pbFormat = block;
    type->cbFormat = size;
    return block;
}

// To be asked before a cast: the format type alone does not prove that the block is there or long
// enough.
bool HasBlock(const AM_MEDIA_TYPE* type, size_t size) {
    return type->pbFormat != nullptr && type->cbFormat >= size;
}

} // namespace

void UDirectShowUtils::CopyVideoInfo(const VIDEOINFO* from, VIDEOINFOHEADER2* to) {
    if (!from || !to)
        return;
    memcpy(to, from, kCommonVideoBytes);
    // Zeroed rather than left alone, because the source has no values for these fields and the
    // target may hold old ones.
    memset(reinterpret_cast<BYTE*>(to) + kCommonVideoBytes, 0, kVideoInfo2OwnBytes);
    to->bmiHeader = from->bmiHeader;
}

// The way back drops the 24 bytes that VIDEOINFO has no place for. The target's colour table is
// left as it was, so callers wanting it empty must clear it first.
void UDirectShowUtils::CopyVideoInfo(const VIDEOINFOHEADER2* from, VIDEOINFO* to) {
    if (!from || !to)
        return;
    memcpy(to, from, kCommonVideoBytes);
    to->bmiHeader = from->bmiHeader;
}

bool UDirectShowUtils::FillBitmapInfoHeader(EColorFormat color, WORD width, WORD height, bool topDown,
                                            VIDEOINFOHEADER2* info) {
    // The rectangles take the plain height even for a top-down picture; only biHeight in the
    // header carries the sign.
    SetFrameRects(info->rcSource, info->rcTarget, width, height);
    return FillBitmapInfoHeader(color, width, height, topDown, &info->bmiHeader);
}

bool UDirectShowUtils::FillBitmapInfoHeader(EColorFormat color, WORD width, WORD height, bool topDown,
                                            VIDEOINFO* info) {
    SetFrameRects(info->rcSource, info->rcTarget, width, height);
    return FillBitmapInfoHeader(color, width, height, topDown, &info->bmiHeader);
}

// Fills the header from the layout table. The memory behind the header must belong to the caller
// too: for the 16-bit RGB formats 12 bytes of masks are written there.
bool UDirectShowUtils::FillBitmapInfoHeader(EColorFormat color, WORD width, WORD height, bool topDown,
                                            BITMAPINFOHEADER* header) {
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biXPelsPerMeter = 0;
    header->biYPelsPerMeter = 0;
    header->biClrUsed = 0;
    header->biClrImportant = 0;

    const HeaderLayout* layout = FindHeaderLayout(color);
    // For a format without a layout the size and the cleared fields above are already set, while
    // bit count, compression and image size keep whatever they held.
    if (!layout)
        return false;
    header->biBitCount = layout->bitCount;
    header->biCompression = layout->compression;
    // In a bitmap header a negative height means that the first row in memory is the top one: a
    // top-down RGB24 picture of 320 x 240 gets -240. RGB8 gets the negative height whatever
    // topDown says, and the YUV formats stay positive.
    if (layout->heightSign < 0 || (layout->heightSign == 0 && topDown))
        header->biHeight = -static_cast<LONG>(height);
    // All 256 palette entries count as used; MakeVideoInfo writes them as grey levels.
    if (color == kColorRgb8)
        header->biClrUsed = header->biClrImportant = 256;
    // One header further on is where the colour table starts, and there BI_BITFIELDS expects the
    // red, green and blue masks.
    if (layout->compression == BI_BITFIELDS)
        memcpy(header + 1, layout->masks, sizeof(layout->masks));
    // Takes the height argument, not biHeight, which may be negative by now.
    header->biSizeImage = UColorSpace::GetImageSize(layout->bitCount, width, height);
    switch (color) {
    case kColorUyvy:
    case kColorYuy2:
    case kColorYvyu:
    case kColorIyuv:
    case kColorYv12:
    case kColorI420:
    case kColorYvu9:
        // Their planes of odd sizes carry padding the bit count does not show.
        header->biSizeImage = UColorSpace::GetBufferSize(color, width, height);
        break;
    default:
        break;
    }
    return true;
}

// A grey ramp: index i shows as grey level i, so 8-bit samples can be used directly as brightness.
// The palette must have room for 256 entries.
void UDirectShowUtils::FillRgb8Palette(RGBQUAD* palette) {
    for (int i = 0; i < 256; ++i) {
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
        palette[i].rgbReserved = 0;
    }
}

// Turns the type into a VIDEOINFO of the given colour and size, keeping the frame time and bit
// rates of an earlier video format. The major type is left to the caller; GetColorFormat knows the
// result only once that is MEDIATYPE_Video.
void UDirectShowUtils::MakeVideoInfo(AM_MEDIA_TYPE* type, EColorFormat color, bool topDown, WORD width,
                                     WORD height) {
    VIDEOINFO* info = nullptr;
    if (type->formattype == FORMAT_VideoInfo2) {
        // A copy on the stack is needed because ResizeFormat frees the block being read. If the
        // old block is too short, the copy stays zero and the new format starts empty.
        VIDEOINFO converted = {};
        if (HasBlock(type, sizeof(VIDEOINFOHEADER2)))
            CopyVideoInfo(reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat), &converted);
        info = reinterpret_cast<VIDEOINFO*>(ResizeFormat(type, kVideoInfoSize, 0));
        if (info)
            memcpy(info, &converted, sizeof(converted));
    } else if (type->formattype == FORMAT_VideoInfo) {
        // A block that is large enough is changed in place; a shorter one grows, with its old
        // bytes kept and the rest zeroed.
        info = reinterpret_cast<VIDEOINFO*>(type->cbFormat < kVideoInfoSize
                                                ? ResizeFormat(type, kVideoInfoSize, type->cbFormat)
                                                : type->pbFormat);
    } else {
        // No format yet, or one of another kind: a fresh video block replaces it.
        info = reinterpret_cast<VIDEOINFO*>(ResizeFormat(type, kVideoInfoSize, 0));
    }
    // Nothing in the type has been changed yet, so when memory runs out it remains as it came in.
    if (!info)
        return;
    type->formattype = FORMAT_VideoInfo;
    type->subtype = GetColorType(color);
    FillBitmapInfoHeader(color, width, height, topDown, info);
    if (color == kColorRgb8)
        FillRgb8Palette(info->bmiColors);
    type->bFixedSizeSamples = TRUE;
    // Uncompressed pictures all have the same size, so the sample size is the image size just put
    // into the header.
    type->lSampleSize = info->bmiHeader.biSizeImage;
}

// The counterpart for VIDEOINFOHEADER2, with the same rules for keeping, growing and failing.
// Coming from a VIDEOINFO, the interlace and aspect ratio fields start at zero.
void UDirectShowUtils::MakeVideoInfo2(AM_MEDIA_TYPE* type, EColorFormat color, bool topDown, WORD width,
                                      WORD height) {
    VIDEOINFOHEADER2* info = nullptr;
    if (type->formattype == FORMAT_VideoInfo) {
        VIDEOINFO converted = {};
        // Only the fixed part is needed, so a block without a colour table is enough.
        if (HasBlock(type, sizeof(VIDEOINFOHEADER)))
            memcpy(&converted, type->pbFormat, sizeof(VIDEOINFOHEADER));
        info = reinterpret_cast<VIDEOINFOHEADER2*>(ResizeFormat(type, kVideoInfo2Size, 0));
        if (info)
            CopyVideoInfo(&converted, info);
    } else if (type->formattype == FORMAT_VideoInfo2) {
        info = reinterpret_cast<VIDEOINFOHEADER2*>(type->cbFormat < kVideoInfo2Size
                                                       ? ResizeFormat(type, kVideoInfo2Size, type->cbFormat)
                                                       : type->pbFormat);
    } else {
        info = reinterpret_cast<VIDEOINFOHEADER2*>(ResizeFormat(type, kVideoInfo2Size, 0));
    }
    if (!info)
        return;
    type->formattype = FORMAT_VideoInfo2;
    type->subtype = GetColorType(color);
    FillBitmapInfoHeader(color, width, height, topDown, info);
    type->bFixedSizeSamples = TRUE;
    type->lSampleSize = info->bmiHeader.biSizeImage;
}

// Replaces any earlier block by a plain PCM description and keeps nothing of it. The major type,
// subtype and format type are not set here and remain the caller's task.
void UDirectShowUtils::MakeAudioInfo(AM_MEDIA_TYPE* type, ULONG sampleRate, char channels,
                                     char bitsPerSample) {
    WAVEFORMATEX* wave = reinterpret_cast<WAVEFORMATEX*>(ResizeFormat(type, sizeof(WAVEFORMATEX), 0));
    if (!wave)
        return;
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = static_cast<WORD>(channels);
    wave->wBitsPerSample = static_cast<WORD>(bitsPerSample);
    wave->nSamplesPerSec = sampleRate;
    // Bytes of one sample across all channels. Two channels of 16 bits give 2 * 16 / 8 = 4, and at
    // 44100 Hz this makes 176400 bytes per second.
    wave->nBlockAlign = static_cast<WORD>(wave->nChannels * wave->wBitsPerSample / 8);
    wave->nAvgBytesPerSec = sampleRate * wave->nBlockAlign;
    wave->cbSize = 0;
    type->lSampleSize = wave->nAvgBytesPerSec;
}

// The pointer leads into the type's own block and is valid only until that block is freed or
// replaced, as the Make functions may do.
BITMAPINFOHEADER* UDirectShowUtils::GetBitmapInfoHeader(const AM_MEDIA_TYPE* type) {
    if (!type)
        return nullptr;
    if (type->formattype == FORMAT_VideoInfo && HasBlock(type, sizeof(VIDEOINFOHEADER)))
        return &reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader;
    if (type->formattype == FORMAT_VideoInfo2 && HasBlock(type, sizeof(VIDEOINFOHEADER2)))
        return &reinterpret_cast<VIDEOINFOHEADER2*>(type->pbFormat)->bmiHeader;
    return nullptr;
}

// Without a readable video format both arguments keep their values, so callers should set them
// beforehand.
void UDirectShowUtils::GetVideoSize(const AM_MEDIA_TYPE* type, WORD& width, WORD& height) {
    const BITMAPINFOHEADER* header = GetBitmapInfoHeader(type);
    if (!header)
        return;
    // Both forms start with the same source and target rectangles.
    const RECT& target = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->rcTarget;
    // The target rectangle wins where it is set, and each side is decided separately. With an
    // empty rectangle the header decides: a biWidth of 320 and a biHeight of -240 give 320 x 240.
    width = static_cast<WORD>(target.right != 0 ? target.right : header->biWidth);
    height = static_cast<WORD>(
        target.bottom != 0 ? target.bottom : (header->biHeight < 0 ? -header->biHeight : header->biHeight));
}

EColorFormat UDirectShowUtils::GetColorFormat(const AM_MEDIA_TYPE* type) {
    if (!type || !(type->majortype == MEDIATYPE_Video))
        return kColorUnknown;
    size_t count = 0;
    const ColorSubtype* table = ColorSubtypes(count);
    for (size_t i = 0; i < count; ++i) {
        // Every row is compared, so a second subtype of a colour, such as the Direct3D one for
        // RGB32, is recognised too.
        if (type->subtype == SubtypeOf(table[i]))
            // IYUV and I420 share one layout; only GetColorType tells them apart.
            return table[i].color == kColorIyuv ? kColorI420 : table[i].color;
    }
    return kColorUnknown;
}

GUID UDirectShowUtils::GetColorType(EColorFormat color) {
    size_t count = 0;
    const ColorSubtype* table = ColorSubtypes(count);
    // Stops at the first match, so the order of the rows decides which subtype a colour gets. A
    // colour without a row gives GUID_NULL.
    for (size_t i = 0; i < count; ++i)
        if (table[i].color == color)
            return SubtypeOf(table[i]);
    return GUID_NULL;
}

double UDirectShowUtils::GetFrameRate(REFERENCE_TIME averageFrameTime) {
    // A missing frame time is commonly stored as 0; it gives a rate of 0 instead of a division by
    // zero.
    if (averageFrameTime <= 0)
        return 0.0;
    // Frame times count units of 100 ns, so 1e9 divided by one gives hundredths of a frame per
    // second, which are rounded to a whole number. A time of 333667 gives 2997 and so 29.97;
    // 400000 gives 25.
    return static_cast<int>(1e9 / static_cast<double>(averageFrameTime) + 0.5) * 0.01;
}
