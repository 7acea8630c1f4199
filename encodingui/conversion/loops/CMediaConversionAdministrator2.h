#pragma once

#include "datacommon/CDuration.h"
#include "encodingui/conversion/loops/CMediaWriterAdministrator2.h"
#include "graphengine/core/CGraphMonitor.h"
#include "mediadata/CMediaFile2.h"
#include "windowsutils/CWindowsProgressAction.h"

#include <guiddef.h>

// One conversion of one input file, one graph: the file input chain with the
// source and splitters that the file check recorded, the file output chain
// with the picked streams, the input formats, the crop and the thumbnail, a
// seek to the part to convert, the progress of the part, and a stall monitor
// that ends (or once rebuilds) a graph whose position stops moving.
class CMediaConversionAdministrator2 : public CMediaWriterAdministrator2, public CWindowsProgressAction {
public:
    // A file read by the ASF reader stalls sooner than any other.
    enum : DWORD { kAsfReaderTimeOut = 30, kDefaultTimeOut = 60 };
    // Past this fraction a stall is no reason to rebuild, and a Windows
    // Media quality or clock change ends the job as complete.
    static constexpr double kNearlyDone = 0.95;
    static const GUID kAsfReaderId;
    static const GUID kLegacyWmSourceId;
    static constexpr const char* kProgressFormat = "Converting %s...";
    static constexpr const char* kStallFormat = "The conversion stalled: no progress for %d seconds.";
    static constexpr const char* kSourceMissingText = "The file %s is not there.";
    static constexpr const char* kSourceNotFileText =
        "%s is not a regular file (a pipe or a device, for example) and cannot be converted.";
    static constexpr const char* kSourceEmptyText = "The file %s is empty.";

    CMediaConversionAdministrator2();
    CMediaConversionAdministrator2(const CMediaConversionAdministrator2& other);
    CMediaConversionAdministrator2& operator=(const CMediaConversionAdministrator2& other);
    ~CMediaConversionAdministrator2() override;

    // Clears the legacy-source retry and takes the first video track's
    // aspect ratio record.
    void SetMediaFile(const CMediaFile2& file);
    // The monitor expects the part's length.
    void SetDuration(const CDuration& duration);

    CMediaFile2& GetMediaFile() { return mMediaFile; }
    CDuration& GetDuration() { return mDuration; }
    CGraphMonitor& GetGraphMonitor() { return mGraphMonitor; }
    bool GetLegacySource() const { return mLegacySource; }

    // Never opens a source that is not a regular file.
    bool Create() override;
    bool CreateInputFilters() override;
    bool CreateProcessingOutputFilters() override;
    bool ConnectInput() override;
    bool Play() override;

    virtual CString GetThumbnailFilePath();
    // Why the file written by a job that ended without an error is not what
    // its item asked for; empty when it is.
    virtual CString CheckResult();
    // The length of what is converted: the part's, or the whole file's without one.
    double GetPartLength() const;
    // Why the file cannot be a source, told without opening it: opening a
    // pipe or a device waits for a writer for ever. Empty for a regular file
    // of at least one byte.
    static CString CheckSource(const char* path);
    // The stall handler, run as a delayed call after the progress tick that
    // saw the stall.
    virtual void StopWithError();

    bool ListenToMessage(LONG message, void* p, void* q) override;

    const char* GetText() override;
    double GetProgress() override;

    // The thumbnail's place in a file of that many seconds: a quarter of
    // the way in, halved until it is at most 20 s.
    static double PspCaptureTime(double seconds);

protected:
    // Stop, and tell the listeners the job ended (as the graph's own end does).
    void EndJob();
    // Whether a time counted from the start of the part lies inside it. The
    // thumbnail's time comes from the whole file's length; a part shorter
    // than that time would never reach it and leave the movie without its
    // thumbnail, so its time then comes from the part's length.
    bool InPart(double seconds) const;

private:
    static int StopWithErrorCall(LPARAM administrator, LPARAM);

    CMediaFile2 mMediaFile;
    CDuration mDuration;
    CGraphMonitor mGraphMonitor;
    bool mLegacySource;
    // The time-out in force when the stall was seen, for its error text.
    DWORD mStallTimeOut;
};
