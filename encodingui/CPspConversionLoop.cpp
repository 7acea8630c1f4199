/*
 * Gives each converted movie a numbered name in the video folder and avoids the names already used
 * there. PrepareSaveFile keeps the item's own name if it is free; otherwise FindFreeNumber
 * searches for another and MoveSequencePast carries the shared counter CPspConversion::sSequence
 * along. The numbers form a ring from kFirstNumber to kLastNumber, so a search that starts in the
 * middle still reaches them all.
 */
#include "encodingui/CPspConversionLoop.h"

#include "encodingui/CPspConversionAdministrator.h"
#include "mediadata/CConversionList.h"
#include "mediadata/CPspConversion.h"
#include "mediadata/CSaveDir2.h"
#include "windowsutils/UFileUtils.h"

#include <cstdio>
#include <cstring>

namespace {

// The last number is also the largest a 16-bit unsigned short holds, so the wrap has to be tested
// before adding one.
enum : int { kFirstNumber = CPspConversion::kFirstSequence, kLastNumber = 65535 };
enum : int { kNumberCount = kLastNumber - kFirstNumber + 1 };

CString MovieName(unsigned short n) {
    CString name;
    name.Format(CPspConversion::kPspFileNameFormat, static_cast<int>(n));
    return name;
}

// Steps forward from a to b on the ring of movie numbers.
int Distance(int a, int b) { return ((b - a) % kNumberCount + kNumberCount) % kNumberCount; }

} // namespace

CPspConversionLoop::CPspConversionLoop() {}

CPspConversionLoop::CPspConversionLoop(const CPspConversionLoop& other) : CConversionLoop(other) {}

CPspConversionLoop& CPspConversionLoop::operator=(const CPspConversionLoop& other) {
    CConversionLoop::operator=(other);
    return *this;
}

CPspConversionLoop::~CPspConversionLoop() {}

CDirectShowAdministrator2* CPspConversionLoop::CreateAdministratorSelf() {
    return new CPspConversionAdministrator();
}

// Accepts M4V, five digits and .MP4 in upper or lower case, so m4v65535.mp4 gives 65535. Another
// length, a non-digit or a number outside the ring gives -1.
int CPspConversionLoop::ParseMovieNumber(const char* name) {
    if (!name || std::strlen(name) != 12)
        return -1;
    CString text(name);
    text.MakeUpper();
    if (text.Left(3) != "M4V" || text.Mid(8) != ".MP4")
        return -1;
    int n = 0;
    for (int i = 3; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n >= kFirstNumber && n <= kLastNumber ? n : -1;
}

unsigned short CPspConversionLoop::NextMovieNumber(unsigned short n) {
    return n >= kLastNumber || n < kFirstNumber ? static_cast<unsigned short>(kFirstNumber)
                                                : static_cast<unsigned short>(n + 1);
}

// A thumbnail left without its movie also takes the number. The folder has to end in a separator.
bool CPspConversionLoop::MovieExists(const char* folder, unsigned short n) {
    CString movie = CString(folder) + MovieName(n);
    return UFileUtils::FileExist(movie) || UFileUtils::FileExist(UFileUtils::ReplaceExtension(
                                               movie, CPspConversionAdministrator::kThumbnailExtension));
}

// Goes round the ring once at most, and writes number only on success. A number is also taken when
// another item in the list carries it, even if nothing has been written yet.
bool CPspConversionLoop::FindFreeNumber(const char* folder, CConversionList* list, CMediaConversionData* item,
                                        unsigned short n, unsigned short& number) {
    if (n < kFirstNumber)
        n = kFirstNumber;
    for (int tries = 0; tries < kNumberCount; ++tries, n = NextMovieNumber(n)) {
        if (MovieExists(folder, n))
            continue;
        bool carried = false;
        for (int i = 0; list && i < list->GetFileCount() && !carried; ++i) {
            CMediaConversionData* other = list->GetFile(i);
            // Names that are not movie names parse as -1 and match no number; the item's own name
            // does not count against it.
            carried = other != item && ParseMovieNumber(other->GetInput().GetOutputFile().GetFilePath()) == n;
        }
        if (carried)
            continue;
        number = n;
        return true;
    }
    return false;
}

// Compares steps forward from n, so it works across the wrap. If taken lies 5 steps ahead and the
// counter 3, the counter moves to just after taken; if the counter lies 10 ahead, it stays.
void CPspConversionLoop::MoveSequencePast(unsigned short n, unsigned short taken) {
    int sequence = CPspConversion::sSequence;
    if (sequence < kFirstNumber)
        sequence = kFirstNumber;
    if (Distance(n, taken) >= Distance(n, sequence))
        CPspConversion::sSequence = NextMovieNumber(taken);
}

void CPspConversionLoop::PrepareSaveFile() {
    mStartError.Empty();
    if (!mCurrentItem || !mFolder)
        return;
    CString folder = mFolder->GetFilePath() + kVideoFolder;
    CPersistFile2& output = mCurrentItem->GetInput().GetOutputFile();
    CString name = output.GetFilePath();
    int number = ParseMovieNumber(name);
    CString movie = folder + name;
    bool taken = number < 0 ? UFileUtils::FileExist(movie) ||
                                  UFileUtils::FileExist(UFileUtils::ReplaceExtension(
                                      movie, CPspConversionAdministrator::kThumbnailExtension))
                            : MovieExists(folder, static_cast<unsigned short>(number));
    if (taken) {
        // Nothing already on the stick is replaced: the item, its name and
        // the counter move on to a free number.
        unsigned short from = static_cast<unsigned short>(number < 0 ? CPspConversion::sSequence : number);
        unsigned short free = 0;
        if (!FindFreeNumber(folder, mList, mCurrentItem, from, free)) {
            mStartError.Format(kNoFreeNumberText, static_cast<const char*>(folder));
            mSaveFile.SetFilePath("");
            return;
        }
        MoveSequencePast(from, free);
        name = MovieName(free);
        // Stored in the item too, so searches for later items see the number as carried.
        output.SetFilePath(name);
    }
    mSaveFile.SetFilePath(folder + name);
    mSaveFile.SetFileReplace(kFileReplaceOverwrite);
}
