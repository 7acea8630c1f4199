/*
 * Builds a popup menu on demand and shows it with its right edge at the cursor; showing does
 * nothing until the menu has been created.
 */
#include "mfcutils/app/CPopupMenu.h"

CPopupMenu::CPopupMenu() : mCreated(false) {}

CPopupMenu::~CPopupMenu() {
    if (mCreated)
        mMenu.DestroyMenu();
}

void CPopupMenu::Create() {
    if (mCreated)
        return;
    mCreated = mMenu.CreatePopupMenu() != FALSE;
}

void CPopupMenu::AddItem(const char* text, DWORD commandId) {
    Create();
    // Position 0 is the top: adding A, then B shows B, A.
    mMenu.InsertMenu(0, MF_BYPOSITION | MF_STRING, commandId, text);
}

void CPopupMenu::PopupRight(CWnd* owner) {
    if (!mCreated)
        return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    mMenu.TrackPopupMenu(TPM_RIGHTALIGN, cursor.x, cursor.y, owner);
}
