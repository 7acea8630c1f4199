#pragma once

#include "mfcutils/dialogs/CProgressDialog.h"
#include "mfcutils/dialogs/CSelvaneApp.h"

class CAudioTesterThread;
class CDeviceController;
class CDirectShowSystem2;
class CVideoTesterThread;
class StDirectShow;

// The application class of the engine's programs: between the application
// base and a product's own class it starts COM and the codec and format
// system, and runs the codec and device testers for codecs not yet tried.
class CSelvaneDirectShowApp2 : public CSelvaneApp {
public:
    enum : DWORD { kTesterRefreshInterval = 10 };
    static const char* const kAudioTesterTitle;
    static const char* const kVideoTesterTitle;

    CSelvaneDirectShowApp2();
    ~CSelvaneDirectShowApp2() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    virtual void EndAudioTester();
    virtual void EndVideoTester();

    // The in-place device and compressor checks on this thread, then the
    // new-codec testers on worker threads.
    void LoopCodecs(bool prompt);
    void StartTester(bool prompt);
    bool StartAudioTester(bool prompt);
    bool StartVideoTester(bool prompt);
    bool HasSkippedCodecs();
    // Offers every skipped codec again and re-runs the codec loop.
    void LoadSkippedCodecs();

    bool ListenToMessage(LONG message, void* p, void* q) override;

    void DownloadDirectShow();
    void DownloadWindowsMediaFormat();
    void DownloadAspi();
    void DownloadOggVorbis();
    void DownloadAc3Decoder();
    void DownloadDivxCodec();
    void DownloadQuickTime();
    void DownloadTtsEngine();
    void DownloadXvidCodec();
    void DownloadLameAcm();
    void DownloadffdShow();
    void Download3ivx();
    void DownloadRealAlternative();
    void DownloadMatroska();

    CDirectShowSystem2* GetSystem() const { return mSystem; }
    CDeviceController* GetDeviceController() const { return mDeviceController; }
    void SetWantsDeviceNotification(bool wants) { mWantsDeviceNotification = wants; }
    bool GetWantsDeviceNotification() const { return mWantsDeviceNotification; }
    void SetWindowsMediaFlavour(bool windowsMedia) { mWindowsMediaFlavour = windowsMedia; }
    bool GetWindowsMediaFlavour() const { return mWindowsMediaFlavour; }
    CAudioTesterThread* GetAudioTester() const { return mAudioTester; }
    CVideoTesterThread* GetVideoTester() const { return mVideoTester; }
    CProgressDialog& GetTesterProgress() { return mTesterProgress; }

protected:
    CDeviceController* mDeviceController;
    bool mWantsDeviceNotification;
    StDirectShow* mDirectShow;
    CDirectShowSystem2* mSystem;
    bool mWindowsMediaFlavour;
    CAudioTesterThread* mAudioTester;
    CVideoTesterThread* mVideoTester;
    CProgressDialog mTesterProgress;

private:
    CSelvaneDirectShowApp2(const CSelvaneDirectShowApp2&) = delete;
    CSelvaneDirectShowApp2& operator=(const CSelvaneDirectShowApp2&) = delete;

    // The link file is shared with other users: only a web address reaches the shell.
    static void OpenDownload(const CString& address);
};
