#pragma once

#include "basicutils/framework/CObjectDisplay.h"

// A display inside a control: the control at the top of the tree owns every
// visible handle, so the handle operations go up to the parent display.
class CObjectControlDisplay : public CObjectDisplay {
public:
    explicit CObjectControlDisplay(CObjectDisplay* parent) : CObjectDisplay(parent) {}

    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                            int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* display) override;
    TDisplayHandle GetChildDisplayHandle(CObjectDisplay* display) override;
};

// The display of one row of a list control.
class CObjectListDisplay : public CObjectControlDisplay {
public:
    explicit CObjectListDisplay(CObjectDisplay* parent) : CObjectControlDisplay(parent) {}
};
