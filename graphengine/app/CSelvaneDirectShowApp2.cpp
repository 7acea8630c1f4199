/*
 * Starts and ends the DirectShow side of the application and runs the codec tests. InitInstance
 * builds the system object that the rest depends on, and ExitInstance takes it down again.
 * LoopCodecs runs the re-tests and the capture tests on the calling thread, then starts a worker
 * thread for audio codecs. That thread's finish message arrives in ListenToMessage, which saves
 * the audio list and starts the video thread, whose finish saves the video list. One progress
 * dialog serves both threads.
 */
#include "graphengine/app/CSelvaneDirectShowApp2.h"

#include "graphengine/app/CCaptureTestAdministrators2.h"
#include "graphengine/app/CCompressorTestAdministrators2.h"
#include "graphengine/app/CTesterThreads.h"
#include "graphengine/codecs/CCodecsInfo.h"
#include "graphengine/codecs/UCodecClasses.h"
#include "graphengine/core/UDirectShowInterface.h"
#include "graphengine/registries/UEngineRegistries.h"
#include "graphengine/system/CDirectShowSystem2.h"
#include "graphengine/system/CWindowsMediaSystem2.h"
#include "mfcutils/app/CWorkerThread.h"
#include "mfcutils/app/StDirectShow.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/persist/CDeviceController.h"
#include "mfcutils/persist/UPersistStorage.h"

const char* const CSelvaneDirectShowApp2::kAudioTesterTitle = "Checking audio codecs...";
const char* const CSelvaneDirectShowApp2::kVideoTesterTitle = "Checking video codecs...";

namespace {

const char kAudioCodecsKey[] = "Audio Compressors";
const char kAudioCodecsFile[] = "Audio Codecs.xml";
const char kVideoCodecsKey[] = "Video Compressors";
const char kVideoCodecsFile[] = "Video Codecs.xml";

// A missing list counts as having nothing skipped, so the callers need not check whether the codec
// lists exist.
bool AnySkipped(const CCodecsInfo* codecs) {
    if (!codecs)
        return false;
    for (int i = 0; i < codecs->GetCodecInfoCount(); ++i) {
        CCodecInfo* codec = codecs->GetCodecInfo(i);
        if (codec && codec->GetSkipped())
            return true;
    }
    return false;
}

void ClearSkipped(CCodecsInfo* codecs) {
    if (!codecs)
        return;
    for (int i = 0; i < codecs->GetCodecInfoCount(); ++i)
        if (CCodecInfo* codec = codecs->GetCodecInfo(i))
            codec->SetSkipped(false);
}

} // namespace

CSelvaneDirectShowApp2::CSelvaneDirectShowApp2()
    : mDeviceController(nullptr), mWantsDeviceNotification(false), mDirectShow(nullptr), mSystem(nullptr),
      mWindowsMediaFlavour(true), mAudioTester(nullptr), mVideoTester(nullptr),
      mTesterProgress(kTesterRefreshInterval, nullptr) {
    mTesterProgress.AddListener(this);
}

// After ExitInstance these pointers are already null and the deletes do nothing.
CSelvaneDirectShowApp2::~CSelvaneDirectShowApp2() {
    mTesterProgress.RemoveListener(this);
    // A program that never ran ExitInstance still saves its settings and lists.
    delete mSystem;
    mSystem = nullptr;
    delete mDeviceController;
    mDeviceController = nullptr;
    delete mDirectShow;
    mDirectShow = nullptr;
}

BOOL CSelvaneDirectShowApp2::InitInstance() {
    if (!CSelvaneApp::InitInstance())
        return FALSE;
    // The notification flag and the Windows Media flag are read only here, so they have to be set
    // before InitInstance runs.
    if (mWantsDeviceNotification)
        mDeviceController = new CDeviceController;
    mDirectShow = new StDirectShow;
    // The engine's persisted classes and registries come first: the system
    // loads its lists by type.
    UCodecClasses::Initialize();
    UEngineRegistries::StartUp();
    if (mWindowsMediaFlavour)
        mSystem = new CWindowsMediaSystem2;
    else
        mSystem = new CDirectShowSystem2;
    if (mDeviceController && mSystem)
        mDeviceController->AddListener(mSystem);
    UDirectShowInterface::CheckValidVersion(mWindowsMediaFlavour);
    return TRUE;
}

