/*
 * Keeps a tree of displays in step with a persisted object: binding an object picks the list
 * behind it, listens to both and builds child displays for the items, which bind their own items
 * in turn. Later insertions and removals arrive as broadcasts and change single children. Requests
 * for platform items go from a child to its parent, whose overrides do the work, while selection
 * changes are broadcast by the direct parent. A node deletes its child displays, but not the
 * object or list it shows.
 */
#include "basicutils/framework/CObjectDisplay.h"

CObjectDisplay::CObjectDisplay(CObjectDisplay* parent)
    : mParent(parent), mObject(nullptr), mChildList(nullptr), mBusy(false), mSelected(false) {}

CObjectDisplay::CObjectDisplay(const CObjectDisplay& other)
    : CListener(other), CBroadcaster(other), mParent(other.mParent), mObject(nullptr), mChildList(nullptr),
      mBusy(false), mSelected(false) {}

CObjectDisplay& CObjectDisplay::operator=(const CObjectDisplay& other) {
    CListener::operator=(other);
    CBroadcaster::operator=(other);
    return *this;
}

CObjectDisplay::~CObjectDisplay() {
    // Subclass destructors have already run, so virtual calls on this node reach the base versions
    // and an overridden DisposeChildDisplayHandle is no longer called. RemoveChildDisplay unbinds
    // before its delete, while the overrides still work.
    SetObject(nullptr);
    // A display that lost its object may still hold children or a list.
    SetChildList(nullptr);
}

bool CObjectDisplay::IsSource(CBroadcaster* sender) const {
    if (!sender)
        return false;
    // With a child list set, only that list drives the children; the object is the source only
    // without one, the same preference as in CreateChildren.
    if (mChildList)
        return sender == static_cast<CBroadcaster*>(mChildList);
    return mObject && sender == static_cast<CBroadcaster*>(mObject);
}

bool CObjectDisplay::ListenToMessage(LONG message, void* p, void* q) {
    bool handled = CListener::ListenToMessage(message, p, q);
    if (message == kMessageBroadcasterDied) {
        // Never refer to a destroyed object or list.
        if (mObject && p == static_cast<CBroadcaster*>(mObject))
            mObject = nullptr;
        // Tested separately because one broadcaster can be both the object and the list.
        if (mChildList && p == static_cast<CBroadcaster*>(mChildList))
            mChildList = nullptr;
    }
    return handled;
}

bool CObjectDisplay::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (IsSource(sender)) {
        if (code == CPersistList::kPersistListItemAdded) {
            CreateChild(reinterpret_cast<CPersistObject*>(p1), static_cast<int>(p2));
            return true;
        }
        if (code == CPersistList::kPersistListItemRemoved) {
            // The list notifies even for an item it does not hold, so finding no child is normal.
            // For an item shown twice the first match goes, one child per notification.
            if (CObjectDisplay* child = FindChildDisplay(reinterpret_cast<CPersistObject*>(p1))) {
                child->DisposeDisplayHandle();
                RemoveChildDisplay(child);
                SyncDisplays();
            }
            return true;
        }
    }
    return CListener::Respond(code, sender, p1, p2);
}

TDisplayHandle CObjectDisplay::CreateDisplayHandle(CPersistObject* object, int index) {
    if (!mParent)
        return 0;
    // The child is not among the parent's children yet, so with three siblings -1 becomes 3, the
    // place after the last.
    if (index == -1)
        index = mParent->GetChildDisplayCount();
    TDisplayHandle handle = mParent->CreateChildDisplayHandle(this, object, index);
    mParent->DisplayChanged(mParent);
    return handle;
}

TDisplayHandle CObjectDisplay::CreateChildDisplayHandle(CObjectDisplay*, CPersistObject*, int) { return 0; }

void CObjectDisplay::DisposeDisplayHandle() {
    if (!mParent)
        return;
    mParent->DisposeChildDisplayHandle(this);
    mParent->DisplayChanged(mParent);
}

void CObjectDisplay::DisposeChildDisplayHandle(CObjectDisplay*) {}

void CObjectDisplay::DisplayChanged(CObjectDisplay* display) {
    if (mParent)
        mParent->DisplayChanged(display);
}

bool CObjectDisplay::SetObject(CPersistObject* object) {
    if (object == mObject)
        return false;
    // Runs while the old children still exist, so their deselection is broadcast before they are
    // deleted.
    SelectAll(false);
    mBusy = true;
    if (mObject)
        mObject->RemoveListener(this);
    mObject = object;
    if (mObject)
        mObject->AddListener(this);
    // A different or null list drops the old children here; if the same list comes back they stay
    // until Refresh rebuilds them.
    SetChildList(object ? GetList(object) : nullptr);
    Refresh();
    mBusy = false;
    return true;
}

CPersistList* CObjectDisplay::GetList(CPersistObject*) { return nullptr; }

void CObjectDisplay::Refresh() {
    RemoveChildren();
    CreateChildren();
}

void CObjectDisplay::RemoveChildren() {
    // Backwards, so that a removal does not shift the children still to be visited.
    for (int i = GetChildDisplayCount() - 1; i >= 0; --i) {
        CObjectDisplay* child = GetChildDisplay(i);
        if (!child)
            continue;
        // The handle goes first, while the parent still has the child among its children.
        child->DisposeDisplayHandle();
        RemoveChildDisplay(child);
    }
    mChildren.RemoveAll();
    SyncDisplays();
}

