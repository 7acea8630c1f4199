#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "windowsutils/CWindowsProgressAction.h"

class CDirectShowAdministrator2;
class CDirectShowWindow;

// Walks a list of items and runs one job per item on one administrator,
// created once and reused, one item after the other. Its progress is what
// the progress dialog shows; the subclasses keep it up to date.
class CDxLoop2 : public CListener, public CBroadcaster, public CWindowsProgressAction {
public:
    // Broadcast with the loop and null.
    enum : LONG { kItemStarted = 439922, kLoopEnded = 439923, kItemDone = 439924 };

    CDxLoop2();
    // A copy has the other's window but no administrator of its own yet.
    CDxLoop2(const CDxLoop2& other);
    CDxLoop2& operator=(const CDxLoop2& other);
    ~CDxLoop2() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    // Deletes the administrator.
    virtual void Reset();
    virtual CDirectShowAdministrator2* CreateAdministrator();
    virtual CDirectShowAdministrator2* CreateAdministratorSelf() = 0;
    // Resumes a paused job, else starts the walk; false when no item starts.
    virtual bool Start();
    // Abandons the current item and goes on.
    virtual void Skip();
    virtual void Pause();
    // Ends the walk at once.
    virtual void Cancel();
    // The current job reached its end.
    virtual void OnComplete();
    virtual bool ProcessNext();
    virtual bool NextItem();
    virtual bool ProcessItem();
    virtual void FailItem();
    virtual void FinishLoop();

    void SetVideoWindow(CDirectShowWindow* window);
    CDirectShowWindow* GetVideoWindow() const { return mVideoWindow; }
    CDirectShowAdministrator2* GetAdministrator() const { return mAdministrator; }

protected:
    // While one of the administrator's broadcasts is being delivered it is
    // kept, released, until the next start or the loop's end.
    void DeleteAdministrator();

    CDirectShowAdministrator2* mAdministrator;
    CDirectShowWindow* mVideoWindow;

private:
    CDirectShowAdministrator2* mRetired;
    int mMessageDepth;
};
