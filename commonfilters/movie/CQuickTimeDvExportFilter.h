/*
 * Declares a renderer that exports to a DV file and the input type it is built on. Each input
 * creates and binds a CQuickTimeDirectTrackExport and feeds it, while the filter drives a
 * CQuickTimeDirectExporter as its engine through the shared CTwinExportFilter base. The encoding
 * settings are held as plain values on the inputs; the filter exposes setters and getters for them
 * through its COM interfaces.
 */
#pragma once

#include "commonfilters/movie/CTwinExportFilter.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"

class CQuickTimeDvExportFilter;

// An input of the DV export filter: it queues its samples on its track of
// the direct exporter. Both inputs take part from the start.
class CQuickTimeDirectExportInputPin
    : public CTwinExportInputPin<CQuickTimeDvExportFilter, CQuickTimeDirectTrackExport> {
public:
    CQuickTimeDirectExportInputPin(CQuickTimeDvExportFilter* filter, CCritSec* lock, HRESULT* phr,
                                   bool video);

    // These setters only store the number: they check no range and do not touch a track that
    // already exists.
    void SetVideoBitrate(LONG bitrate) { mVideoBitrate = bitrate; }
    LONG GetVideoBitrate() const { return mVideoBitrate; }
    void SetQuality(BYTE quality) { mQuality = quality; }
    BYTE GetQuality() const { return mQuality; }
    void SetAudioBitrate(LONG bitrate) { mAudioBitrate = bitrate; }
    LONG GetAudioBitrate() const { return mAudioBitrate; }

protected:
    bool AcceptsPicture(EColorFormat color) const override;
    HRESULT TakeSampleType(IMediaSample* sample) override;
    CQuickTimeDirectTrackExport* CreateTrack() override;
    void BindTrack(CQuickTimeDirectTrackExport* track) override;
    // The state is asked of the track each time, so the input keeps no flag of its own that could
    // fall out of step with it.
    bool IsTrackActive(CQuickTimeDirectTrackExport* track) const override { return !track->IsStopped(); }

private:
    // Video.
    LONG mVideoBitrate;
    BYTE mQuality;
    // Audio.
    LONG mAudioBitrate;
};

// A renderer that writes its pictures and sound to a DV file through the
// direct exporter.
class CQuickTimeDvExportFilter
    : public CTwinExportFilter<CQuickTimeDirectExportInputPin, CQuickTimeDirectExporter,
                               IQuickTimeDvExportSettings, IQuickTimeDvExportFileType> {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    CQuickTimeDvExportFilter(LPUNKNOWN outer, HRESULT* phr);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP Pause() override;

    STDMETHODIMP SetVideoBitrate(LONG bitrate) override;
    STDMETHODIMP GetVideoBitrate(LONG* bitrate) override;
    STDMETHODIMP SetVideoQuality(BYTE quality) override;
    STDMETHODIMP GetVideoQuality(BYTE* quality) override;
    STDMETHODIMP SetAudioBitrate(LONG bitrate) override;
    STDMETHODIMP GetAudioBitrate(LONG* bitrate) override;

    STDMETHODIMP SetSettings(const BYTE* data, LONG length) override;
    STDMETHODIMP GetSettings(BOOL sizeOnly, LONG* length) override;

    bool StartExport() override;

protected:
    // The engine holds the path; this class keeps no copy of it.
    void SetEnginePath(const char* path) override { mEngine.SetFilePath(path); }

private:
    bool mStarted;
    bool mEndReported;
};
