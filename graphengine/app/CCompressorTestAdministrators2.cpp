/*
 * Selects audio or video codecs for testing, lets the user leave some out and runs the rest
 * through a test graph. LoopCodecs first prepares the list: the subclass loads the codecs that
 * qualify, and for new ones a dialog may shorten it. TestCodecs then builds one chain of input and
 * output filters and sends each remaining codec through it. Progress and the current codec's name
 * are kept so that another thread can read them during the run. The subclasses supply the codec
 * lists, the filters and the rules for what needs testing.
 */
#include "graphengine/app/CCompressorTestAdministrators2.h"

#include "graphengine/app/CCheckCodecsDialog.h"
#include "graphengine/app/CEncoderTestOutputFilters2.h"
#include "graphengine/app/CTestInputFilters2.h"
#include "graphengine/app/UTestMarks.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/CFormatTypes.h"
#include "graphengine/core/CDirectShowGraph.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CIniProfile.h"

const char* const CCompressorTestAdministrator2::kUntestedText = " codecs are not tested. ";
const char* const CCompressorTestAdministrator2::kReadyText =
    "The software is ready to load them and check their compatibility with different file formats. ";
const char* const CCompressorTestAdministrator2::kCrashText = "Some codec may cause the software to crash.";
const char* const CCompressorTestAdministrator2::kSkipText = "You may skip unstable codecs.";

namespace {

// The kind is given without spaces, as the text after it starts with one: "audio" yields "The
// following audio codecs are not tested."
CString PromptMessage(const char* kind) {
    CString message = "The following ";
    message += kind;
    message += CCompressorTestAdministrator2::kUntestedText;
    message += CCompressorTestAdministrator2::kReadyText;
    message += CCompressorTestAdministrator2::kCrashText;
    message += CCompressorTestAdministrator2::kSkipText;
    return message;
}

// The marks file, its folder made so that the first mark reaches the disk.
void BindMarks(CIniProfile& profile, const char* fileName) {
    CString file = UTestMarks::GetMarksFile(fileName);
    UDirectoryUtils::EstablishPath(file);
    profile.SetIniFile(file);
}

} // namespace

// Prompting is on from the start. The lock must exist before anyone can ask for the current name,
// so it is made here and not when testing begins.
CCompressorTestAdministrator2::CCompressorTestAdministrator2(bool newCodecs, bool audio)
    : mNewCodecs(newCodecs), mAudio(audio), mTested(0), mPrompt(true) {
    InitializeCriticalSection(&mNameLock);
}

// The graph is released while the lock still exists; the lock goes last.
CCompressorTestAdministrator2::~CCompressorTestAdministrator2() {
    Release();
    DeleteCriticalSection(&mNameLock);
}

void CCompressorTestAdministrator2::LoopCodecs() {
    if (PrepareCodecs())
        TestCodecs();
}

// The marks are needed while loading, to leave out blocked codecs. Without prompting the result is
// true even for an empty list.
bool CCompressorTestAdministrator2::PrepareCodecs() {
    CIniProfile profile;
    BindMarks(profile, UTestMarks::kCodecsFile);
    LoadCodecs(CFormatTypes::sFormatTypes(), &profile);
    return mPrompt ? PromptCodecs() : true;
}

// Returns whether testing should go on. Codecs that are tested again need no consent, so that mode
// passes without a dialog; an empty list of new codecs ends the run without showing one.
bool CCompressorTestAdministrator2::PromptCodecs() {
    if (!mNewCodecs)
        return true;
    if (mItems.GetItemCount() == 0)
        return false;
    CCheckCodecsDialog dialog;
    InitializeCodecsPrompter(&dialog);
    dialog.SetItems(&mItems);
    if (dialog.DoModal() == IDOK) {
        // Runs backwards because a removal moves the later items down. Removing index 1 of A, B, C
        // puts C at 1, and C has been visited already; a forward loop would step over it.
        for (int i = mItems.GetItemCount() - 1; i >= 0; --i) {
            CCodecInfo* codec = static_cast<CCodecInfo*>(mItems.GetItem(i));
            if (codec && codec->GetSkipped())
                mItems.Remove(codec);
        }
        // Clearing every box and pressing OK therefore ends the run just as Cancel does.
        return mItems.GetItemCount() > 0;
    }
    // Cancel marks every listed codec as skipped, and NeedTesting then keeps them out of the next
    // list of new codecs.
    for (int i = 0; i < mItems.GetItemCount(); ++i)
        if (CCodecInfo* codec = static_cast<CCodecInfo*>(mItems.GetItem(i)))
            codec->SetSkipped(true);
    return false;
}

