#pragma once

#include "mfcutils/panels/CObjectPanel.h"

// The template a panel is built from for a product: application 63387 gets
// the wide variants, layout id 2 the compact ones of the media details
// dialog, application 1 and every id not in the map keep the template. An
// application id of 0 stands for the process's own.
UINT GetProductDialogTemplate(UINT templateId, DWORD applicationId);

// The base of the settings panels: the template it is created from is the
// product's variant of the one it is given.
class CResourceObjectPanel : public CObjectPanel {
public:
    enum : DWORD { kLayoutCompact = 2 };

    CResourceObjectPanel(UINT templateId, DWORD applicationId, CWnd* parent);
    ~CResourceObjectPanel() override;
};
