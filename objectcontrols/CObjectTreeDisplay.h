#pragma once

#include "objectcontrols/CObjectControlDisplay.h"

#include <afxcmn.h>

// The display of one tree item; its children are tree displays too, so every
// level keeps its own item.
class CObjectTreeDisplay : public CObjectControlDisplay {
public:
    explicit CObjectTreeDisplay(CObjectDisplay* parent) : CObjectControlDisplay(parent), mItem(nullptr) {}

    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    void SelectChild(CObjectDisplay* display, bool selected) override;
    int GetSelectionCount() override;
    void GetSelection(CPointerList& list) override;
    CObjectDisplay* GetSelection() override;

    // Over the children of a display, depth first; shared with the tree control.
    static int CountSelection(CObjectDisplay& parent);
    static void CollectSelection(CObjectDisplay& parent, CPointerList& list);
    static CObjectDisplay* FirstSelection(CObjectDisplay& parent);

    void SetTreeItem(HTREEITEM item) { mItem = item; }
    HTREEITEM GetTreeItem() const { return mItem; }

private:
    HTREEITEM mItem;
};
