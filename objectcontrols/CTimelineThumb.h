#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/panels/CSkinObject.h"

#include <afxwin.h>

// The draggable thumb of a timeline: a window shaped and painted from its
// bitmap that tells its listeners about presses, drags and releases.
class CTimelineThumb : public CWnd {
public:
    enum : LONG {
        kThumbPressed = 6683232, // 0x65FA60
        kThumbDragged = 6683233, // 0x65FA61
        kThumbReleased = 6683234 // 0x65FA62
    };

    CTimelineThumb();
    ~CTimelineThumb() override;

    // Loads the bitmap and cuts the window to its shape.
    void SetBitmapId(UINT id);
    CSkinObject& GetSkin() { return mSkin; }
    CBroadcaster& GetBroadcaster() { return mBroadcaster; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRegion();

    CSkinObject mSkin;
    CBroadcaster mBroadcaster;
};
