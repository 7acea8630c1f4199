// Helpers of the panel tests: a visible host window, a test panel on a small
// template, and a listener that records direct messages.
#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/tests/PanelTestResource.h"
#include "platform/mfc/tests/MessagePump.h"

#include <afxcmn.h>

#include <ostream>
#include <vector>

inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// A top-level window without frame, so that its client area is the window.
class CTestHost : public CWnd {
public:
    bool Make(int width, int height, const char* title = "Panel host") {
        return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), title,
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(50, 50, 50 + width, 50 + height),
                        nullptr, 0) != FALSE;
    }
    CRect Client() {
        CRect rect;
        GetClientRect(&rect);
        return rect;
    }
};

// A panel on a test template that records its enable hooks and reports a
// summary text.
class CTestPanel : public CPanel {
public:
    explicit CTestPanel(UINT templateId = IDD_TEST_PANEL) : CPanel(templateId, nullptr) {}
    void OnEnable(bool enable) override { enableHooks.push_back(enable); }
    CString GetDetailedText(bool& valid) override {
        valid = mValid;
        return mSummary;
    }
    std::vector<bool> enableHooks;
    CString mSummary;
    bool mValid = true;
};

struct SHeard {
    LONG message;
    void* p;
    void* q;
};

// Records every direct message (not the broadcaster's end).
class CRecordingListener : public CListener {
public:
    bool ListenToMessage(LONG message, void* p, void* q) override {
        if (message != kMessageBroadcasterDied)
            heard.push_back({message, p, q});
        if (onMessage)
            onMessage(message);
        return CListener::ListenToMessage(message, p, q);
    }
    int Count(LONG message) const {
        int n = 0;
        for (const SHeard& h : heard)
            n += h.message == message;
        return n;
    }
    std::vector<SHeard> heard;
    void (*onMessage)(LONG) = nullptr;
};

// The rectangle of a child in its parent's client coordinates.
inline CRect InParent(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window->GetSafeHwnd()), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A dialog-unit rectangle of the test templates' font in pixels.
inline CRect DialogUnits(HWND dialog, int left, int top, int right, int bottom) {
    CRect rect(left, top, right, bottom);
    ::MapDialogRect(dialog, &rect);
    return rect;
}
