/*
 * Creates the event unsignalled and closes its handle at destruction.
 */
#include "platform/dshowbase/CAMEvent.h"

CAMEvent::CAMEvent(BOOL fManualReset, HRESULT* phr)
    : m_hEvent(CreateEventA(NULL, fManualReset, FALSE, NULL)) {
    // An earlier failure in *phr is kept, so one HRESULT can pass through several constructors.
    if (m_hEvent == NULL && phr != NULL && SUCCEEDED(*phr))
        *phr = E_OUTOFMEMORY;
}

CAMEvent::~CAMEvent() {
    if (m_hEvent != NULL)
        CloseHandle(m_hEvent);
}
