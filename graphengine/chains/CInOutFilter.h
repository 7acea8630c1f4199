#pragma once

#include "graphengine/core/CDirectShowFilter.h"
#include "graphengine/core/CFilterPin.h"

// A filter with one input and one output pin; the subclass fixes the
// identity and makes the pins.
class CInOutFilter : public CDirectShowFilter {
public:
    CInOutFilter(CDirectShowGraph* graph, const char* name);
    ~CInOutFilter() override;

    // Output pin, input pin, then the filter.
    void Release() override;
    virtual CFilterPin* GetInPin() { return mInPin; }
    virtual CFilterPin* GetOutPin() { return mOutPin; }

protected:
    // The pins are owned; a major type of GUID_NULL finds any pin of the direction.
    void MakePins(const char* inTag, const GUID& inMajor, const char* outTag, const GUID& outMajor);

    CFilterPin* mInPin;
    CFilterPin* mOutPin;

private:
    CInOutFilter(const CInOutFilter&) = delete;
    CInOutFilter& operator=(const CInOutFilter&) = delete;
};
