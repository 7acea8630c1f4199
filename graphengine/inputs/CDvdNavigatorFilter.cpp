/*
 * Plays a DVD through the DirectShow DVD Navigator: Create makes the filter, takes its information
 * and control interfaces and points it at the disc's folder. From then on the queries read through
 * the first interface and the commands go through the second. The file path has to be set before
 * Create, which derives the folder from it. Both interfaces are null before Create and after
 * Release, so queries and commands test their pointer first. A command's result is dropped, so
 * callers learn its effect only by querying again.
 */
#include "graphengine/inputs/CDvdNavigatorFilter.h"

#include "windowsutils/UFileUtils.h"

#include <vector>

namespace {

const GUID kDvdNavigator = {0x9B8C4620, 0x2C1A, 0x11D0, {0x84, 0x93, 0x00, 0xA0, 0x24, 0x38, 0xAD, 0x48}};

// Locale 0 means the disc names no language. It gives an empty text, as does a locale the system
// cannot name or whose name does not fit the buffer.
CString LanguageName(LCID language) {
    char name[128] = "";
    if (language == 0 || GetLocaleInfoA(language, LOCALE_SLANGUAGE, name, sizeof(name)) == 0)
        return CString();
    return CString(name);
}

} // namespace

CDvdNavigatorFilter::CDvdNavigatorFilter(CDirectShowGraph* graph, const char* name)
    : CFileSourceFilter(graph, name), mInfo(nullptr), mControl(nullptr) {
    mId = kDvdNavigator;
}

// The base destructor's own call to Release cannot reach this class's override, because this part
// of the object is gone by then; the two interfaces must be let go here.
CDvdNavigatorFilter::~CDvdNavigatorFilter() { CDvdNavigatorFilter::Release(); }

bool CDvdNavigatorFilter::Create() {
    // Bypasses CFileSourceFilter::Create, which would load the path as a media file; the navigator
    // is given a folder through its control interface instead.
    if (!CDirectShowFilter::Create())
        return false;
    // An interface already held is kept, since querying again would overwrite the pointer and leak
    // its reference.
    if (!mInfo)
        mFilter->QueryInterface(IID_IDvdInfo2, reinterpret_cast<void**>(&mInfo));
    if (!mControl)
        mFilter->QueryInterface(IID_IDvdControl2, reinterpret_cast<void**>(&mControl));
    // Both interfaces are required. If one is missing, the other stays held until Release.
    if (!mInfo || !mControl)
        return false;
    const char* folder = UFileUtils::GetPathOnly(mFilePath);
    // The length -1 makes the size include the terminating zero. A failed conversion gives 0, and
    // the buffer then holds one zero, an empty text.
    int size = MultiByteToWideChar(CP_ACP, 0, folder, -1, nullptr, 0);
    std::vector<WCHAR> wide(size > 0 ? size : 1, 0);
    MultiByteToWideChar(CP_ACP, 0, folder, -1, wide.data(), size);
    return SUCCEEDED(mControl->SetDVDDirectory(wide.data()));
}

// Gives up the interfaces before the base class releases the filter they belong to. Clearing the
// pointers makes a second call harmless, which matters because the destructor calls this again.
void CDvdNavigatorFilter::Release() {
    if (mInfo) {
        mInfo->Release();
        mInfo = nullptr;
    }
    if (mControl) {
        mControl->Release();
        mControl = nullptr;
    }
    CFileSourceFilter::Release();
}

ULONG CDvdNavigatorFilter::GetTitleCount() {
    ULONG volumes = 0, volume = 0, titles = 0;
    DVD_DISC_SIDE side;
    if (!mInfo || FAILED(mInfo->GetCurrentVolumeInfo(&volumes, &volume, &side, &titles)))
        return 0;
    return titles;
}

// Title 0 here is asked for as title 1. A title the navigator rejects gives 0 chapters.
ULONG CDvdNavigatorFilter::GetChapterCount(ULONG title) {
    ULONG chapters = 0;
    if (!mInfo || FAILED(mInfo->GetNumberOfChapters(title + 1, &chapters)))
        return 0;
    return chapters;
}

WORD CDvdNavigatorFilter::GetAngleCount() {
    ULONG count = 0, current = 0;
    return mInfo && SUCCEEDED(mInfo->GetCurrentAngle(&count, &current)) ? static_cast<WORD>(count) : 0;
}

