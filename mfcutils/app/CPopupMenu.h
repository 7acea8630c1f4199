#pragma once

#include <afxwin.h>

// A context menu built item by item; the item added last comes first.
class CPopupMenu {
public:
    CPopupMenu();
    virtual ~CPopupMenu();

    void Create();
    void AddItem(const char* text, DWORD commandId);
    // Shows the menu at the cursor, right-aligned; commands go to the owner.
    void PopupRight(CWnd* owner);
    bool IsCreated() const { return mCreated; }
    CMenu& GetMenu() { return mMenu; }

private:
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    CMenu mMenu;
    bool mCreated;
};
