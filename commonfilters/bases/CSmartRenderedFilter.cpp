/*
 * Holds back EC_COMPLETE until a renderer's inputs have ended. A pin turns its completion into a
 * PinEnded call, and the filter collects such pins under a lock until their number reaches that of
 * the connected pins.
 */
#include "commonfilters/bases/CSmartRenderedFilter.h"

#include "platform/dshowbase/CBasePin.h"

#include <evcode.h>

CSmartRenderedFilter::CSmartRenderedFilter(LPCTSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid)
    : CBaseFilter(name, outer, lock, clsid) {}

CSmartRenderedFilter::CSmartRenderedFilter(LPCTSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid,
                                           HRESULT* phr)
    : CBaseFilter(name, outer, lock, clsid, phr) {}

void CSmartRenderedFilter::PinEnded(CSmartRenderedPin* pin) {
    CSlvSingleLock lock(mCompletionLock, true);
    // A pin that reports twice must not count for another that is still running.
    if (mEndedPins.GetIndex(pin) < 0)
        mEndedPins.Add(pin);
    int connected = 0;
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin* p = GetPin(i);
        if (p && p->IsConnected())
            ++connected;
    }
    // With two pins connected, the first end gives 1 against 2 and waits; the second completes.
    // Clearing the list starts the next round at zero.
    if (mEndedPins.GetItemCount() >= connected) {
        NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
        mEndedPins.RemoveAll();
    }
}

CSmartRenderedPin::CSmartRenderedPin(LPCTSTR objectName, CSmartRenderedFilter* filter, CCritSec* lock,
                                     HRESULT* phr, LPCWSTR name)
    : CRenderedInputPin(objectName, filter, lock, phr, name), mOwner(filter) {}

void CSmartRenderedPin::DoCompleteHandling() {
    if (m_bCompleteNotified)
        return;
    m_bCompleteNotified = TRUE;
    mOwner->PinEnded(this);
}
