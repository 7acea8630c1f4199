/*
 * Declares the window end of the object tree, where the tree view and the top display meet in one
 * class. Derived trees supply text and images through the virtual hooks, while the display
 * overrides keep items and displays in step.
 */
#pragma once

#include "objectcontrols/CObjectTreeDisplay.h"
#include "objectcontrols/CPersistObjectDropTarget.h"

#include <afxcmn.h>

// A tree view whose items stand for the displays of a whole object tree; it is
// the top display, in single-selection mode.
class CObjectTreeControl : public CTreeCtrl, public CTopObjectDisplay {
public:
    CObjectTreeControl();
    ~CObjectTreeControl() override;

    using CTopObjectDisplay::Select;
    using CTreeCtrl::Select;

    // Only column 0 is asked for.
    virtual CString GetObjectText(CPersistObject* /*object*/, int /*column*/, bool /*forTooltip*/) {
        return "Error";
    }
    // Gives the index into the image list; the same index serves the normal and the selected
    // state.
    virtual LONG GetObjectImage(CPersistObject* /*object*/) { return 0; }
    // Returns the bitmap resource; width and height come in with defaults that an override may
    // replace.
    virtual UINT GetImageListResource(int& /*width*/, int& /*height*/) { return 0; }

    TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                            int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* display) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    TDisplayHandle GetChildDisplayHandle(CObjectDisplay* display) override;
    int GetSelectionCount() override;
    void GetSelection(CPointerList& list) override;
    CObjectDisplay* GetSelection() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    void SetupImageList();
    CObjectDisplay* GetHitDisplay(CPoint& point);
    // The item handle doubles as the display handle, so a lookup by handle turns a tree item into
    // its display.
    CObjectDisplay* GetTreeDisplay(HTREEITEM item) {
        return FindDisplayFromHandle(reinterpret_cast<TDisplayHandle>(item));
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSelchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnEndlabeledit(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnFindHitObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The tree view holds just the handle of this list, so the list has to live as long as the
    // window uses it.
    CImageList mImages;
    CPersistObjectDropTarget mDropTarget;
};
