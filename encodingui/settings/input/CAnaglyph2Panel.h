/*
 * A dialog panel that owns a controller and the two combo boxes it works on. The controller
 * receives pointers to the boxes, so it must not be used with them after the panel has gone.
 */
#pragma once

#include "encodingui/settings/input/CAnaglyph2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"

// The anaglyph rendering of a stereo pair.
class CAnaglyph2Panel : public CResourceObjectPanel {
public:
    explicit CAnaglyph2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CAnaglyph2Panel() override;
    void SetupController() override;
    CAnaglyph2Controller& GetAnaglyphController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelchangeComboColor();
    afx_msg void OnSelchangeComboFilter();
    DECLARE_MESSAGE_MAP()

private:
    CAnaglyph2Controller mController;
    CComboBox mColorCombo;
    CComboBox mFilterCombo;
};
