#pragma once

#include "graphengine/admin/CDxTasks.h"

class CDxLoop2;

// Runs a loop over a batch under the progress dialog, with Cancel and Skip.
class CDxLoopTask : public CDxTask {
public:
    CDxLoopTask();
    ~CDxLoopTask() override;

    bool StartSelf() override;
    void StopSelf() override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    virtual CDxLoop2* CreateLoop();
    virtual CDxLoop2* CreateLoopSelf() = 0;
    // An item's job ended normally.
    virtual void OnItemEnd();

    CDxLoop2* GetLoop() const { return mLoop; }
    // The progress dialog's caption.
    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    const CString& GetTitle() const { return mTitle; }

protected:
    CDxLoop2* mLoop;
    CString mTitle;
};
