#pragma once

#include "commonfilters/CQuickTimeAifExportFilter.h"

// A renderer that writes its pictures and sound to a DV file through the
// export engine; both inputs take part from the start.
class CQuickTimeDvExportFilter : public CQuickTimeAifExportFilter {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    CQuickTimeDvExportFilter(LPUNKNOWN outer, HRESULT* phr);
};