// The system stops listening while both objects still exist. It is deleted before the registries
// shut down, the reverse of the order in InitInstance.
int CSelvaneDirectShowApp2::ExitInstance() {
    if (mDeviceController && mSystem)
        mDeviceController->RemoveListener(mSystem);
    delete mDeviceController;
    mDeviceController = nullptr;
    delete mSystem;
    mSystem = nullptr;
    UEngineRegistries::ShutDown();
    delete mDirectShow;
    mDirectShow = nullptr;
    return CSelvaneApp::ExitInstance();
}

// The testers on the stack are built with false for re-test mode and finish before StartTester is
// reached, so they do not overlap with a worker thread started here. The prompt flag concerns only
// that last step.
void CSelvaneDirectShowApp2::LoopCodecs(bool prompt) {
    // A loop scheduled before the end of the program finds no system any more.
    if (!mSystem)
        return;
    // One tester at a time, each gone before the next is built.
    {
        CAudioCompressorTestAdministrator2 tester(false);
        tester.LoopCodecs();
    }
    {
        CVideoCompressorTestAdministrator2 tester(false);
        tester.LoopCodecs();
    }
    {
        CAudioCaptureTestAdministrator2 tester(true);
        tester.Test();
    }
    {
        CVideoCaptureTestAdministrator2 tester(true);
        tester.Test();
    }
    StartTester(prompt);
}

// Does nothing while sLoadAvi is off. When the audio thread starts, the video test waits for its
// finish message; the direct call here is for an audio start that returned false.
void CSelvaneDirectShowApp2::StartTester(bool prompt) {
    if (!CDirectShowSystem2::sLoadAvi)
        return;
    if (!StartAudioTester(prompt))
        StartVideoTester(prompt);
}

// True means that the thread is running and its finish message will carry the sequence on. False
// means that no new thread was started, either because one is already there or because Execute
// failed.
bool CSelvaneDirectShowApp2::StartAudioTester(bool prompt) {
    if (mAudioTester)
        return false;
    mAudioTester = new CAudioTesterThread;
    mAudioTester->AddListener(this);
    // The listener and the prompt are set before Execute, so the thread cannot begin, or finish,
    // without them.
    mAudioTester->GetTester().SetPrompt(prompt);
    // A thread that never ran sends no finish and does not delete itself, so it is unhooked and
    // deleted here. Once Execute succeeds, this class must not delete it.
    if (!mAudioTester->Execute(0)) {
        mAudioTester->RemoveListener(this);
        delete mAudioTester;
        mAudioTester = nullptr;
        return false;
    }
    mTesterProgress.SetAction(mAudioTester, false);
    mTesterProgress.Start(kAudioTesterTitle);
    return true;
}

// Follows the same ownership rule as the audio start: deleted here only if Execute fails,
// otherwise left to delete itself after its finish.
bool CSelvaneDirectShowApp2::StartVideoTester(bool) {
    // The video tester keeps its own prompt default.
    if (mVideoTester)
        return false;
    mVideoTester = new CVideoTesterThread;
    mVideoTester->AddListener(this);
    if (!mVideoTester->Execute(0)) {
        mVideoTester->RemoveListener(this);
        delete mVideoTester;
        mVideoTester = nullptr;
        return false;
    }
    mTesterProgress.SetAction(mVideoTester, false);
    mTesterProgress.Start(kVideoTesterTitle);
    return true;
}

// Saves the list first and then tells its listeners that it was loaded, so they hear of the
// results after they have been stored.
void CSelvaneDirectShowApp2::EndAudioTester() {
    if (!CAudioCodecsInfo::sInfo)
        return;
    UPersistStorage::SystemSave(*CAudioCodecsInfo::sInfo, kAudioCodecsKey, kAudioCodecsFile);
    CAudioCodecsInfo::sInfo->Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
}

void CSelvaneDirectShowApp2::EndVideoTester() {
    if (!CVideoCodecsInfo::sInfo)
        return;
    UPersistStorage::SystemSave(*CVideoCodecsInfo::sInfo, kVideoCodecsKey, kVideoCodecsFile);
    CVideoCodecsInfo::sInfo->Notify(CPersistObject::kPersistObjectLoaded, 0, 0);
}

