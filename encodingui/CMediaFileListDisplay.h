#pragma once

#include "objectcontrols/CObjectControlDisplay.h"

class CPersistFile2;

// The row of one media file in a list control: redrawn when the file's
// duration, estimate or status changes (the file is the row's object) or
// its output file's path does.
class CMediaFileListDisplay : public CObjectListDisplay {
public:
    explicit CMediaFileListDisplay(CObjectDisplay* parent);
    ~CMediaFileListDisplay() override;

    bool SetObject(CPersistObject* object) override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    void SetFile(CPersistFile2* file);
    CPersistFile2* GetFile() const { return mFile; }

private:
    CPersistFile2* mFile;
};
