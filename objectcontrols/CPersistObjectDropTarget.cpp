/*
 * Receives OLE drags for a window and defines the memory block in which an object's address
 * travels. Register ties the target to a window and Revoke undoes it, each successful
 * OleInitialize being matched by one OleUninitialize. During a drag, OLE's screen points are
 * turned into client points and passed to the virtual OnDragOver and OnDrop, which ask the window
 * what lies there by message. The drag source shares the clipboard format and the block functions.
 */
#include "objectcontrols/CPersistObjectDropTarget.h"

#include <cstring>

UINT CPersistObjectDropTarget::sPersistObjectFormat = 0;
bool CPersistObjectDropTarget::sInitialized = false;

namespace {
// Registered when the library is loaded.
struct SFormatRegistration {
    // The two statics above have constant initial values, which are in place before this
    // constructor runs, so they cannot overwrite what it registers.
    SFormatRegistration() { CPersistObjectDropTarget::Initialize(); }
} sFormatRegistration;
} // namespace

CPersistObjectDropTarget::CPersistObjectDropTarget() : mWindow(nullptr), mData(nullptr) { Initialize(); }

CPersistObjectDropTarget::~CPersistObjectDropTarget() { Revoke(); }

void CPersistObjectDropTarget::Initialize() {
    if (sInitialized)
        return;
    sPersistObjectFormat = ::RegisterClipboardFormatA("Persist Object");
    sInitialized = true;
}

// The block is pointer-sized: it carries an address.
HGLOBAL CPersistObjectDropTarget::MakeObjectBlock(CPersistObject* object) {
    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, sizeof(CPersistObject*));
    if (!block)
        return nullptr;
    std::memcpy(::GlobalLock(block), &object, sizeof object);
    ::GlobalUnlock(block);
    return block;
}

CPersistObject* CPersistObjectDropTarget::ReadObjectBlock(HGLOBAL block) {
    // GlobalSize may report more than was asked for, so a larger block is accepted and just a
    // smaller one refused.
    if (!block || ::GlobalSize(block) < sizeof(CPersistObject*))
        return nullptr;
    CPersistObject* object = nullptr;
    std::memcpy(&object, ::GlobalLock(block), sizeof object);
    ::GlobalUnlock(block);
    return object;
}

BOOL CPersistObjectDropTarget::Register(CWnd* window) {
    // One target serves one window at a time; a second call fails until Revoke has cleared
    // mWindow.
    if (!window || !window->GetSafeHwnd() || mWindow)
        return FALSE;
    ::OleInitialize(nullptr);
    // OLE must be initialised before this call, and a failure takes that initialisation back at
    // once because mWindow stays null and Revoke would skip it.
    if (FAILED(::RegisterDragDrop(window->GetSafeHwnd(), this))) {
        ::OleUninitialize();
        return FALSE;
    }
    mWindow = window;
    return TRUE;
}

void CPersistObjectDropTarget::Revoke() {
    if (!mWindow)
        return;
    if (mWindow->GetSafeHwnd())
        ::RevokeDragDrop(mWindow->GetSafeHwnd());
    mWindow = nullptr;
    ::OleUninitialize();
}

CPersistObject* CPersistObjectDropTarget::FindHitObject(CWnd* window, CPoint point) {
    if (!window || !window->GetSafeHwnd())
        return nullptr;
    SFindHitObject record = {nullptr, point.x, point.y};
    // SendMessage returns after the window has handled the message, so a record on the stack is
    // enough. A window that does not know the message leaves the object null.
    window->SendMessage(SFindHitObject::kMessage, 0, reinterpret_cast<LPARAM>(&record));
    return record.object;
}

DROPEFFECT CPersistObjectDropTarget::OnDragOver(CWnd* window, IDataObject*, DWORD, CPoint point) {
    FindHitObject(window, point);
    return DROPEFFECT_MOVE;
}

BOOL CPersistObjectDropTarget::OnDrop(CWnd* window, IDataObject*, DROPEFFECT, CPoint point) {
    FindHitObject(window, point);
    return FALSE;
}

CPoint CPersistObjectDropTarget::ToClient(POINTL point) const {
    POINT client = {point.x, point.y};
    // Without a window the point stays in screen coordinates.
    if (mWindow && mWindow->GetSafeHwnd())
        ::ScreenToClient(mWindow->GetSafeHwnd(), &client);
    return CPoint(client.x, client.y);
}

HRESULT CPersistObjectDropTarget::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CPersistObjectDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    // OLE passes the data on entry but not on later moves, so the pointer is kept for DragOver; no
    // reference is taken.
    mData = data;
    return DragOver(keyState, point, effect);
}

HRESULT CPersistObjectDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    DROPEFFECT answer = OnDragOver(mWindow, mData, keyState, ToClient(point));
    if (effect)
        *effect = answer;
    return S_OK;
}

HRESULT CPersistObjectDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    BOOL taken = OnDrop(mWindow, data, effect ? *effect : DROPEFFECT_NONE, ToClient(point));
    // A drop that was not taken reports no effect, so the source does not believe its object was
    // moved or copied. OnDrop returns FALSE here, so that is the outcome unless a derived class
    // overrides it.
    if (effect && !taken)
        *effect = DROPEFFECT_NONE;
    mData = nullptr;
    return S_OK;
}
