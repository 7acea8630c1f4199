#pragma once

#include "graphengine/admin/CDxLoopTask.h"

class CConversionBatch;

// A conversion started from the main window: it refuses to start while the
// document reports a problem and converts the document's list with the
// generic conversion loop under the progress dialog.
class CQuilloConversionTask : public CDxLoopTask {
public:
    static constexpr const char* kTitle = "Converting video...";

    CQuilloConversionTask();
    ~CQuilloConversionTask() override;

    // Borrowed; set before Start.
    void SetBatch(CConversionBatch* batch) { mBatch = batch; }
    // Hears the loop from its first item on; borrowed, set before Start.
    void SetLoopListener(CListener* listener) { mLoopListener = listener; }
    CConversionBatch* GetBatch() const { return mBatch; }

    // The document's validation text, empty without a document.
    CString GetError() override;
    // While the report of the run that ended is up: the run is not over for the user.
    bool IsReporting() const;

protected:
    CDxLoop2* CreateLoop() override;
    CDxLoop2* CreateLoopSelf() override;

    CConversionBatch* mBatch;
    CListener* mLoopListener;
};

// The handheld's conversion: the same task with the PSP loop, which writes
// into the memory-stick layout.
class CQuilloPspConversionTask : public CQuilloConversionTask {
public:
    CQuilloPspConversionTask();
    ~CQuilloPspConversionTask() override;

protected:
    CDxLoop2* CreateLoopSelf() override;
};
