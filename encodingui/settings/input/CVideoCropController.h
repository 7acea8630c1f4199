#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryField;

// The crop rectangle of a video track in source pixels: right and bottom
// lie just past the kept area.
class CVideoCropController : public CObjectController2 {
public:
    CVideoCropController();
    ~CVideoCropController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CEntryField* left, CEntryField* top, CEntryField* right, CEntryField* bottom);
    void ReflectLeft();
    void ReflectTop();
    void ReflectRight();
    void ReflectBottom();
    void EnterLeft();
    void EnterTop();
    void EnterRight();
    void EnterBottom();
    void ResetCrop();

private:
    CEntryField* mLeft;
    CEntryField* mTop;
    CEntryField* mRight;
    CEntryField* mBottom;
};
