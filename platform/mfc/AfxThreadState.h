// What the framework keeps per thread: the maps from Win32 handles to the C++
// objects that wrap them, the window being created, and the message being handled.
#pragma once

#include "platform/mfc/CObject.h"

class CWnd;
class CWinThread;

// Permanent objects are attached by their owners; temporary ones are made on
// demand by FromHandle for handles without an owner and deleted at idle time.
class CHandleMap {
public:
    typedef CObject* (*Factory)(HANDLE h);
    typedef void (*Disposer)(CObject* p); // detaches the handle, then deletes

    CHandleMap(Factory factory, Disposer disposer);
    ~CHandleMap();

    CObject* FromHandle(HANDLE h);
    CObject* LookupPermanent(HANDLE h) const;
    CObject* LookupTemporary(HANDLE h) const;
    void SetPermanent(HANDLE h, CObject* p);
    void RemoveHandle(HANDLE h);
    // Forgets the handle when it is bound to that object.
    void RemovePermanent(HANDLE h, CObject* owner);
    void DeleteTemp();

private:
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    struct Maps;
    Maps* m_maps;
    Factory m_factory;
    Disposer m_disposer;
};

struct AFX_THREAD_STATE {
    CHandleMap* m_pmapHWND = nullptr;
    CHandleMap* m_pmapHMENU = nullptr;
    CHandleMap* m_pmapHDC = nullptr;
    CHandleMap* m_pmapHGDIOBJ = nullptr;
    CHandleMap* m_pmapHIMAGELIST = nullptr;
    CWinThread* m_pThread = nullptr;
    CWnd* m_pWndInit = nullptr; // the object whose window is being created
    HHOOK m_hHookOldCbtFilter = nullptr;
    MSG m_lastSentMsg = {}; // the message the innermost window procedure handles
    MSG m_msgCur = {};      // the message the thread's loop retrieved last
    int m_nModalDepth = 0;
    struct AFX_TOOLTIP_STATE* m_pToolTipState = nullptr; // made by the first window that shows tips
};

AFX_THREAD_STATE* AfxGetThreadState();
// The thread's map in that slot, made on first use.
CHandleMap* AfxThreadHandleMap(CHandleMap* AFX_THREAD_STATE::*slot, CHandleMap::Factory factory,
                               CHandleMap::Disposer disposer);

// Temporary objects of a class whose handle is one member: they never own it.
template <class Object, class Handle, Handle Object::*Member> struct AfxTemporaryObjects {
    static CObject* Make(HANDLE h) {
        Object* object = new Object;
        object->*Member = static_cast<Handle>(h);
        return object;
    }
    static void Dispose(CObject* p) {
        Object* object = static_cast<Object*>(p);
        object->*Member = nullptr;
        delete object;
    }
    static CHandleMap* Map(CHandleMap* AFX_THREAD_STATE::*slot) {
        return AfxThreadHandleMap(slot, Make, Dispose);
    }
};
// Deletes the temporary objects of every handle map of this thread.
void AfxDeleteTempMaps();
// Destroys the thread's tool-tip control and forgets its tools.
void AfxFreeToolTipState(AFX_THREAD_STATE* state);
// Releases what the framework kept for this thread, when the thread ends.
void AfxFreeThreadState();
