#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "basicutils/framework/StApplicationId.h"
#include "windowsutils/CTracer.h"

#include <afxwin.h>

class CDebugLogger;

// The application class every program of the system derives from. Its
// InitInstance runs first in the chain: application name, the registry key
// "Selvane", the debug logger and the splash window are in place when it
// returns. A derived constructor sets the application id and the splash bitmap.
class CSelvaneApp : public CWinApp, public CListener {
public:
    enum : UINT { kSplashSeconds = 2 };

    CSelvaneApp();
    ~CSelvaneApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void About();
    void Web();
    void TryApplication(DWORD applicationId);

    CDebugLogger* GetLogger() const { return mLogger; }
    StApplicationId& GetApplicationId() { return mApplicationId; }
    UINT GetSplashBitmap() const { return mSplashBitmap; }

    static const char* const kRegistryKey;
    static const char* const kHelpFile;

    afx_msg void OnAppAbout();
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditClear(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnHelpFinder();

protected:
    StApplicationId mApplicationId;
    CDebugLogger* mLogger;
    UINT mSplashBitmap;
    CTracer mTracer;

    DECLARE_MESSAGE_MAP()

private:
    CSelvaneApp(const CSelvaneApp&) = delete;
    CSelvaneApp& operator=(const CSelvaneApp&) = delete;
};
