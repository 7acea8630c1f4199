#pragma once

#include "mfcutils/app/CSelvaneApp.h"

// The program's application object. Its constructor fixes, before WinMain,
// which parts of the engine this product starts (only the FFmpeg road to the
// handheld) and which product it is; InitInstance opens the main frame.
class CQuilloVideoApp : public CSelvaneApp {
public:
    enum : DWORD { kApplicationId = 63387 };

    CQuilloVideoApp();
    ~CQuilloVideoApp() override;

    BOOL InitInstance() override;

protected:
    afx_msg void OnWeb();
    DECLARE_MESSAGE_MAP()
};
