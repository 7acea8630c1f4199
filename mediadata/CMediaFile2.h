#pragma once

#include "basicutils/framework/CPersistList.h"
#include "datacommon/CPersistFile2.h"
#include "mediadata/CMediaStream.h"
#include "mediadata/CSliceDuration2.h"

#include <guiddef.h>

// Everything known of one input: the filters that open it, its duration,
// its input and output paths and the slices of it to convert. Slices lie in
// time order; a slice's start is below its end.
class CMediaFile2 : public CMediaStream {
public:
    enum : LONG {
        kMediaFileType = 'mfl2',
        kMediaFileFileSourceIdChanged = 'mfl3',
        kMediaFileSplitterIdChanged = 'mfl4', // + the splitter's index
        kMediaFileChainSplitterChanged = 'mfl8',
        kMediaFileDurationChanged = 'mfl9'
    };
    enum : int { kSplitterCount = 4 };
    static constexpr const char* kMediaFileFileSourceIdTag = "file source";
    static constexpr const char* kMediaFileSplitterIdTag = "splitter";
    static constexpr const char* kMediaFileSplitterId2Tag = "splitter 2";
    static constexpr const char* kMediaFileSplitterId3Tag = "splitter 3";
    static constexpr const char* kMediaFileSplitterId4Tag = "splitter 4";
    static constexpr const char* kMediaFileChainSplitterTag = "chain splitter";
    static constexpr const char* kMediaFileDurationTag = "duration";
    static constexpr const char* kMediaFilePathTag = "path";
    static constexpr const char* kMediaFileOutputTag = "output";
    static constexpr const char* kMediaFileSlicesTag = "slices";
    // Slice boundaries closer than this to another boundary are not made.
    static constexpr double kMinimumSliceGap = 0.1;

    CMediaFile2();
    CMediaFile2(const CMediaFile2& other);
    CMediaFile2& operator=(const CMediaFile2& other);
    ~CMediaFile2() override;

    LONG GetObjectType() const override { return kMediaFileType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The duration, or the sum of the slices' lengths when there are slices.
    double GetConversionDuration() override;
    // Also empties the paths, the identifiers and the slices.
    void Close() override;

    virtual GUID ValidateFileSourceId(const GUID& id) { return id; }
    virtual void SideEffectFileSourceIdChanged() {}
    virtual GUID ValidateSplitterId(const GUID& id, int) { return id; }
    virtual void SideEffectSplitterIdChanged(int) {}
    virtual bool ValidateChainSplitter(bool chain) { return chain; }
    virtual void SideEffectChainSplitterChanged() {}
    virtual double ValidateDuration(double seconds) { return seconds; }
    virtual void SideEffectDurationChanged() {}

    bool SetFileSourceId(const GUID& id);
    GUID GetFileSourceId() const { return mFileSourceId; }
    // False for an index outside 0 to 3.
    bool SetSplitterId(const GUID& id, int index);
    // The null GUID for an index outside 0 to 3.
    GUID GetSplitterId(int index) const;
    bool SetChainSplitter(bool chain);
    bool GetChainSplitter() const { return mChainSplitter; }
    bool SetDuration(double seconds);
    double GetDuration() const { return mDuration; }

    // Why the file was refused unread when it was checked, as the engine
    // told it; empty when the engine opened it. Not stored.
    void SetReadError(const char* text) { mReadError = text ? text : ""; }
    const CString& GetReadError() const { return mReadError; }

    CPersistFile2& GetFilePath() { return mFilePath; }
    const CPersistFile2& GetFilePath() const { return mFilePath; }
    CPersistFile2& GetOutputFile() { return mOutputFile; }
    const CPersistFile2& GetOutputFile() const { return mOutputFile; }

    // The display name of the file's type, from the filters that open it
    // (and the extension for the QuickTime decoder); empty when unknown.
    CString GetFileType() const;
    // The file-type registry's name of the type listing an extension (lower
    // case), empty when none does; the engine sets it while its registry lives.
    typedef CString (*TExtensionTypeName)(const char* extension);
    static void SetExtensionTypeName(TExtensionTypeName name);

    // Slice access; null for an index outside the list. GetSlice takes an
    // int for an index and a double for a time.
    CPersistList& GetSlices() { return mSlices; }
    int GetSliceCount() const { return mSlices.GetItemCount(); }
    int GetSliceIndex(CSliceDuration2* slice) const { return mSlices.GetIndex(slice); }
    CSliceDuration2* GetSlice(int index) const { return GetSliceAt(index); }
    CSliceDuration2* GetSliceAt(int index) const;
    // The first slice holding the time; at a boundary shared by two slices,
    // the later one.
    CSliceDuration2* GetSlice(double time) const;
    // The slice to convert when the user made none: the whole file. Null
    // when there are no slices and the duration is unknown (0): there is
    // nothing known to convert, and a slice of no length would end the
    // conversion at once as if it were done.
    CSliceDuration2* GetSlice();
    // The last slice ending at or before the time.
    CSliceDuration2* GetSliceBefore(double time) const;
    // The first slice starting at or after the time.
    CSliceDuration2* GetSliceAfter(double time) const;
    CSliceDuration2* GetPrevious(CSliceDuration2* slice) const;
    CSliceDuration2* GetNext(CSliceDuration2* slice) const;

    // The list owns an added slice; a removed one goes back to the caller.
    void AddSlice(CSliceDuration2* slice) { mSlices.Add(slice); }
    void RemoveSlice(CSliceDuration2* slice) { mSlices.Remove(slice); }
    // These delete what they remove.
    void RemoveBefore(CSliceDuration2* slice);
    void RemoveAfter(CSliceDuration2* slice);
    void RemoveBetween(CSliceDuration2* first, CSliceDuration2* second);
    // Splits the slice at the time, or fills the gap from the time to the
    // next slice (or to max); nothing closer than kMinimumSliceGap to a
    // boundary.
    void AddSliceAtTime(double time, double max);
    void RemoveSliceAtTime(double time);
    // Drops everything before (after) the time.
    void TrimLeft(double time);
    void TrimRight(double time);
    // Move a boundary over the slices in the way, removing them and keeping
    // a linked neighbour attached; false when the slice would become empty.
    bool SetStart(CSliceDuration2* slice, double time);
    bool SetEnd(CSliceDuration2* slice, double time);
    // Link to the neighbour and move the boundary onto its edge; false
    // without that neighbour.
    bool SetLinkPrevious(CSliceDuration2* slice, bool link);
    bool SetLinkNext(CSliceDuration2* slice, bool link);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // A new slice under max from start to end; null when validation leaves
    // it empty.
    static CSliceDuration2* NewSlice(double max, double start, double end, bool linkNext);
    void DeleteSlice(CSliceDuration2* slice);
    void DeleteRange(int from, int to);
    static const char* SplitterTag(int index);

    GUID mFileSourceId;
    GUID mSplitterId[kSplitterCount];
    bool mChainSplitter;
    double mDuration;
    CPersistFile2 mFilePath;
    CPersistFile2 mOutputFile;
    CPersistList mSlices;
    CString mReadError;
};
