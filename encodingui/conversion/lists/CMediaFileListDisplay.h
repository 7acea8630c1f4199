#pragma once

#include "objectcontrols/CObjectControlDisplay.h"

class CPersistFile2;

// The row of one media file in a list control: redrawn when the file's
// duration, estimate or status changes (the file is the row's object) or
// its output file's path does. The rows of other lists of inputs (CD tracks,
// conversion items) are built on it: they name the output file of their
// object and the notifications that redraw them.
class CMediaFileListDisplay : public CObjectListDisplay {
public:
    explicit CMediaFileListDisplay(CObjectDisplay* parent);
    ~CMediaFileListDisplay() override;

    bool SetObject(CPersistObject* object) override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;

    void SetFile(CPersistFile2* file);
    CPersistFile2* GetFile() const { return mFile; }

protected:
    // The output file whose path the row shows, or null.
    virtual CPersistFile2* GetOutputFileOf(CPersistObject* object);
    virtual bool RedrawsOn(LONG code) const;

private:
    CPersistFile2* mFile;
};
