#pragma once

#include "objectcontrols/SFindHitObject.h"

#include <afxwin.h>
#include <ole2.h>

// The effect a drop target answers (the drop-effect bits).
typedef DWORD DROPEFFECT;

// An OLE drop target for windows that show persisted objects. A dragged
// object travels under the process-wide "Persist Object" format as a block
// holding its address, meaningful only inside the process that offered it.
// It asks the window for the object under the point and takes no drop.
class CPersistObjectDropTarget : public IDropTarget {
public:
    CPersistObjectDropTarget();
    virtual ~CPersistObjectDropTarget();
    CPersistObjectDropTarget(const CPersistObjectDropTarget&) = delete;
    CPersistObjectDropTarget& operator=(const CPersistObjectDropTarget&) = delete;

    static void Initialize();
    // The block for a drag of the object (freed by whoever owns the data).
    static HGLOBAL MakeObjectBlock(CPersistObject* object);
    static CPersistObject* ReadObjectBlock(HGLOBAL block);

    BOOL Register(CWnd* window);
    void Revoke();

    virtual DROPEFFECT OnDragOver(CWnd* window, IDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CWnd* window, IDataObject* data, DROPEFFECT effect, CPoint point);
    // The object the window shows under the client point, or null.
    static CPersistObject* FindHitObject(CWnd* window, CPoint point);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    static UINT sPersistObjectFormat;
    static bool sInitialized;

private:
    CPoint ToClient(POINTL point) const;

    CWnd* mWindow;
    IDataObject* mData;
};
