/*
 * Keeps a controller and the two controls it drives together, so that an owner can reach the file
 * through GetFileController and open the details dialog through Preview without a click.
 */
#pragma once

#include "encodingui/conversion/dialogs/CMediaFile2Controller.h"
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "mfcutils/dialogs/CTooltipButton.h"

// The path of an input media file with its Preview button.
class CMediaFile2Panel : public CResourceObjectPanel {
public:
    explicit CMediaFile2Panel(DWORD applicationId = 0, CWnd* parent = nullptr);
    ~CMediaFile2Panel() override;
    void SetupController() override;
    void Preview() { mController.Prompt(); }
    CMediaFile2Controller& GetFileController() { return mController; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnButtonPreview();
    DECLARE_MESSAGE_MAP()

private:
    // Declared before the controls it points to, so they are destroyed first and its destructor
    // must leave them alone.
    CMediaFile2Controller mController;
    CEdit mPathEdit;
    CTooltipButton mPreviewButton;
};
