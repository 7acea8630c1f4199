/*
 * Gives each thread its own state through one TLS slot, with handle maps made on first use.
 * FromHandle turns a handle into its C++ object, making a temporary one when no owner has
 * registered any. AfxDeleteTempMaps disposes of those temporaries and keeps the permanent entries;
 * AfxFreeThreadState releases everything at the end of the thread.
 */
#include "platform/mfc/AfxThreadState.h"

#include <unordered_map>

struct CHandleMap::Maps {
    std::unordered_map<HANDLE, CObject*> permanent;
    std::unordered_map<HANDLE, CObject*> temporary;
};

CHandleMap::CHandleMap(Factory factory, Disposer disposer)
    : m_maps(new Maps), m_factory(factory), m_disposer(disposer) {}

CHandleMap::~CHandleMap() {
    // Only temporary objects are disposed of; permanent ones belong to their owners and are merely
    // forgotten.
    DeleteTemp();
    delete m_maps;
}

CObject* CHandleMap::FromHandle(HANDLE h) {
    if (!h)
        return nullptr;
    // The permanent map goes first because SetPermanent leaves an older temporary entry in place,
    // and the owner's object must win.
    if (CObject* p = LookupPermanent(h))
        return p;
    if (CObject* p = LookupTemporary(h))
        return p;
    CObject* p = m_factory(h);
    m_maps->temporary[h] = p;
    return p;
}

CObject* CHandleMap::LookupPermanent(HANDLE h) const {
    auto it = m_maps->permanent.find(h);
    return it == m_maps->permanent.end() ? nullptr : it->second;
}

CObject* CHandleMap::LookupTemporary(HANDLE h) const {
    auto it = m_maps->temporary.find(h);
    return it == m_maps->temporary.end() ? nullptr : it->second;
}

void CHandleMap::SetPermanent(HANDLE h, CObject* p) { m_maps->permanent[h] = p; }

void CHandleMap::RemoveHandle(HANDLE h) {
    m_maps->permanent.erase(h);
    // A temporary object of the handle stays until idle time; callers may still hold it.
}

void CHandleMap::RemovePermanent(HANDLE h, CObject* owner) {
    // Windows can reuse a handle value, so h may by now be bound to a newer object, whose entry
    // has to stay.
    if (h && LookupPermanent(h) == owner)
        RemoveHandle(h);
}

void CHandleMap::DeleteTemp() {
    std::unordered_map<HANDLE, CObject*> temporary;
    // Swapping first leaves the member map empty, so a disposer that comes back into this map
    // cannot disturb the loop.
    temporary.swap(m_maps->temporary);
    for (auto& entry : temporary)
        m_disposer(entry.second);
}

namespace {

DWORD ThreadStateSlot() {
    // The static initialiser runs once per process, so all threads use the same slot number, each
    // with its own value in it.
    static DWORD slot = TlsAlloc();
    return slot;
}

} // namespace

AFX_THREAD_STATE* AfxGetThreadState() {
    DWORD slot = ThreadStateSlot();
    AFX_THREAD_STATE* state = static_cast<AFX_THREAD_STATE*>(TlsGetValue(slot));
    if (!state) {
        state = new AFX_THREAD_STATE;
        TlsSetValue(slot, state);
    }
    return state;
}

CHandleMap* AfxThreadHandleMap(CHandleMap* AFX_THREAD_STATE::*slot, CHandleMap::Factory factory,
                               CHandleMap::Disposer disposer) {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!(state->*slot))
        state->*slot = new CHandleMap(factory, disposer);
    return state->*slot;
}

void AfxDeleteTempMaps() {
    AFX_THREAD_STATE* state = AfxGetThreadState();
    CHandleMap* maps[] = {state->m_pmapHWND, state->m_pmapHMENU, state->m_pmapHDC, state->m_pmapHGDIOBJ,
                          state->m_pmapHIMAGELIST};
    for (CHandleMap* map : maps)
        if (map)
            map->DeleteTemp();
}

void AfxFreeThreadState() {
    DWORD slot = ThreadStateSlot();
    AFX_THREAD_STATE* state = static_cast<AFX_THREAD_STATE*>(TlsGetValue(slot));
    if (!state)
        return;
    CHandleMap* maps[] = {state->m_pmapHWND, state->m_pmapHMENU, state->m_pmapHDC, state->m_pmapHGDIOBJ,
                          state->m_pmapHIMAGELIST};
    for (CHandleMap* map : maps)
        delete map;
    if (state->m_hHookOldCbtFilter)
        UnhookWindowsHookEx(state->m_hHookOldCbtFilter);
    AfxFreeToolTipState(state);
    delete state;
    // With the slot cleared, a later AfxGetThreadState on this thread makes a new state instead of
    // returning the deleted one.
    TlsSetValue(slot, nullptr);
}
