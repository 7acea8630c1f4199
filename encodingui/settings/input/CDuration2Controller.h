#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryField;
class CMediaFile2;

// The start and end of a duration, typed as timecodes.
class CDuration2Controller : public CObjectController2 {
public:
    CDuration2Controller();
    ~CDuration2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    virtual void EnterStartTime();
    virtual void EnterEndTime();

    void SetControls(CEntryField* startField, CEntryField* endField);
    void ReflectStartTime();
    void ReflectEndTime();

protected:
    CEntryField* mStartField;
    CEntryField* mEndField;
};

// One slice of a media file: its times move through the file, which keeps
// linked neighbours in step, and the two links to its neighbours.
class CSliceDuration2Controller : public CDuration2Controller {
public:
    CSliceDuration2Controller();
    ~CSliceDuration2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    void EnterStartTime() override;
    void EnterEndTime() override;

    // The file that owns the slice; not followed.
    void SetMediaFile(CMediaFile2* file) { mMediaFile = file; }
    void SetMoreControls(CButton* linkPrevious, CButton* linkNext);
    void ReflectLinkPrevious();
    void ReflectLinkNext();
    void EnterLinkPrevious();
    void EnterLinkNext();

private:
    CMediaFile2* mMediaFile;
    CButton* mLinkPrevious;
    CButton* mLinkNext;
};
