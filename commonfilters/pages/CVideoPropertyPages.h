/*
 * Lets a user view and edit a filter's settings in dialog pages. Each page holds an interface
 * pointer next to its own copy of the values, and overrides the same five hooks to connect,
 * disconnect, show, apply and handle messages. The shared base tells the page's own updates from
 * the user's: updates run inside Showing, and Changed marks the page dirty only outside it. The
 * mappings between combo entries and values are static, so they can be used without a dialog.
 */
#pragma once

#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CBasePropertyPage.h"

// The property pages of the colour-processing filters and of the Pulse
// Regulator. Each keeps the interface it edits from OnConnect to
// OnDisconnect; values shown by the page itself never mark it dirty.
class CVideoPageBase : public CBasePropertyPage {
protected:
    CVideoPageBase(LPCTSTR name, LPUNKNOWN outer, int dialog);
    // Runs a change of the shown values without making the page dirty.
    template <typename F> void Showing(F f) {
        // A count instead of a flag lets Showing nest: when an inner call ends, the outer one
        // still holds off Changed.
        ++mShowing;
        // Setting an edit's text makes it notify its parent at once, so a Changed call from that
        // handler lands while the count is raised.
        f();
        --mShowing;
    }
    void Changed() {
        if (mShowing == 0)
            SetDirty();
    }
    void ShowDouble(int id, double value);
    double ReadDouble(int id);
    unsigned short ReadNumber(int id);
    void Visible(int id, bool visible) { ShowWindow(GetDlgItem(m_Dlg, id), visible ? SW_SHOW : SW_HIDE); }
    void AddEntries(int id, const char* const* entries, int count);

    int mShowing = 0;
};

class CVideoColorPage : public CVideoPageBase {
public:
    explicit CVideoColorPage(LPUNKNOWN outer);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    // The colour codes of the combo's entries, in order; -1 for a code with no entry.
    static int EntryOfColor(int color);
    // Inverse of EntryOfColor: the tests expect entry 14 to give 210, and 18, one past the last
    // entry, to give -1.
    static int ColorOfEntry(int entry);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    IVideoOutputColor* mColor = nullptr;
    int mValue = 0;
};

class CFrameRatePage : public CVideoPageBase {
public:
    explicit CFrameRatePage(LPUNKNOWN outer);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    IPulseRegulator* mRegulator = nullptr;
    double mFrameRate = 0;
};

class CVideoScalingPage : public CVideoPageBase {
public:
    explicit CVideoScalingPage(LPUNKNOWN outer);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    // The aspect combo: "Same As Input", "4 : 3", "16 : 9", "2.11", "2.35", "Other...".
    enum { kOtherAspect = 5 };
    // The match is exact: 4.0 / 3.0 is entry 1, while 1.3333 and -1 both fall to kOtherAspect.
    static int EntryOfAspect(double aspect);
    // The typed ratio counts only for kOtherAspect; entry 2 gives 16.0 / 9.0 whatever was typed,
    // and entry 0 gives 0.
    static double AspectOfEntry(int entry, double typed);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ReadBack();
    void ShowValues();
    void ShowAspect(bool automatic, int combo, int edit, double aspect);
    void UpdateVisibility();
    double ReadAspect(int combo, int edit);

    IVideoScaling* mScaling = nullptr;
    // Each flag is kept apart from its ratio, so choosing automatic need not lose the number: the
    // tests expect a held 2.35 to survive it.
    bool mAutoInput = true, mAutoOutput = true;
    // Zero is the ratio of entry 0, "Same As Input".
    double mInputAspect = 0, mOutputAspect = 0;
    int mFitMode = 0;
};

class CVideoSizePage : public CVideoPageBase {
public:
    explicit CVideoSizePage(LPUNKNOWN outer);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ReadBack();
    void ShowValues();

    IVideoScaling* mScaling = nullptr;
    bool mAutomatic = true;
    unsigned short mWidth = 0, mHeight = 0;
};

class CVideoSpecifyPage : public CVideoPageBase {
public:
    explicit CVideoSpecifyPage(LPUNKNOWN outer);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ReadBack();
    void ShowValues();

    IVideoSpecify* mSpecify = nullptr;
    // One slot for each of the IDC_SPECIFY_COUNT edits, whose ids run from 1030 to 1039.
    unsigned short mValues[10] = {};
};