// The navigator counts angles from 1 and the value is passed on unshifted, so 0 can only mean that
// no angle could be read.
WORD CDvdNavigatorFilter::GetAngle() {
    ULONG count = 0, current = 0;
    return mInfo && SUCCEEDED(mInfo->GetCurrentAngle(&count, &current)) ? static_cast<WORD>(current) : 0;
}

WORD CDvdNavigatorFilter::GetAudioStreamCount() {
    ULONG count = 0, current = 0;
    return mInfo && SUCCEEDED(mInfo->GetCurrentAudio(&count, &current)) ? static_cast<WORD>(count) : 0;
}

// Streams count from 0 on the navigator as well, so 0 is either the first stream or a failed
// query; GetAudioStreamCount tells the two apart.
WORD CDvdNavigatorFilter::GetAudioStream() {
    ULONG count = 0, current = 0;
    return mInfo && SUCCEEDED(mInfo->GetCurrentAudio(&count, &current)) ? static_cast<WORD>(current) : 0;
}

CString CDvdNavigatorFilter::GetAudioStream(WORD stream) {
    LCID language = 0;
    if (!mInfo || FAILED(mInfo->GetAudioLanguage(stream, &language)))
        return CString();
    return LanguageName(language);
}

WORD CDvdNavigatorFilter::GetSubpicStreamCount() {
    ULONG count = 0, current = 0;
    BOOL disabled = FALSE;
    return mInfo && SUCCEEDED(mInfo->GetCurrentSubpicture(&count, &current, &disabled))
               ? static_cast<WORD>(count)
               : 0;
}

WORD CDvdNavigatorFilter::GetSubpicStream() {
    ULONG count = 0, current = 0;
    BOOL disabled = FALSE;
    return mInfo && SUCCEEDED(mInfo->GetCurrentSubpicture(&count, &current, &disabled))
               ? static_cast<WORD>(current)
               : 0;
}

CString CDvdNavigatorFilter::GetSubpicStream(WORD stream) {
    LCID language = 0;
    if (!mInfo || FAILED(mInfo->GetSubpictureLanguage(stream, &language)))
        return CString();
    return LanguageName(language);
}

bool CDvdNavigatorFilter::GetSupicOn() {
    ULONG count = 0, current = 0;
    BOOL disabled = FALSE;
    return mInfo && SUCCEEDED(mInfo->GetCurrentSubpicture(&count, &current, &disabled)) && disabled;
}

void CDvdNavigatorFilter::SelectAngle(WORD angle) {
    if (mControl)
        mControl->SelectAngle(angle, DVD_CMD_FLAG_None, nullptr);
}

void CDvdNavigatorFilter::SelectAudioStream(WORD stream) {
    if (mControl)
        mControl->SelectAudioStream(stream, DVD_CMD_FLAG_None, nullptr);
}

void CDvdNavigatorFilter::SelectSubpicStream(WORD stream) {
    if (mControl)
        mControl->SelectSubpictureStream(stream, DVD_CMD_FLAG_None, nullptr);
}

void CDvdNavigatorFilter::SetSubpicOn(bool on) {
    if (mControl)
        mControl->SetSubpictureState(on ? TRUE : FALSE, DVD_CMD_FLAG_None, nullptr);
}

// Plays the given number of chapters from the start of the title, then stops: PlayTitle(0, 12)
// asks for title 1, chapters 1 to 12. The flush flag discards data still queued from the earlier
// position.
void CDvdNavigatorFilter::PlayTitle(ULONG title, ULONG chapters) {
    if (mControl)
        mControl->PlayChaptersAutoStop(title + 1, 1, chapters, DVD_CMD_FLAG_Flush, nullptr);
}

// Plays a single chapter and stops: PlayChapter(2, 4) asks for title 3, chapter 5, with a count of
// 1.
void CDvdNavigatorFilter::PlayChapter(ULONG title, ULONG chapter) {
    if (mControl)
        mControl->PlayChaptersAutoStop(title + 1, chapter + 1, 1, DVD_CMD_FLAG_Flush, nullptr);
}

void CDvdNavigatorFilter::SlowPlay() {
    if (mControl)
        mControl->PlayForwards(0.01, DVD_CMD_FLAG_None, nullptr);
}
