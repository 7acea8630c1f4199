#pragma once

#include "mfcutils/app/CWindowLocator.h"
#include "objectcontrols/CObjectNodeWindow.h"
#include "objectcontrols/CTimelineThumb.h"

// A horizontal time bar with a draggable thumb and a time label, showing the
// durations of a list as spans. Subclasses set the thumb bitmap, the origin
// and the scale, and draw the spans and the label's text.
class CTimelineWindow : public CObjectNodeWindow {
public:
    enum : LONG {
        kTimelineTimeSet = 8830042,   // 0x86BC5A
        kTimelineThumbMoved = 8830043 // 0x86BC5B
    };
    enum : UINT { kTimeLabelId = 1001 };
    enum : int { kBarHeight = 14, kLabelWidth = 140 };

    CTimelineWindow();
    ~CTimelineWindow() override;

    using CObjectNodeWindow::StartDragging;
    using CObjectNodeWindow::StopDragging;

    virtual void Initialize();
    virtual void Deinitialize();
    // The flag is for subclasses; the timeline itself does not use it.
    virtual void SetTime(double seconds, bool flag);
    virtual void SetTimeSelf(double seconds, bool flag);
    virtual double ValidateTime(double seconds) { return seconds; }
    // Places the thumb at the time and updates the label.
    virtual void ReflectTime();
    // The time under the thumb's centre.
    virtual void DragTime();
    virtual CString GetTimeText() { return ""; }
    virtual double GetPixelPerSecond() { return 10.0; }
    virtual void DrawTime(CDC* /*dc*/) {}

    void Draw(CDC* dc) override;
    void DrawBackground(CDC* dc) override;
    bool ListenToMessage(LONG message, void* p, void* q) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void DisplayChanged(CObjectDisplay* display) override;

    // The thumb's press, move and release.
    void StartDragging();
    void Dragging();
    void StopDragging();
    void DragThumb(CPoint& screenPoint);

    double GetTime() const { return mTime; }
    bool IsDragging() const { return mDragging; }
    CTimelineThumb& GetThumb() { return mThumb; }
    CStatic& GetTimeLabel() { return mTimeLabel; }
    int GetBarHeight() const { return mBarHeight; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    DECLARE_MESSAGE_MAP()

    // The height of the spans' row, for subclasses that draw taller spans.
    void SetBarHeight(int height) { mBarHeight = height; }

    UINT mThumbBitmapId;

private:
    CWindowLocator mLabelLocator;
    CTimelineThumb mThumb;
    CStatic mTimeLabel;
    bool mDragging;
    CPoint mLastPoint;
    int mBarHeight;
    double mTime;
};