void CCompressorTestAdministrator2::TestCodecs() {
    Reset();
    Release();
    mTested = 0;
    // Each step needs the one before it, and the chain stops at the first that fails: no graph, no
    // input filters, and output filters are connected only to an input that is already running
    // through its own connections. The pointers are checked as well because the create methods
    // return true by themselves.
    bool ready = CreateGraph() && CreateInputFilters() && mInputFilters &&
                 mInputFilters->CreateAndConnect() && CreateProcessingOutputFilters() &&
                 mProcessingOutputFilters && mProcessingOutputFilters->Connect(mInputFilters);
    if (ready)
        TestEachCodec(CFormatTypes::sFormatTypes());
    // Also clears a chain that was only partly built.
    Release();
}

// The same input and output filters serve all codecs; only the codec under test changes. Without
// output filters of the expected type nothing is tested.
void CCompressorTestAdministrator2::TestEachCodec(CFormatTypes& formats) {
    CEncoderTestOutputFilters2* output = dynamic_cast<CEncoderTestOutputFilters2*>(mProcessingOutputFilters);
    if (!output)
        return;
    CIniProfile profile;
    BindMarks(profile, UTestMarks::kCodecsFile);
    for (int i = 0; i < mItems.GetItemCount(); ++i) {
        CCodecInfo* codec = static_cast<CCodecInfo*>(mItems.GetItem(i));
        if (codec && !codec->GetSkipped()) {
            // Set before the test starts, so that a reader sees the codec being tried and not the
            // one before it.
            SetCurrentName(codec->GetDisplayName());
            output->TestCodec(mInputFilters, codec, &profile, formats);
        }
        // Outside the condition, so that skipped and empty entries count too and progress can
        // reach 1.0. The increment is interlocked because another thread may be reading the
        // counter.
        InterlockedIncrement(&mTested);
    }
}

bool CCompressorTestAdministrator2::IsCandidateFormat(CCodecInfo* codec, CFormatType* format) {
    return CEncoderTestOutputFilters2::IsCandidate(codec, format, mAudio);
}

// What both modes and both kinds of codec require. The null test comes first as the rest use the
// codec, and a nonzero mark under its display name keeps it out.
bool CCompressorTestAdministrator2::PassesCommonChecks(CCodecInfo* codec, CIniProfile* profile) {
    if (!codec || !codec->IsActivated() || !codec->GetLoad())
        return false;
    return UTestMarks::GetBlocked(profile, codec->GetDisplayName()) == 0;
}

// One candidate among the file types is enough, so the search stops at the first.
bool CCompressorTestAdministrator2::AnyCandidateFormat(CCodecInfo* codec, CFormatTypes& formats) {
    for (int i = 0; i < formats.GetFileTypeCount(); ++i)
        if (IsCandidateFormat(codec, formats.GetFileType(i)))
            return true;
    return false;
}

// Returns a copy taken under the lock, so the caller's string is not affected when the next
// codec's name is set.
CString CCompressorTestAdministrator2::GetCurrentName() {
    EnterCriticalSection(&mNameLock);
    CString name = mCurrentName;
    LeaveCriticalSection(&mNameLock);
    return name;
}

// A null name is stored as an empty one.
void CCompressorTestAdministrator2::SetCurrentName(const char* name) {
    EnterCriticalSection(&mNameLock);
    mCurrentName = name ? name : "";
    LeaveCriticalSection(&mNameLock);
}

// A fraction from 0 to 1: 3 of 4 codecs done gives 0.75. The cast prevents integer division, which
// would give 0 until the end, and an empty list gives 0.0 instead of a division by zero.
double CCompressorTestAdministrator2::GetProgress() const {
    int count = mItems.GetItemCount();
    return count > 0 ? static_cast<double>(mTested) / count : 0.0;
}

CAudioCompressorTestAdministrator2::CAudioCompressorTestAdministrator2(bool newCodecs)
    : CCompressorTestAdministrator2(newCodecs, true) {}

// Listeners are told after the base call has released the graph, and also when the chain could not
// be built.
void CAudioCompressorTestAdministrator2::TestCodecs() {
    CCompressorTestAdministrator2::TestCodecs();
    if (CAudioCodecsInfo::sInfo)
        CAudioCodecsInfo::sInfo->Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
}

