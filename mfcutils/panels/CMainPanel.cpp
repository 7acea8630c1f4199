#include "mfcutils/panels/CMainPanel.h"

#include "platform/mfc/AfxMessageMacros.h"

BEGIN_MESSAGE_MAP(CMainPanel, CPanel)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(CMainPanel::kFileOpen, OnFileOpen)
ON_COMMAND(CMainPanel::kFileSave, OnFileSave)
END_MESSAGE_MAP()

CMainPanel::CMainPanel(UINT templateId, CWnd* parent) : CPanel(templateId, parent), mLoadRan(false) {}

// The window goes here while this class's handlers still run, so that the
// document is saved even when the panel object is deleted before its window.
CMainPanel::~CMainPanel() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

BOOL CMainPanel::OnInitDialog() {
    CPanel::OnInitDialog();
    mLoadRan = mHost.GetDataObject() != nullptr;
    // A file that could not be read whole, or whose load was skipped after a
    // crash, is kept aside by the host first: the save at destruction never
    // replaces the only copy of it.
    mHost.LoadDefault();
    return TRUE;
}

void CMainPanel::OnClose() { CPanel::OnClose(); }

void CMainPanel::OnDestroy() {
    CPanel::OnDestroy();
    if (mLoadRan)
        mHost.SaveDefault();
}

void CMainPanel::OnFileOpen() { mHost.LoadData(); }

void CMainPanel::OnFileSave() { mHost.SaveData(); }
