#pragma once

#include "encodingui/conversion/app/CSelvaneEncodingApp.h"

// The program's application object. Its constructor fixes, before WinMain,
// which parts of the engine this product starts (only the FFmpeg road to the
// handheld) and which product it is; InitInstance opens the main frame.
class CQuilloVideoApp : public CSelvaneEncodingApp {
public:
    enum : DWORD { kApplicationId = 63387 };

    CQuilloVideoApp();
    ~CQuilloVideoApp() override;

    BOOL InitInstance() override;

protected:
    afx_msg void OnVideoDecoders();
    afx_msg void OnAudioDecoders();
    afx_msg void OnFileParsers();
    afx_msg void OnWeb();
    DECLARE_MESSAGE_MAP()
};
