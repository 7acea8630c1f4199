#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/dialogs/CProgressDialog.h"

#include <afxwin.h>

class CDirectShowAdministrator2;
class CDirectShowWindow;
class CIconButtonFlasher;
class CRecordingWindow2;

// What the user starts and stops: it takes a preview off the video window,
// runs its job under a progress dialog and gives the preview back at its end.
class CDxTask : public CListener, public CBroadcaster {
public:
    enum : DWORD { kProgressInterval = 1000 };

    CDxTask();
    ~CDxTask() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    virtual bool Start();
    // A non-empty GetError is shown and refuses the start.
    virtual bool PrepareToStart();
    virtual CString GetError();
    virtual bool StartSelf();
    // Restarting the preview shows its first frame, paused.
    virtual void Stop(bool restorePreview);
    virtual void StopSelf();
    virtual bool IsRunning();
    virtual bool IsPaused();

    // The preview administrator may be null; neither is owned.
    void SetVideoWindow(CDirectShowAdministrator2* preview, CDirectShowWindow* window);
    CProgressDialog& GetProgressDialog() { return mProgress; }

protected:
    CProgressDialog mProgress;
    bool mRunning;
    CDirectShowAdministrator2* mPreviewAdministrator;
    CDirectShowWindow* mVideoWindow;

private:
    CDxTask(const CDxTask&) = delete;
    CDxTask& operator=(const CDxTask&) = delete;
};

// Runs one administrator for the task's whole life.
class CDxDirectTask : public CDxTask {
public:
    CDxDirectTask();
    ~CDxDirectTask() override;

    bool StartSelf() override;
    void StopSelf() override;
    bool IsRunning() override;
    bool IsPaused() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    virtual CDirectShowAdministrator2* CreateAdministrator();
    virtual CDirectShowAdministrator2* CreateAdministratorSelf();

    void Snap();
    bool IsFullScreen();
    void ShowFullScreen(bool fullScreen);
    CDirectShowAdministrator2* GetAdministrator() const { return mAdministrator; }
    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    const CString& GetTitle() const { return mTitle; }

protected:
    // Stops, releases and forgets the administrator. While one of its own
    // broadcasts is being delivered it is kept until the next start.
    void DeleteAdministrator();

    CDirectShowAdministrator2* mAdministrator;
    CString mTitle;

private:
    CDirectShowAdministrator2* mRetired;
    int mMessageDepth;
};

// A direct task that records: a recording window follows its administrator
// and the record and pause buttons flash while it records or pauses.
class CDxRecordingTask : public CDxDirectTask {
public:
    CDxRecordingTask();
    ~CDxRecordingTask() override;

    CDirectShowAdministrator2* CreateAdministrator() override;
    void StopSelf() override;
    // A recording that runs needs no check to resume.
    bool PrepareToStart() override;
    bool StartSelf() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    // Toggles between recording and paused.
    virtual void Pause();
    virtual void FlashButtons();
    virtual void SetVolume(bool automatic, BYTE volume) = 0;

    // Neither is owned.
    void SetButtons(CIconButtonFlasher* record, CIconButtonFlasher* pause);
    void SetRecordingWindow(CRecordingWindow2* window) { mRecordingWindow = window; }

protected:
    CIconButtonFlasher* mRecordButton;
    CIconButtonFlasher* mPauseButton;
    CRecordingWindow2* mRecordingWindow;
};
