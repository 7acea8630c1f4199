#pragma once

#include "basicutils/framework/CPointerList.h"
#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CRenderedInputPin.h"
#include "windowsutils/CSlvCriticalSection.h"

class CSmartRenderedPin;

// A renderer with several inputs that completes (EC_COMPLETE) only once every
// connected input has reached the end of its stream. The pins come from the
// subclass.
class CSmartRenderedFilter : public CBaseFilter {
public:
    CSmartRenderedFilter(LPCTSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid);
    CSmartRenderedFilter(LPCTSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* phr);

    // A pin's completion is due; the filter completes when all connected pins are done.
    void PinEnded(CSmartRenderedPin* pin);

private:
    // Pins that ended since the last completion, each once; a stop keeps them.
    CPointerList mEndedPins;
    CSlvCriticalSection mCompletionLock;
};

// An input of a smart-rendered filter: its end of stream goes to the filter
// instead of completing on its own.
class CSmartRenderedPin : public CRenderedInputPin {
public:
    CSmartRenderedPin(LPCTSTR objectName, CSmartRenderedFilter* filter, CCritSec* lock, HRESULT* phr,
                      LPCWSTR name);

protected:
    void DoCompleteHandling() override;

private:
    CSmartRenderedFilter* const mOwner;
};
