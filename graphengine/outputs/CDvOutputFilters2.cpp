/*
 * Records stream 0 of a capture input into a file on disk. Connect runs PrepareOutput, which
 * settles an existing file and creates the filters, and then ConnectOutput, which joins the pins
 * and relies on the writer made before it. A rename changes mFilePath, so the file check has to
 * come before the path is handed to the writer. Disconnect only opens the pins, while Release also
 * deletes the multiplexer and the writer, which this class owns.
 */
#include "graphengine/outputs/CDvOutputFilters2.h"

#include "graphengine/chains/CFileWriters.h"
#include "graphengine/chains/CMuxFilter.h"
#include "graphengine/core/CFilterPin.h"
#include "graphengine/inputs/CInputFilters2.h"
#include "graphengine/outputs/CFileOutputFilters2.h"
#include "windowsutils/UFileUtils.h"

namespace {

// {E2510970-F137-11CE-8B67-00AA00A3F1A6}
const GUID kAviMux = {0xE2510970, 0xF137, 0x11CE, {0x8B, 0x67, 0x00, 0xAA, 0x00, 0xA3, 0xF1, 0xA6}};

} // namespace

CDvOutputFilters2::CDvOutputFilters2(CDirectShowGraph* graph)
    : COutputFilters2(graph), mMultiplexer(nullptr), mWriter(nullptr), mSplitterType(kSplitterAvi),
      mFileOption(kFileReplaceAsk) {}

// Both pointers start null because each object deletes what it holds; sharing them would free the
// multiplexer and the writer twice.
CDvOutputFilters2::CDvOutputFilters2(const CDvOutputFilters2& other)
    : COutputFilters2(other), mMultiplexer(nullptr), mWriter(nullptr), mSplitterType(other.mSplitterType),
      mFilePath(other.mFilePath), mFileOption(other.mFileOption) {}

CDvOutputFilters2& CDvOutputFilters2::operator=(const CDvOutputFilters2& other) {
    if (this != &other) {
        COutputFilters2::operator=(other);
        mSplitterType = other.mSplitterType;
        mFilePath = other.mFilePath;
        mFileOption = other.mFileOption;
    }
    return *this;
}

CDvOutputFilters2::~CDvOutputFilters2() { CDvOutputFilters2::Release(); }

bool CDvOutputFilters2::Connect(CInputFilters2* input) {
    return PrepareOutput(input) && ConnectOutput(input);
}

void CDvOutputFilters2::Disconnect() {
    if (mWriter && mWriter->GetInputPin())
        mWriter->GetInputPin()->Disconnect();
    if (mMultiplexer && mMultiplexer->GetVideoInPin(0))
        mMultiplexer->GetVideoInPin(0)->Disconnect();
}

void CDvOutputFilters2::Release() {
    // Disconnect reads both pointers, so it has to run before they are deleted. They are null
    // afterwards, which makes a repeated call harmless, such as the destructor's after an explicit
    // Release.
    Disconnect();
    if (mMultiplexer) {
        mMultiplexer->Release();
        delete mMultiplexer;
        mMultiplexer = nullptr;
    }
    if (mWriter) {
        mWriter->Release();
        delete mWriter;
        mWriter = nullptr;
    }
}

bool CDvOutputFilters2::PrepareOutput(CInputFilters2*) {
    if (!CanCreateFile())
        return false;
    if (mSplitterType == kSplitterAviDv) {
        if (!mMultiplexer) {
            mMultiplexer = new CMuxFilter(mGraph, "AVI Mux");
            mMultiplexer->SetId(kAviMux, false, false, false);
        }
        if (!mWriter)
            mWriter = new CStandardFileWriter(mGraph, "File Writer");
    } else if (!mWriter) {
        mWriter = new CMediaFileWriter(mGraph, "File Writer");
    }
    mWriter->SetFilePath(mFilePath);
    // A filter left from an earlier call is kept; Create runs just for an object that has none
    // yet.
    if (mMultiplexer && !mMultiplexer->GetFilter() && !mMultiplexer->Create())
        return false;
    return mWriter->GetFilter() || mWriter->Create();
}

bool CDvOutputFilters2::CanCreateFile() {
    if (!UFileUtils::FileExist(mFilePath))
        return true;
    switch (mFileOption) {
    case kFileReplaceAsk:
        return PromptReplaceFile() && ReplaceFile();
    case kFileReplaceOverwrite:
        return ReplaceFile();
    case kFileReplaceRename:
        return AutoRenameFilePath();
    default:
        return false;
    }
}

bool CDvOutputFilters2::ReplaceFile() {
    // Success is judged by looking for the file again, so one that could not be deleted counts as
    // not replaced.
    UFileUtils::DeleteFileA(mFilePath);
    return !UFileUtils::FileExist(mFilePath);
}

bool CDvOutputFilters2::PromptReplaceFile() {
    CString text;
    text.Format("%s already exists. Would you like to replace the file?",
                static_cast<const char*>(mFilePath));
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CDvOutputFilters2::AutoRenameFilePath() {
    mFilePath = CFileOutputFilters2::FreeNumberedPath(mFilePath);
    return !mFilePath.IsEmpty();
}

bool CDvOutputFilters2::ConnectOutput(CInputFilters2* input) {
    CFilterPin* pin = input ? input->GetStreamPin(0) : nullptr;
    if (!pin || !mWriter || !mWriter->GetInputPin())
        return false;
    if (mMultiplexer) {
        if (!mMultiplexer->GetVideoInPin(0) || !mMultiplexer->GetVideoInPin(0)->Connect(pin, nullptr))
            return false;
        // From here pin is the multiplexer's output instead of the capture pin, so the final
        // Connect serves both routes.
        pin = mMultiplexer->GetOutputPin();
        if (!pin)
            return false;
    }
    return mWriter->GetInputPin()->Connect(pin, nullptr);
}