void CObjectDisplay::RemoveChildDisplay(CObjectDisplay* child) {
    if (!child)
        return;
    mChildren.Remove(child);
    child->SetObject(nullptr);
    delete child;
}

void CObjectDisplay::CreateChildren() {
    CPersistList* source = mChildList;
    // Only an object list has children to show; a value list is a list too.
    if (!source && mObject && mObject->IsList() && mObject->IsInstanceOf(CPersistList::kPersistListType))
        source = static_cast<CPersistList*>(mObject);
    if (!source)
        return;
    for (int i = 0; i < source->GetItemCount(); ++i) {
        CPersistObject* item = source->GetAt(i);
        CObjectDisplay* child = CreateChildDisplay(item);
        // Items without a display are skipped, so child and list indexes can differ: if only item
        // 1 of three gets none, item 2 becomes child 1.
        if (!child)
            continue;
        child->CreateDisplayHandle(item, -1);
        mChildren.Add(child);
        // Binding comes last because it builds the grandchildren, whose platform items may need
        // this child's own item.
        child->SetObject(item);
    }
    SyncDisplays();
}

CObjectDisplay* CObjectDisplay::CreateChild(CPersistObject* object, int index) {
    CObjectDisplay* child = CreateChildDisplay(object);
    if (child) {
        child->CreateDisplayHandle(object, index);
        mChildren.Add(child, index);
        child->SetObject(object);
    }
    SyncDisplays();
    return child;
}

CObjectDisplay* CObjectDisplay::CreateChildDisplay(CPersistObject*) { return nullptr; }

TDisplayHandle CObjectDisplay::GetDisplayHandle() {
    return mParent ? mParent->GetChildDisplayHandle(this) : 0;
}

TDisplayHandle CObjectDisplay::GetChildDisplayHandle(CObjectDisplay*) { return 0; }

void CObjectDisplay::SetObjectText(const char*, LONG) {}

void CObjectDisplay::Select(bool selected) {
    mSelected = selected;
    if (mParent)
        mParent->SelectChild(this, selected);
}

void CObjectDisplay::SelectChild(CObjectDisplay* child, bool selected) {
    // The flag is the address of a parameter, so a listener must read it during the broadcast and
    // not keep the pointer.
    if (child)
        Broadcast(kObjectDisplaySelected, child, &selected);
}

void CObjectDisplay::SelectAll(bool selected) {
    for (int i = 0; i < GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = GetChildDisplay(i);
        child->Select(selected);
        child->SelectAll(selected);
    }
}

int CObjectDisplay::GetSelectionCount() {
    int count = 0;
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        count += GetChildDisplay(i)->IsSelected() ? 1 : 0;
    return count;
}

void CObjectDisplay::GetSelection(CPointerList& list) {
    list.RemoveAll();
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i)->IsSelected())
            list.Add(GetChildDisplay(i));
}

CObjectDisplay* CObjectDisplay::GetSelection() {
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i)->IsSelected())
            return GetChildDisplay(i);
    return nullptr;
}

CObjectDisplay* CObjectDisplay::FindDisplayFromHandle(TDisplayHandle handle) {
    // The top has no parent and reports handle 0, so without the parent test a search for 0 would
    // return it.
    if (mParent && IsDisplayHandle(handle))
        return this;
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (CObjectDisplay* found = GetChildDisplay(i)->FindDisplayFromHandle(handle))
            return found;
    return nullptr;
}

CObjectDisplay* CObjectDisplay::GetTopDisplay() {
    CObjectDisplay* top = this;
    while (top->mParent)
        top = top->mParent;
    return top;
}

void CObjectDisplay::SetChildList(CPersistList* list) {
    if (list && list == mChildList)
        return;
    // Only clears the children; a caller that sets a list directly must call Refresh to build the
    // new ones.
    RemoveChildren();
    if (mChildList)
        mChildList->RemoveListener(this);
    mChildList = list;
    if (mChildList)
        mChildList->AddListener(this);
}

CObjectDisplay* CObjectDisplay::FindChildDisplay(CPersistObject* object) const {
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i)->GetObjectA() == object)
            return GetChildDisplay(i);
    return nullptr;
}

CTopObjectDisplay::CTopObjectDisplay() : CObjectDisplay(nullptr), mSingleSelection(false) {}

CTopObjectDisplay::CTopObjectDisplay(const CTopObjectDisplay& other)
    : CObjectDisplay(other), mSingleSelection(other.mSingleSelection) {}

CTopObjectDisplay& CTopObjectDisplay::operator=(const CTopObjectDisplay& other) {
    CObjectDisplay::operator=(other);
    mSingleSelection = other.mSingleSelection;
    return *this;
}

CTopObjectDisplay::~CTopObjectDisplay() {}

void CTopObjectDisplay::MakeSelected(CObjectDisplay* display) {
    if (!mSingleSelection) {
        if (display)
            display->Select(true);
        return;
    }
    // Every direct child gets a Select call even if its state stays the same: for B among A, B and
    // C the flags are false, true, false. A null display deselects them all.
    for (int i = 0; i < GetChildDisplayCount(); ++i) {
        CObjectDisplay* child = GetChildDisplay(i);
        child->Select(child == display);
    }
}
