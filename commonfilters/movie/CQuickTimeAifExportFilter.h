#pragma once

#include "commonfilters/movie/CQuickTimeExporter.h"
#include "commonfilters/movie/CQuickTimeTrackExport.h"
#include "commonfilters/movie/CTwinExportFilter.h"

class CQuickTimeAifExportFilter;

// An input of the export filter: it hands its samples to its export track.
// A pin whose codec is -1 takes no part and drops what it receives.
class CQuickTimeExportInputPin : public CTwinExportInputPin<CQuickTimeAifExportFilter, CQuickTimeTrackExport>,
                                 public IQuickTimeAudioExportCodec,
                                 public IQuickTimeVideoExportCodec,
                                 public ISpecifyPropertyPages {
public:
    CQuickTimeExportInputPin(CQuickTimeAifExportFilter* filter, CCritSec* lock, HRESULT* phr, bool video);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IQuickTimeAudioExportCodec and IQuickTimeVideoExportCodec share SetCodec and GetCodec.
    STDMETHODIMP SetCodec(LONG code) override;
    STDMETHODIMP GetCodec(LONG* code) override;
    STDMETHODIMP SetFlag(BYTE flag) override;
    STDMETHODIMP GetFlag(BYTE* flag) override;
    STDMETHODIMP SetQuality(LONG quality) override;
    STDMETHODIMP GetQuality(BYTE* quality) override;
    STDMETHODIMP SetBitrate(LONG bitrate) override;
    STDMETHODIMP GetBitrate(LONG* bitrate) override;
    STDMETHODIMP GetPages(CAUUID* pages) override;

protected:
    bool AcceptsPicture(EColorFormat color) const override;
    bool TakesPart() const override { return mCodec != -1; }
    CQuickTimeTrackExport* CreateTrack() override;
    void BindTrack(CQuickTimeTrackExport* track) override;
    bool IsTrackActive(CQuickTimeTrackExport* track) const override { return track->IsActive(); }

private:
    LONG mCodec;
    // Video.
    LONG mQuality, mBitrate;
    // Audio.
    BYTE mFlag;
};

// A renderer that writes its sound to an AIFF file through the export engine.
class CQuickTimeAifExportFilter
    : public CTwinExportFilter<CQuickTimeExportInputPin, CQuickTimeExporter, IQuickTimeExportSettings,
                               IQuickTimeExportFileType> {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    bool StartExport() override;

protected:
    // A twin writing another file type; a codec other than -1 enables both pins at once.
    CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr, LPCTSTR name, REFCLSID clsid, OSType fileType,
                              LONG videoCodec, LONG audioCodec);

    void SetEnginePath(const char* path) override { mEngine.SetPath(path); }
};
