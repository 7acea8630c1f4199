/*
 * Mirrors a tree of object displays in a Win32 tree view, with the item handle as the key between
 * the two sides. Creating a child's handle inserts an item and stores it in the display;
 * notifications and hit tests come back with an item, which is looked up to reach the display and
 * its object. Selection changes and label edits flow into the displays, and a press on an item
 * starts a drag of its object. Items can be inserted only while the window exists.
 */
#include "objectcontrols/CObjectTreeControl.h"

#include "objectcontrols/CPersistObjectDragSource.h"
#include "objectcontrols/UObjectListUtils.h"

BEGIN_MESSAGE_MAP(CObjectTreeControl, CTreeCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelchanged)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndlabeledit)
ON_MESSAGE(SFindHitObject::kMessage, OnFindHitObject)
END_MESSAGE_MAP()

CObjectTreeControl::CObjectTreeControl() { SetSingleSelection(true); }

// Lets go of the object while this class is still whole; once the base destructors run, virtual
// calls no longer reach the overrides here.
CObjectTreeControl::~CObjectTreeControl() { SetObject(nullptr); }

BOOL CObjectTreeControl::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    UObjectListUtils::UseClientEdge(cs);
    return CTreeCtrl::PreCreateWindow(cs);
}

int CObjectTreeControl::OnCreate(LPCREATESTRUCTA create) {
    if (CTreeCtrl::OnCreate(create) == -1)
        return -1;
    // Registration needs a window handle, so it has to follow the base OnCreate.
    mDropTarget.Register(this);
    SetupImageList();
    return 0;
}

void CObjectTreeControl::SetupImageList() {
    // The size goes in as 48 by 48 and GetImageListResource may change it by reference: an
    // override that sets 16 and 16 gets a list of 16 by 16 images.
    int width = 48;
    int height = 48;
    UINT resource = GetImageListResource(width, height);
    if (UObjectListUtils::BuildImageList(mImages, resource, width, height))
        SetImageList(&mImages, TVSIL_NORMAL);
}

void CObjectTreeControl::OnDestroy() {
    // The object is released before the base handler runs, while the window can still delete its
    // items and revoke the drop target. Broadcasting is off meanwhile, so the teardown is not
    // announced as a change.
    StopBroadcasting();
    SetObject(nullptr);
    StartBroadcasting();
    mDropTarget.Revoke();
    CTreeCtrl::OnDestroy();
}

CObjectDisplay* CObjectTreeControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CObjectTreeDisplay(this) : nullptr;
}

TDisplayHandle CObjectTreeControl::CreateChildDisplayHandle(CObjectDisplay* display, CPersistObject* object,
                                                            int) {
    CObjectTreeDisplay* tree = dynamic_cast<CObjectTreeDisplay*>(display);
    if (!tree || !tree->GetParentDisplay() || !GetSafeHwnd())
        return 0;
    CObjectDisplay* parent = tree->GetParentDisplay();
    HTREEITEM parentItem = TVI_ROOT;
    // Top-level displays go under the root, deeper ones under their parent's item. The parent must
    // therefore be inserted first; a parent without an item also sends the child to the root.
    if (parent != this)
        parentItem = reinterpret_cast<HTREEITEM>(parent->GetDisplayHandle());
    LONG image = GetObjectImage(object);
    HTREEITEM item = InsertItem(GetObjectText(object, 0, false), static_cast<int>(image),
                                static_cast<int>(image), parentItem ? parentItem : TVI_ROOT, TVI_LAST);
    tree->SetTreeItem(item);
    return reinterpret_cast<TDisplayHandle>(item);
}

void CObjectTreeControl::DisposeChildDisplayHandle(CObjectDisplay* display) {
    CObjectTreeDisplay* tree = dynamic_cast<CObjectTreeDisplay*>(display);
    if (!tree)
        return;
    // The tree view removes the items below this one as well, while only this display's stored
    // handle is cleared here.
    if (tree->GetTreeItem() && GetSafeHwnd())
        DeleteItem(tree->GetTreeItem());
    tree->SetTreeItem(nullptr);
}

TDisplayHandle CObjectTreeControl::GetChildDisplayHandle(CObjectDisplay* display) {
    CObjectTreeDisplay* tree = dynamic_cast<CObjectTreeDisplay*>(display);
    return tree ? reinterpret_cast<TDisplayHandle>(tree->GetTreeItem()) : 0;
}

int CObjectTreeControl::GetSelectionCount() { return CObjectTreeDisplay::CountSelection(*this); }

void CObjectTreeControl::GetSelection(CPointerList& list) {
    // The list is emptied here, once, because CollectSelection only appends.
    list.RemoveAll();
    CObjectTreeDisplay::CollectSelection(*this, list);
}

CObjectDisplay* CObjectTreeControl::GetSelection() { return CObjectTreeDisplay::FirstSelection(*this); }

void CObjectTreeControl::OnSelchanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    NMTREEVIEWA* change = reinterpret_cast<NMTREEVIEWA*>(header);
    CObjectDisplay* display = GetTreeDisplay(change->itemNew.hItem);
    // An item that leads to no display leaves the present selection as it was.
    if (!display)
        return;
    // Single selection: the others are cleared quietly, the new one is announced.
    StopBroadcasting();
    SelectAll(false);
    StartBroadcasting();
    display->Select(true);
}

void CObjectTreeControl::OnEndlabeledit(NMHDR* header, LRESULT* result) {
    *result = 0;
    NMTVDISPINFOA* info = reinterpret_cast<NMTVDISPINFOA*>(header);
    // A cancelled edit has no text.
    if (!info->item.hItem || !info->item.pszText)
        return;
    // The result stays 0, which makes the tree view discard the typed label itself; the new text
    // goes to the display as column 0.
    if (CObjectDisplay* display = GetTreeDisplay(info->item.hItem))
        display->SetObjectText(info->item.pszText, 0);
}

// The tree's own click and drag detection runs first.
void CObjectTreeControl::OnLButtonDown(UINT flags, CPoint point) {
    CTreeCtrl::OnLButtonDown(flags, point);
    if (!GetSafeHwnd())
        return;
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    // The expand button, the indent and the space beside the label do not start a drag.
    if (!item || !(hit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    CRect rect;
    // The call fails for an item that is not visible; the rectangle itself is not needed.
    if (!GetItemRect(item, &rect, TRUE))
        return;
    CObjectDisplay* display = GetTreeDisplay(item);
    if (display && display->GetObjectA())
        CPersistObjectDragSource::DoDrag(display->GetObjectA());
}

CObjectDisplay* CObjectTreeControl::GetHitDisplay(CPoint& point) {
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return nullptr;
    return GetTreeDisplay(item);
}

// The answer travels in the record, not in the return value. With no display under the point the
// object field is left as the sender set it, and the record must not be kept, since the sender may
// hold it on its stack.
LRESULT CObjectTreeControl::OnFindHitObject(WPARAM, LPARAM lParam) {
    SFindHitObject* record = reinterpret_cast<SFindHitObject*>(lParam);
    if (!record)
        return 0;
    CPoint point(record->x, record->y);
    if (CObjectDisplay* display = GetHitDisplay(point))
        record->object = display->GetObjectA();
    return 0;
}
