/*
 * Gives each movie a numbered name and places it in the video folder only once it is written.
 * PrepareSaveFile settles the item's number and points the save file at a temporary movie;
 * KeepOutput commits that movie under the item's name and moves on to another number if the name
 * was taken meanwhile. Cancel, FinishLoop and Reset discard the temporary files. The numbers form
 * a ring, and the shared counter CPspConversion::sSequence says where the search starts for an
 * item without a valid name.
 */
#include "encodingui/conversion/loops/CPspConversionLoop.h"

#include "encodingui/conversion/loops/CPspConversionAdministrator.h"
#include "mediadata/CConversionList.h"
#include "mediadata/CPspConversion.h"
#include "mediadata/CSaveDir2.h"
#include "windowsutils/UFileUtils.h"

#include <cstdio>
#include <cstring>

namespace {

// The last number is also the largest an unsigned short can hold, so stepping past it has to be
// handled explicitly.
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

CPspConversionLoop::CPspConversionLoop() : mOutputFiles(CPspConversionAdministrator::kThumbnailExtension) {}

// A copy writes files of its own.
CPspConversionLoop::CPspConversionLoop(const CPspConversionLoop& other)
    : CConversionLoop(other), mOutputFiles(CPspConversionAdministrator::kThumbnailExtension) {}

// mOutputFiles is not assigned: each loop keeps its own temporary files.
CPspConversionLoop& CPspConversionLoop::operator=(const CPspConversionLoop& other) {
    CConversionLoop::operator=(other);
    return *this;
}

CPspConversionLoop::~CPspConversionLoop() {}

CDirectShowAdministrator2* CPspConversionLoop::CreateAdministratorSelf() {
    return new CPspConversionAdministrator();
}

// Accepts M4V, five digits and .MP4 in either case, with no folder in front, and gives -1 for
// anything else. M4V70000.MP4 is refused because 70000 is above the last number.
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

// After the last number comes the first again; a number below the range also leads to the first.
unsigned short CPspConversionLoop::NextMovieNumber(unsigned short n) {
    return n >= kLastNumber || n < kFirstNumber ? static_cast<unsigned short>(kFirstNumber)
                                                : static_cast<unsigned short>(n + 1);
}

bool CPspConversionLoop::MovieExists(const char* folder, unsigned short n) {
    // The name is appended directly, so the folder must end with its separator. A thumbnail left
    // without its movie also makes the number taken.
    CString movie = CString(folder) + MovieName(n);
    return UFileUtils::FileExist(movie) || UFileUtils::FileExist(UFileUtils::ReplaceExtension(
                                               movie, CPspConversionAdministrator::kThumbnailExtension));
}

bool CPspConversionLoop::FindFreeNumber(const char* folder, CConversionList* list, CMediaConversionData* item,
                                        unsigned short n, unsigned short& number) {
    if (n < kFirstNumber)
        n = kFirstNumber;
    // As many tries as there are numbers take the search once around the ring; false then means
    // that none is free.
    for (int tries = 0; tries < kNumberCount; ++tries, n = NextMovieNumber(n)) {
        if (MovieExists(folder, n))
            continue;
        bool carried = false;
        // Names held by other items count as taken although their movies may not be written yet.
        // The item itself is passed over, so it can keep its own number.
        for (int i = 0; list && i < list->GetFileCount() && !carried; ++i) {
            CMediaConversionData* other = list->GetFile(i);
            carried = other != item && ParseMovieNumber(other->GetInput().GetOutputFile().GetFilePath()) == n;
        }
        if (carried)
            continue;
        number = n;
        return true;
    }
    return false;
}

// The counter moves only when the taken number lies at or beyond it, counted forward from n. With
// the counter 3 steps on and the taken number 5, it goes to step 6; with the counter 10 steps on,
// it stays.
void CPspConversionLoop::MoveSequencePast(unsigned short n, unsigned short taken) {
    int sequence = CPspConversion::sSequence;
    if (sequence < kFirstNumber)
        sequence = kFirstNumber;
    if (Distance(n, taken) >= Distance(n, sequence))
        CPspConversion::sSequence = NextMovieNumber(taken);
}

// On failure only the error text is set; the item's name and the counter stay as they were.
bool CPspConversionLoop::TakeFreeNumber(const CString& folder, unsigned short from) {
    unsigned short free = 0;
    if (!FindFreeNumber(folder, mList, mCurrentItem, from, free)) {
        mStartError.Format(kNoFreeNumberText, static_cast<const char*>(folder));
        return false;
    }
    MoveSequencePast(from, free);
    mCurrentItem->GetInput().GetOutputFile().SetFilePath(MovieName(free));
    return true;
}

void CPspConversionLoop::PrepareSaveFile() {
    // Everything from the previous item is cleared first, so each early return below leaves an
    // empty save path.
    mStartError.Empty();
    mOutputFiles.Discard();
    mSaveFile.SetFilePath("");
    if (!mCurrentItem || !mFolder)
        return;
    // Kept for KeepOutput, so the movie is committed to the folder it was prepared for even if
    // mFolder changes.
    mMovieFolder = mFolder->GetFilePath() + kVideoFolder;
    int number = ParseMovieNumber(mCurrentItem->GetInput().GetOutputFile().GetFilePath());
    // The handheld lists only its own names, and nothing already on the
    // stick is replaced: any other name, or a taken number, moves the item
    // and the counter on to a free number.
    if (number < 0 || MovieExists(mMovieFolder, static_cast<unsigned short>(number))) {
        // A taken number is itself the starting point, and the search steps over it.
        unsigned short from = static_cast<unsigned short>(number < 0 ? CPspConversion::sSequence : number);
        if (!TakeFreeNumber(mMovieFolder, from))
            return;
    }
    CItemOutputFiles::RemoveLeftovers(mMovieFolder);
    if (!mOutputFiles.Open(mMovieFolder)) {
        mStartError = mOutputFiles.GetErrorText();
        return;
    }
    mSaveFile.SetFilePath(mOutputFiles.GetTemporaryMovie());
    // Overwriting concerns the temporary file only; a name already taken in the folder is reported
    // by Commit.
    mSaveFile.SetFileReplace(kFileReplaceOverwrite);
}

CString CPspConversionLoop::GetMoviePath(CMediaConversionData* item) {
    if (!item || !mFolder)
        return CString();
    const CString& name = item->GetInput().GetOutputFile().GetFilePath();
    // An item without a valid number has no path yet, since PrepareSaveFile will rename it.
    return ParseMovieNumber(name) < 0 ? CString() : mFolder->GetFilePath() + kVideoFolder + name;
}

bool CPspConversionLoop::KeepOutput() {
    // A reference, so a name set by TakeFreeNumber is used on the next try.
    CPersistFile2& output = mCurrentItem->GetInput().GetOutputFile();
    for (int tries = 0; tries < kNumberCount; ++tries) {
        CString movie = mMovieFolder + output.GetFilePath();
        switch (mOutputFiles.Commit(movie)) {
        case CItemOutputFiles::kCommitted:
            // From here the save file names the final movie and no longer the temporary one.
            mSaveFile.SetFilePath(movie);
            return true;
        case CItemOutputFiles::kNameTaken:
            // Another conversion into the folder placed a movie of this
            // number while this one was written.
            if (TakeFreeNumber(mMovieFolder, NextMovieNumber(static_cast<unsigned short>(
                                                 ParseMovieNumber(output.GetFilePath())))))
                continue;
            break;
        case CItemOutputFiles::kCommitFailed:
            mStartError = mOutputFiles.GetErrorText();
            break;
        }
        // Only the continue above leads to another try; a break out of the switch arrives here and
        // ends the loop.
        break;
    }
    // Still empty when every try met a taken name.
    if (mStartError.IsEmpty())
        mStartError.Format(kNoFreeNumberText, static_cast<const char*>(mMovieFolder));
    MarkFailed(mStartError);
    mStartError.Empty();
    return false;
}

void CPspConversionLoop::Cancel() {
    // The base class cancels first, and the temporary files are discarded after that.
    CConversionLoop::Cancel();
    mOutputFiles.Discard();
}

void CPspConversionLoop::FinishLoop() {
    // Unlike in Cancel and Reset, the files are discarded before the base class's step.
    mOutputFiles.Discard();
    CConversionLoop::FinishLoop();
}

void CPspConversionLoop::Reset() {
    CConversionLoop::Reset();
    mOutputFiles.Discard();
}
