#pragma once

#include "basicutils/framework/CPersistList.h"

// What a platform display chose for the item it made for a child: a row
// index, a tree item... Pointer-sized, -1 or 0 for none as the platform says.
typedef LONG_PTR TDisplayHandle;

// A node of a display tree: mirrors one object and, as children, the items of
// one of its lists, follows that list's insertions and removals and carries
// the selection. Platform subclasses make the items (rows, tree items) in the
// handle operations; the base keeps no handles itself.
class CObjectDisplay : public CListener, public CBroadcaster {
public:
    enum : LONG {
        kObjectDisplaySelected = 3499634 // direct message: p the child display, q a bool* with its state
    };

    explicit CObjectDisplay(CObjectDisplay* parent = nullptr);
    // A copy has the source's parent but no object and no children.
    CObjectDisplay(const CObjectDisplay& other);
    CObjectDisplay& operator=(const CObjectDisplay& other);
    ~CObjectDisplay() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    virtual TDisplayHandle CreateDisplayHandle(CPersistObject* object, int index);
    virtual TDisplayHandle CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index);
    virtual void DisposeDisplayHandle();
    virtual void DisposeChildDisplayHandle(CObjectDisplay* child);
    // Passed up to the top display, which redraws.
    virtual void DisplayChanged(CObjectDisplay* display);
    // Called after the set of children changed.
    virtual void SyncDisplays() {}
    virtual bool SetObject(CPersistObject* object);
    // The list whose items become the children.
    virtual CPersistList* GetList(CPersistObject* object);
    virtual void Refresh();
    virtual void RemoveChildren();
    // Unbinds and deletes the child, taking it out of the children.
    virtual void RemoveChildDisplay(CObjectDisplay* child);
    virtual void CreateChildren();
    virtual CObjectDisplay* CreateChild(CPersistObject* object, int index);
    // Subclasses create a display of their child class with this one as parent.
    virtual CObjectDisplay* CreateChildDisplay(CPersistObject* object);
    virtual TDisplayHandle GetDisplayHandle();
    virtual TDisplayHandle GetChildDisplayHandle(CObjectDisplay* child);
    virtual void SetObjectText(const char* text, LONG value);
    virtual void Redraw() {}
    virtual void Select(bool selected);
    virtual bool IsSelected() { return mSelected; }
    virtual void SelectChild(CObjectDisplay* child, bool selected);
    // The whole subtree.
    virtual void SelectAll(bool selected);
    // Direct children only.
    virtual int GetSelectionCount();
    virtual void GetSelection(CPointerList& list);
    virtual CObjectDisplay* GetSelection();
    virtual bool CanCopy() { return false; }
    virtual bool CanPaste() { return false; }
    virtual bool CanDelete() { return false; }
    virtual bool CanSelectAll() { return false; }
    virtual void Copy() {}
    virtual void Cut() {}
    virtual void Paste() {}
    virtual void Delete() {}

    // Depth-first in index order; never the top display itself.
    CObjectDisplay* FindDisplayFromHandle(TDisplayHandle handle);
    bool IsDisplayHandle(TDisplayHandle handle) { return GetDisplayHandle() == handle; }
    CObjectDisplay* GetParentDisplay() const { return mParent; }
    CObjectDisplay* GetTopDisplay();
    CPersistObject* GetObjectA() const { return mObject; }
    CPersistList* GetChildList() const { return mChildList; }
    void SetChildList(CPersistList* list);
    int GetChildDisplayCount() const { return mChildren.GetItemCount(); }
    CObjectDisplay* GetChildDisplay(int index) const {
        return static_cast<CObjectDisplay*>(mChildren.GetAt(index));
    }
    CObjectDisplay* FindChildDisplay(CPersistObject* object) const;
    void SetSelected(bool selected) { mSelected = selected; }
    bool IsBusy() const { return mBusy; }

private:
    // The list whose notifications drive the children.
    bool IsSource(CBroadcaster* sender) const;

    CObjectDisplay* mParent;
    CPersistObject* mObject;
    CPersistList* mChildList;
    CPointerList mChildren;
    bool mBusy;
    bool mSelected;
};

// The root of a display tree, with optional single selection.
class CTopObjectDisplay : public CObjectDisplay {
public:
    CTopObjectDisplay();
    CTopObjectDisplay(const CTopObjectDisplay& other);
    CTopObjectDisplay& operator=(const CTopObjectDisplay& other);
    ~CTopObjectDisplay() override;

    // With single selection every other direct child is deselected.
    virtual void MakeSelected(CObjectDisplay* display);

    void SetSingleSelection(bool single) { mSingleSelection = single; }
    bool IsSingleSelection() const { return mSingleSelection; }

private:
    bool mSingleSelection;
};