void CAudioCompressorTestAdministrator2::InitializeCodecsPrompter(CCheckCodecsDialog* dialog) {
    dialog->SetTitle("Load new audio codecs");
    dialog->SetMessage(PromptMessage("audio"));
}

// Clearing comes before the check for the codec list, so that without one no codecs of an earlier
// load remain.
void CAudioCompressorTestAdministrator2::LoadCodecs(CFormatTypes& formats, CIniProfile* profile) {
    mItems.Clear();
    CAudioCodecsInfo* codecs = CAudioCodecsInfo::sInfo;
    if (!codecs)
        return;
    for (int i = 0; i < codecs->GetCodecInfoCount(); ++i) {
        CAudioCodecInfo* codec = dynamic_cast<CAudioCodecInfo*>(codecs->GetCodecInfo(i));
        if (codec && NeedTesting(codec, formats, profile))
            mItems.Add(codec);
    }
}

// Filters already held are kept. TestCodecs creates the graph first, since it is passed to the
// constructor here.
bool CAudioCompressorTestAdministrator2::CreateInputFilters() {
    if (!mInputFilters)
        mInputFilters = new CAudioTestInputFilters2(mGraph);
    return true;
}

bool CAudioCompressorTestAdministrator2::CreateProcessingOutputFilters() {
    if (!mProcessingOutputFilters)
        mProcessingOutputFilters = new CAudioEncoderTestOutputFilters2(mGraph);
    return true;
}

// Works in two modes. For new codecs it picks those not tested yet. Otherwise it picks codecs that
// were tested and have at least one sample rate, provided some file type is still a candidate for
// them. Skipped codecs are refused in both.
bool CAudioCompressorTestAdministrator2::NeedTesting(CAudioCodecInfo* codec, CFormatTypes& formats,
                                                     CIniProfile* profile) {
    if (!codec || codec->GetSkipped() || !PassesCommonChecks(codec, profile))
        return false;
    if (mNewCodecs)
        return !codec->GetTested() && !codec->GetSkipped();
    if (!codec->GetTested() || codec->GetSampleRateCount() == 0)
        return false;
    return AnyCandidateFormat(codec, formats);
}

CVideoCompressorTestAdministrator2::CVideoCompressorTestAdministrator2(bool newCodecs)
    : CCompressorTestAdministrator2(newCodecs, false) {}

void CVideoCompressorTestAdministrator2::TestCodecs() {
    CCompressorTestAdministrator2::TestCodecs();
    if (CVideoCodecsInfo::sInfo)
        CVideoCodecsInfo::sInfo->Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
}

void CVideoCompressorTestAdministrator2::InitializeCodecsPrompter(CCheckCodecsDialog* dialog) {
    dialog->SetTitle("Load new video codecs");
    dialog->SetMessage(PromptMessage("video"));
}

void CVideoCompressorTestAdministrator2::LoadCodecs(CFormatTypes& formats, CIniProfile* profile) {
    mItems.Clear();
    CVideoCodecsInfo* codecs = CVideoCodecsInfo::sInfo;
    if (!codecs)
        return;
    for (int i = 0; i < codecs->GetCodecInfoCount(); ++i) {
        CVideoCodecInfo* codec = dynamic_cast<CVideoCodecInfo*>(codecs->GetCodecInfo(i));
        if (codec && NeedTesting(codec, formats, profile))
            mItems.Add(codec);
    }
}

bool CVideoCompressorTestAdministrator2::CreateInputFilters() {
    if (!mInputFilters)
        mInputFilters = new CVideoTestInputFilters2(mGraph);
    return true;
}

bool CVideoCompressorTestAdministrator2::CreateProcessingOutputFilters() {
    if (!mProcessingOutputFilters)
        mProcessingOutputFilters = new CVideoEncoderTestOutputFilters2(mGraph);
    return true;
}

// The same two modes as for audio, but a skipped codec is refused here only among the new ones; in
// the other mode TestEachCodec passes over it.
bool CVideoCompressorTestAdministrator2::NeedTesting(CVideoCodecInfo* codec, CFormatTypes& formats,
                                                     CIniProfile* profile) {
    if (!PassesCommonChecks(codec, profile))
        return false;
    if (mNewCodecs)
        return !codec->GetTested() && !codec->GetSkipped();
    // Either a block size or a list of sizes is enough: block size 16 with no sizes goes on to the
    // format check, while 0 with no sizes is refused.
    if (!codec->GetTested() || (codec->GetBlockSize() == 0 && codec->GetSizeCount() == 0))
        return false;
    return AnyCandidateFormat(codec, formats);
}
