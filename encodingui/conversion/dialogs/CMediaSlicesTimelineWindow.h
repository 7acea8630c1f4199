#pragma once

#include "graphengine/playback/CPlaybackInterface.h"
#include "objectcontrols/CTimelineWindow.h"

class CMediaFile2;
class CSliceDuration2;
class CSliceDuration2Panel;

// The slices of one media file as tubes on a time line. A click sets the
// time, the time follows a file player and a player that is not playing
// follows the user's time; the slice under the time is the selected one,
// which an optional slice panel edits.
class CMediaSlicesTimelineWindow : public CTimelineWindow, public CPlaybackInterface {
public:
    enum : LONG {
        kSliceSelectionChanged = 7730943 // p: the window's display, q: the new slice or null
    };
    // Where the time line starts, and its top.
    enum : int { kMargin = 4, kTop = 12 };
    // Seconds shown without a file or a known duration.
    static constexpr double kDefaultDuration = 10.0;

    CMediaSlicesTimelineWindow();
    ~CMediaSlicesTimelineWindow() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChild(CPersistObject* object, int index) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void RemoveChildDisplay(CObjectDisplay* display) override;
    void DisplayChanged(CObjectDisplay* display) override;
    bool SetObject(CPersistObject* object) override;
    double GetXScale() override;
    void SetTimeSelf(double seconds, bool flag) override;
    double ValidateTime(double seconds) override;
    double GetPixelPerSecond() override;
    void ReflectTime() override;
    CString GetTimeText() override;
    virtual double GetDuration();

    void UpdateCreate() override;
    void UpdateState() override;
    void UpdatePosition() override;

    void SetDurationPanel(CSliceDuration2Panel* panel);
    CSliceDuration2Panel* GetDurationPanel() const { return mDurationPanel; }
    void SetSliceSelection(CSliceDuration2* slice);
    CSliceDuration2* GetSliceSelection() const;

    CMediaFile2* GetMediaFile() const;

protected:
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The client width less the margins, in pixels.
    double GetLineWidth();
    // The slice under the current time becomes the selection.
    void SelectSliceAtTime();
    // The slices moved under the player: its position display is re-read.
    void TellPlayer();
    void ShowDurationPanel();

    CSliceDuration2Panel* mDurationPanel;

    CMediaSlicesTimelineWindow(const CMediaSlicesTimelineWindow&) = delete;
    CMediaSlicesTimelineWindow& operator=(const CMediaSlicesTimelineWindow&) = delete;
};
