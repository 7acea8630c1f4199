#pragma once

#include "devicefilters/CMediaExportFilter.h"
#include "devicefilters/CffMpegBridgeLoader.h"

// An export filter whose writer works through the FFmpeg bridge. Making the
// filter loads the bridge; the writer is finished before the bridge goes.
class CffExportFilter : public CMediaExportFilter {
public:
    CffExportFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result);
    ~CffExportFilter() override;

private:
    CffMpegBridgeLoader mLoader;
};

// The handheld's MPEG-4 export, registered as "Quillo Video ff PSP Export".
class CffPspExportFilter : public CffExportFilter {
public:
    CffPspExportFilter(LPUNKNOWN outer, HRESULT* result);

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

protected:
    CMediaMuxer* NewWriter() override;
};
