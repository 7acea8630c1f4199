#pragma once

#include "datacommon/CPropertyList.h"
#include "objectcontrols/CFastObjectListControl.h"

// The display of one property row.
class CDataPropertiesListDisplay : public CObjectListDisplay {
public:
    explicit CDataPropertiesListDisplay(CObjectDisplay* parent) : CObjectListDisplay(parent) {}
};

// Shows the values of a property list in two columns, name and value.
class CDataPropertiesListControl : public CFastObjectListControl {
public:
    enum : int { kNameColumn = 0, kValueColumn = 1, kNameWidth = 80, kValueWidth = 160 };

    CDataPropertiesListControl();
    ~CDataPropertiesListControl() override;

    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void CreateListHeaders() override;
    CString GetObjectText(CPersistObject* object, int column, bool forTooltip) override;
};
