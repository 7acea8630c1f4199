#pragma once

#include "basicutils/framework/CBroadcaster.h"

#include <afxcmn.h>

// A piece of user interface laid out in a dialog template that can be placed
// inside any window: a child dialog that also broadcasts its changes.
class CPanel : public CDialog, public CBroadcaster {
public:
    // Direct messages among panels, sections, managers and their holders.
    enum : LONG {
        kPanelExpand = 775340,         // p1: the section or panel that wants to be open
        kPanelCollaps = 775341,        // p1: the section to close
        kPanelEnabled = 775342,        // a panel was enabled or disabled
        kPanelTextChanged = 834002340, // a summary text changed
        kPanelRequestSize = 55437734   // p1: the container, p2: CRect* (0, 0, width, height)
    };

    CPanel(UINT templateId, CWnd* parent);
    ~CPanel() override;

    // Creates the panel inside host, hidden and fitted to host's client area;
    // false for a null host or a template that cannot be created.
    bool CreateInWindow(CWnd* host);
    bool CreateInWindow(CTabCtrl* tab);
    void FitInWindow(CWnd* host);
    // Only the tab's display area.
    void FitInWindow(CTabCtrl* tab);
    CRect& GetNativeRect() { return mNativeRect; }
    // Broadcasts kPanelEnabled only when the state changes.
    void SetEnable(bool enable);
    void SetId(UINT templateId) { mTemplateId = templateId; }
    UINT GetId() const { return mTemplateId; }

    virtual void OnEnable(bool) {}
    virtual bool IsEnabled() { return mEnabled; }
    virtual bool ValidateData() { return true; }
    virtual void Refresh() {}
    // The one-line summary of a collapsed section header.
    virtual CString GetDetailedText(bool& valid);

    // Enter and Escape never end a panel.
    void OnOK() override {}
    void OnCancel() override {}
    void DoDataExchange(CDataExchange*) override {}
    // Only the panel's own handlers: the frame routes unhandled commands itself.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool Create(CWnd* host);

    UINT mTemplateId;
    CRect mNativeRect;
    bool mEnabled;
};
