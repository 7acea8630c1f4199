#pragma once

#include "commondialogs/CDataPropertiesListControl.h"
#include "datacommon/CPropertyList.h"

#include <afxwin.h>

// Shows name and value pairs; the caller fills the dialog's own property
// list before running it. Nothing is edited.
class CDataPropertiesDialog : public CDialog {
public:
    enum : UINT { kTemplateId = 3002 };
    enum : int { kListId = 3012 };

    explicit CDataPropertiesDialog(CWnd* parent = nullptr);
    ~CDataPropertiesDialog() override;

    CPropertyList& GetProperties() { return mProperties; }
    CDataPropertiesListControl& GetListControl() { return mList; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Declared first so that it outlives the list control showing it.
    CPropertyList mProperties;
    CDataPropertiesListControl mList;
};