bool CSelvaneDirectShowApp2::HasSkippedCodecs() {
    if (!CDirectShowSystem2::sLoadAvi)
        return false;
    return AnySkipped(CAudioCodecsInfo::sInfo) || AnySkipped(CVideoCodecsInfo::sInfo);
}

// The skipped marks have to go before the loop starts, so that the testers see those codecs as not
// skipped. The loop then runs with the prompt on.
void CSelvaneDirectShowApp2::LoadSkippedCodecs() {
    if (!CDirectShowSystem2::sLoadAvi)
        return;
    ClearSkipped(CAudioCodecsInfo::sInfo);
    ClearSkipped(CVideoCodecsInfo::sInfo);
    LoopCodecs(true);
}

// Handles the dialog's cancel and a worker's finish, and passes other messages to the base class.
// For a finish, p is compared with the two tester threads to tell which one ended.
bool CSelvaneDirectShowApp2::ListenToMessage(LONG message, void* p, void* q) {
    if (message != CProgressDialog::kProgressCancel && message != CWorkerThread::kThreadFinished)
        return CSelvaneApp::ListenToMessage(message, p, q);
    mTesterProgress.End();
    // Cancel only closes the dialog; the thread's own finish still comes.
    if (message != CWorkerThread::kThreadFinished)
        return true;
    // The thread deletes itself once its finish has been told.
    if (p && p == static_cast<CWorkerThread*>(mAudioTester)) {
        mAudioTester->RemoveListener(this);
        // The pointer is dropped, not deleted, and a later StartAudioTester can then build a new
        // thread.
        mAudioTester = nullptr;
        // The progress object must let go of the thread before it deletes itself, and before the
        // video tester is set as the next action.
        mTesterProgress.SetAction(nullptr);
        EndAudioTester();
        StartVideoTester(true);
    } else if (p && p == static_cast<CWorkerThread*>(mVideoTester)) {
        mVideoTester->RemoveListener(this);
        mVideoTester = nullptr;
        mTesterProgress.SetAction(nullptr);
        EndVideoTester();
    }
    return true;
}

// Text that is not a web address is ignored without a message, so the shell is not asked to open
// it. The download commands below all pass through this check.
void CSelvaneDirectShowApp2::OpenDownload(const CString& address) {
    if (UWebAddresses::IsWebAddress(address))
        UShellUtils::Open(address);
}

void CSelvaneDirectShowApp2::DownloadDirectShow() { OpenDownload(UWebAddresses::GetDxDownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadWindowsMediaFormat() {
    OpenDownload(UWebAddresses::GetWmfDownloadAddress());
}
void CSelvaneDirectShowApp2::DownloadAspi() { OpenDownload(UWebAddresses::GetAspiDownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadOggVorbis() {
    OpenDownload(UWebAddresses::GetOggVorbisDownloadAddress());
}
void CSelvaneDirectShowApp2::DownloadAc3Decoder() { OpenDownload(UWebAddresses::GetAc3DownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadDivxCodec() { OpenDownload(UWebAddresses::GetDivxDownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadQuickTime() {
    OpenDownload(UWebAddresses::GetQuickTimeDownloadAddress());
}
void CSelvaneDirectShowApp2::DownloadTtsEngine() {
    OpenDownload(UWebAddresses::GetTtsEngineDownloadAddress());
}
void CSelvaneDirectShowApp2::DownloadXvidCodec() { OpenDownload(UWebAddresses::GetXvidDownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadLameAcm() { OpenDownload(UWebAddresses::GetLameAcmDownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadffdShow() { OpenDownload(UWebAddresses::GetffdShowDownloadAddress()); }
void CSelvaneDirectShowApp2::Download3ivx() { OpenDownload(UWebAddresses::Get3ivxDownloadAddress()); }
void CSelvaneDirectShowApp2::DownloadRealAlternative() {
    OpenDownload(UWebAddresses::GetRealAlternativeDownloadAddress());
}
void CSelvaneDirectShowApp2::DownloadMatroska() { OpenDownload(UWebAddresses::GetMatroskaDownloadAddress()); }
