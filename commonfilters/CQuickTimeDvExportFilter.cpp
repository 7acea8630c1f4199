/*
 * Configures the shared QuickTime export base for DV output: the constructor passes it a name, a
 * class id and three four-character codes, and CreateInstance deletes the new object again if
 * construction reported a failure.
 */
#include "commonfilters/CQuickTimeDvExportFilter.h"

#include "commonfilters/FilterIdentifiers.h"

CUnknown* CALLBACK CQuickTimeDvExportFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CQuickTimeDvExportFilter* f = new CQuickTimeDvExportFilter(outer, phr);
    if (phr && FAILED(*phr)) {
        delete f;
        return nullptr;
    }
    return f;
}

CQuickTimeDvExportFilter::CQuickTimeDvExportFilter(LPUNKNOWN outer, HRESULT* phr)
    : CQuickTimeAifExportFilter(outer, phr, TEXT("Selvane QT DV Export"), CLSID_SelvaneQtDvExport,
                                FourCC('d', 'v', 'c', '!'), FourCC('d', 'v', 'c', ' '),
                                FourCC('t', 'w', 'o', 's')) {}
