/*
 * Keeps what is known of one input file and edits its list of time slices. The time lookups rely
 * on the slices being in time order; moving a boundary first deletes the slices in the way and
 * then adjusts the neighbour, which keeps that order. Property setters validate, store and
 * announce a value. GetFileType turns the filter identifiers, the presence of video and, for one
 * decoder, the file extension into a display name. Loading reads the tags that saving wrote and
 * ends by dropping list items that are not slices.
 */
#include "mediadata/CMediaFile2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UGuidUtils.h"
#include "datacommon/UDataCommon.h"
#include "mediadata/UMediaData.h"
#include "windowsutils/UFileUtils.h"

#include <cstring>
#include <utility>

// Defined before sInitialized, whose initialiser already uses it.
CMetaClass CMediaFile2::sMetaClass;
bool CMediaFile2::sInitialized = CMediaFile2::Initialize();

bool CMediaFile2::Initialize() { return InitializeMetaClass<CMediaFile2>(sMetaClass, kMediaFileType); }

CMediaFile2::CMediaFile2() : mFileSourceId(), mChainSplitter(false), mDuration(0) {
    // GUID is a plain struct without a constructor, so without this loop the array would start
    // with undefined contents.
    for (GUID& id : mSplitterId)
        id = GUID();
}

CMediaFile2::CMediaFile2(const CMediaFile2& other)
    : CMediaStream(other), mFileSourceId(other.mFileSourceId), mChainSplitter(other.mChainSplitter),
      mDuration(other.mDuration), mFilePath(other.mFilePath), mOutputFile(other.mOutputFile),
      mSlices(other.mSlices), mReadError(other.mReadError) {
    for (int i = 0; i < kSplitterCount; ++i)
        mSplitterId[i] = other.mSplitterId[i];
}

CMediaFile2& CMediaFile2::operator=(const CMediaFile2& other) {
    CMediaStream::operator=(other);
    mFileSourceId = other.mFileSourceId;
    for (int i = 0; i < kSplitterCount; ++i)
        mSplitterId[i] = other.mSplitterId[i];
    mChainSplitter = other.mChainSplitter;
    mDuration = other.mDuration;
    mFilePath = other.mFilePath;
    mOutputFile = other.mOutputFile;
    mSlices = other.mSlices;
    // Copied although SaveSelf leaves it out: a copy in memory keeps the reason, a stored item
    // does not.
    mReadError = other.mReadError;
    return *this;
}

CMediaFile2::~CMediaFile2() {}

bool CMediaFile2::IsInstanceOf(LONG type) const {
    return type == kMediaFileType || CMediaStream::IsInstanceOf(type);
}

CPersistObject* CMediaFile2::Clone() const { return ClonePersistObject(*this); }

// Slices of 0 to 10 and 20 to 25 seconds give 15, whatever the file's own duration is.
double CMediaFile2::GetConversionDuration() {
    if (GetSliceCount() == 0)
        return mDuration;
    double total = 0;
    for (int i = 0; i < GetSliceCount(); ++i)
        total += GetSliceAt(i)->GetDuration();
    return total;
}

void CMediaFile2::Close() {
    CMediaStream::Close();
    mFilePath.SetFilePath("");
    mOutputFile.SetFilePath("");
    mReadError.Empty();
    // The identifiers are assigned directly, so their validation, change messages and side effects
    // do not run here, unlike for the values set below.
    mFileSourceId = GUID();
    for (GUID& id : mSplitterId)
        id = GUID();
    SetChainSplitter(false);
    SetDuration(0);
    SetEstimatedSize(0);
    SetStatus(kStatusReady);
    // The slices are deleted, not just taken out. The count is read once, before the first
    // deletion changes it.
    DeleteRange(0, GetSliceCount());
}

bool CMediaFile2::SetFileSourceId(const GUID& id) {
    return UDataCommon::Change(*this, mFileSourceId, ValidateFileSourceId(id), kMediaFileFileSourceIdChanged,
                               &CMediaFile2::SideEffectFileSourceIdChanged);
}

// Spells out validate, compare, store, notify and side effect because both the message and the
// side effect depend on the index. The comparison uses the validated value, so an identifier that
// validation turns back into the current one counts as no change.
bool CMediaFile2::SetSplitterId(const GUID& id, int index) {
    if (index < 0 || index >= kSplitterCount)
        return false;
    GUID validated = ValidateSplitterId(id, index);
    if (validated == mSplitterId[index])
        return false;
    mSplitterId[index] = validated;
    // Index 3 gives 'mfl7', the last code free before kMediaFileChainSplitterChanged at 'mfl8'. A
    // fifth splitter would collide with it.
    Notify(kMediaFileSplitterIdChanged + index, 0, 0);
    SideEffectSplitterIdChanged(index);
    return true;
}

GUID CMediaFile2::GetSplitterId(int index) const {
    return index >= 0 && index < kSplitterCount ? mSplitterId[index] : GUID();
}

bool CMediaFile2::SetChainSplitter(bool chain) {
    return UDataCommon::Change(*this, mChainSplitter, ValidateChainSplitter(chain),
                               kMediaFileChainSplitterChanged, &CMediaFile2::SideEffectChainSplitterChanged);
}

bool CMediaFile2::SetDuration(double seconds) {
    return UDataCommon::Change(*this, mDuration, ValidateDuration(seconds), kMediaFileDurationChanged,
                               &CMediaFile2::SideEffectDurationChanged);
}

// Slices ---------------------------------------------------------------------

CSliceDuration2* CMediaFile2::GetSliceAt(int index) const {
    // Loading keeps nothing but slices in the list.
    return static_cast<CSliceDuration2*>(mSlices.GetAt(index));
}

// Both ends count as inside. With slices 0 to 10 and 10 to 20, time 10 gives the second; with 0 to
// 10 and 12 to 20, time 10 gives the first and time 11 gives null.
CSliceDuration2* CMediaFile2::GetSlice(double time) const {
    for (int i = 0; i < GetSliceCount(); ++i) {
        CSliceDuration2* slice = GetSliceAt(i);
        if (slice->GetStart() > time || time > slice->GetEnd())
            continue;
        // Null after the last slice, which is why next is tested before use.
        CSliceDuration2* next = GetSliceAt(i + 1);
        if (time == slice->GetEnd() && next && next->GetStart() == time)
            return next;
        return slice;
    }
    return nullptr;
}

// The slice made here goes into the list, so a second call returns the same one, and from then on
// GetConversionDuration sums slices instead of returning mDuration. With a duration of 0, NewSlice
// fails and the list stays empty.
CSliceDuration2* CMediaFile2::GetSlice() {
    if (GetSliceCount() == 0) {
        CSliceDuration2* whole = NewSlice(mDuration, 0, mDuration, true);
        if (!whole)
            return nullptr;
        mSlices.Add(whole);
    }
    return GetSliceAt(0);
}

// Scans from the back, so with slices in time order the first match is the nearest one before the
// time.
CSliceDuration2* CMediaFile2::GetSliceBefore(double time) const {
    for (int i = GetSliceCount() - 1; i >= 0; --i)
        if (GetSliceAt(i)->GetEnd() <= time)
            return GetSliceAt(i);
    return nullptr;
}

CSliceDuration2* CMediaFile2::GetSliceAfter(double time) const {
    for (int i = 0; i < GetSliceCount(); ++i)
        if (GetSliceAt(i)->GetStart() >= time)
            return GetSliceAt(i);
    return nullptr;
}

CSliceDuration2* CMediaFile2::GetPrevious(CSliceDuration2* slice) const {
    int index = GetSliceIndex(slice);
    return index > 0 ? GetSliceAt(index - 1) : nullptr;
}

CSliceDuration2* CMediaFile2::GetNext(CSliceDuration2* slice) const {
    int index = GetSliceIndex(slice);
    // The test keeps a negative index from the addition: -1 would become 0 and return the first
    // slice as the neighbour.
    return index >= 0 ? GetSliceAt(index + 1) : nullptr;
}

// The setters may refuse or adjust a value, so the result is judged by reading start and end back,
// not by the arguments. The caller owns the slice until it puts it in the list.
CSliceDuration2* CMediaFile2::NewSlice(double max, double start, double end, bool linkNext) {
    CSliceDuration2* slice = new CSliceDuration2;
    slice->SetMax(max);
    // The end first: a start beyond the current end would be refused.
    slice->SetEnd(end);
    slice->SetStart(start);
    slice->SetLinkNext(linkNext);
    if (slice->GetStart() < slice->GetEnd())
        return slice;
    delete slice;
    return nullptr;
}

void CMediaFile2::DeleteSlice(CSliceDuration2* slice) {
    // Taken out first, so that the list never holds a pointer to a deleted slice.
    mSlices.Remove(slice);
    delete slice;
}

// Deletes the slices at indexes from to to - 1, last to first.
void CMediaFile2::DeleteRange(int from, int to) {
    // Each deletion moves the later slices down by one index; going backwards leaves the indexes
    // still to be visited valid.
    for (int i = to - 1; i >= from; --i)
        DeleteSlice(GetSliceAt(i));
}

void CMediaFile2::RemoveBefore(CSliceDuration2* slice) {
    int index = GetSliceIndex(slice);
    if (index > 0)
        DeleteRange(0, index);
}

void CMediaFile2::RemoveAfter(CSliceDuration2* slice) {
    int index = GetSliceIndex(slice);
    // Without this test an index of -1 would make the range start at 0 and delete every slice.
    if (index >= 0)
        DeleteRange(index + 1, GetSliceCount());
}

// Takes the two in either order and keeps both. Indexes 4 and 1 delete 3 and 2; neighbours, or the
// same slice twice, delete nothing.
void CMediaFile2::RemoveBetween(CSliceDuration2* first, CSliceDuration2* second) {
    int a = GetSliceIndex(first), b = GetSliceIndex(second);
    if (a < 0 || b < 0)
        return;
    if (a > b)
        std::swap(a, b);
    DeleteRange(a + 1, b);
}

// Three cases, tried in order: the time lies in a slice, before a later slice, or after the last
// one. With a slice of 0 to 10 and a max of 60, time 4 splits it into 0 to 4 and 4 to 10, while
// time 50 adds 50 to 60.
void CMediaFile2::AddSliceAtTime(double time, double max) {
    if (CSliceDuration2* slice = GetSlice(time)) {
        if (time - slice->GetStart() > kMinimumSliceGap && slice->GetEnd() - time > kMinimumSliceGap) {
            // End and link are read before they are overwritten: the second half takes them over,
            // and the first half is linked to the second.
            double end = slice->GetEnd();
            bool link = slice->GetLinkNext();
            slice->SetEnd(time);
            slice->SetLinkNext(true);
            if (CSliceDuration2* rest = NewSlice(max, time, end, link))
                mSlices.AddAt(rest, GetSliceIndex(slice) + 1);
        }
        // Also reached when the time is too near an edge. At the exact end of a slice the distance
        // is 0, so nothing is added, even if a gap follows.
        return;
    }
    if (CSliceDuration2* after = GetSliceAfter(time)) {
        // The new slice runs up to the next one and is inserted in front of it, which keeps the
        // time order.
        if (after->GetStart() - time > kMinimumSliceGap)
            if (CSliceDuration2* gap = NewSlice(max, time, after->GetStart(), false))
                mSlices.AddAt(gap, GetSliceIndex(after));
        return;
    }
    if (max - time > kMinimumSliceGap)
        if (CSliceDuration2* tail = NewSlice(max, time, max, false))
            mSlices.Add(tail);
}

void CMediaFile2::RemoveSliceAtTime(double time) {
    CSliceDuration2* slice = GetSlice(time);
    if (!slice)
        return;
    // The link belonged to the slice about to go; left set, it would tie the previous slice to
    // whichever one follows.
    if (CSliceDuration2* previous = GetPrevious(slice))
        previous->SetLinkNext(false);
    DeleteSlice(slice);
}

// Whole slices go first, then the one found is cut: 0 to 10 and 10 to 20 trimmed at 12 leave 12 to
// 20.
void CMediaFile2::TrimLeft(double time) {
    CSliceDuration2* slice = GetSlice(time);
    if (!slice)
        slice = GetSliceAfter(time);
    if (!slice)
        return;
    RemoveBefore(slice);
    slice->SetStart(time);
}

// The mirror of TrimLeft: 0 to 10 and 10 to 20 trimmed at 4 leave 0 to 4.
void CMediaFile2::TrimRight(double time) {
    CSliceDuration2* slice = GetSlice(time);
    if (!slice)
        slice = GetSliceBefore(time);
    if (!slice)
        return;
    RemoveAfter(slice);
    slice->SetEnd(time);
}

// With slices 0 to 10, 10 to 20 and 20 to 30, moving the third's start to 5 deletes the second,
// makes the third 5 to 30 and cuts the first to 0 to 5.
bool CMediaFile2::SetStart(CSliceDuration2* slice, double time) {
    if (!slice || slice->GetEnd() <= time)
        return false;
    CSliceDuration2* previous = GetSlice(time);
    // The time can lie inside the slice itself when it is being shortened; the neighbour is then
    // the last slice ending at or before the time.
    if (previous == slice)
        previous = nullptr;
    if (!previous)
        previous = GetSliceBefore(time);
    if (previous)
        RemoveBetween(previous, slice);
    else
        RemoveBefore(slice);
    slice->SetStart(time);
    // An overlapped neighbour is cut back, and a linked one follows the boundary. When the second
    // of 0 to 10 and 10 to 20 starts at 13 instead, a linked first grows to 13, while an unlinked
    // one leaves a gap from 10 to 13. The start is read back, so the neighbour meets the value the
    // slice really took.
    if (previous && (previous->GetEnd() > time || previous->GetLinkNext()))
        previous->SetEnd(slice->GetStart());
    return true;
}

// The mirror of SetStart: with 0 to 10 and 10 to 20, moving the first's end to 15 makes the second
// 15 to 20.
bool CMediaFile2::SetEnd(CSliceDuration2* slice, double time) {
    if (!slice || slice->GetStart() >= time)
        return false;
    CSliceDuration2* next = GetSlice(time);
    if (next == slice)
        next = nullptr;
    if (!next)
        next = GetSliceAfter(time);
    if (next)
        RemoveBetween(slice, next);
    else
        RemoveAfter(slice);
    slice->SetEnd(time);
    // Moving the first's end to 7 instead pulls a linked second back to 7, and leaves an unlinked
    // one at 10.
    if (next && (next->GetStart() < time || slice->GetLinkNext()))
        next->SetStart(slice->GetEnd());
    return true;
}

bool CMediaFile2::SetLinkPrevious(CSliceDuration2* slice, bool link) {
    CSliceDuration2* previous = GetPrevious(slice);
    if (!previous)
        return false;
    // A link is stored once per pair, as the earlier slice's link to the next, so the flag to
    // change is the neighbour's.
    previous->SetLinkNext(link);
    slice->SetStart(previous->GetEnd());
    return true;
}

bool CMediaFile2::SetLinkNext(CSliceDuration2* slice, bool link) {
    CSliceDuration2* next = GetNext(slice);
    if (!next)
        return false;
    slice->SetLinkNext(link);
    slice->SetEnd(next->GetStart());
    return true;
}

// File type ------------------------------------------------------------------

namespace {

// These identifiers and those in the tables are compared as text with what GuidToString returns,
// so the case of the letters and the punctuation must match it exactly.
const char kQuickTimeDecoder[] = "14574638-37E2-4CDB-88AF-9B4E3C337460";
const char kMpegLayer3Decoder[] = "38BE3000-DBF4-11D0-860E-00A024CFEF6D";
const char kMpeg1Splitter[] = "336475D0-942A-11CE-A870-00AA002FEAB5";

// A filter and the type names it gives, with and without video; a null
// video name means the same name either way.
struct TFilterType {
    const char* id;
    const char* withVideo;
    const char* withoutVideo;
};

const TFilterType kFileSources[] = {
    {"187463A0-5BB7-11D3-ACBE-0080C75E246E", "WM Video", "WM Audio"},
    {"6B6D0800-9ADA-11D0-A520-00A0D10129C0", "ASF Video", "ASF Audio"},
    {"A5243ECF-C4AB-42CB-9A4B-EAC90CE0DB19", "Audio CD Track", nullptr},
    {"51D9596F-50F7-483D-934F-746378AA8CCC", "FLAC Audio", nullptr},
    {"41FAF0F4-DCEC-4F6A-82D2-56E100F2A8E5", "Monkey Audio", nullptr},
    {"876B9304-359C-42E2-864E-B98B03F33C9D", "MPEG Plus Audio", nullptr},
    {"68D6728A-D715-492A-A57B-8DDA01F4921F", "OptimFROG Audio", nullptr},
    {"30349568-DAB5-4FA9-B254-4D3BA77C7952", "TTA Audio", nullptr},
};

const TFilterType kSplitters[] = {
    {"D51BD5A1-7548-11CF-A520-0080C77EF58A", "WAV Audio", nullptr},
    {"C851B242-69C9-46A5-BF54-9FA1BBFF5F4C", "SHN Audio", nullptr},
    {"E21BE468-5C18-43EB-B0CC-DB93A847D769", "RealMedia", "RealAudio"},
    {"149D2E01-C32E-4939-80F6-C07B81015A7A", "Matroska Video", "Matroska Audio"},
    {"F07E245F-5A1F-4D1E-8BFF-DC31D84A55AB", "OGG Media Video", "OGG Audio"},
    {"280A3020-86CF-11D1-ABE6-00A0C905F375", "AC-3 Audio", nullptr},
    {"731B8592-4001-46D4-B1A5-33EC792B4501", "MPEG-2 Video", "MPEG Audio"},
    {"2BE4D120-6F2E-4B3A-B0BD-E880917238DC", "MPEG-2 Video", "MPEG Audio"},
    {"F1388BEE-7140-4CD8-BF10-4565147E2B35", "MPEG-2 Video", "MPEG Audio"},
    {"3AE86B20-7BE8-11D1-ABE6-00A0C905F375", "MPEG-2 Video", "MPEG Audio"},
    {"AFB6C280-2C41-11D3-8A60-0000F81E0E4A", "MPEG-2 Video", "MPEG Audio"},
    {"52B63861-DC93-11CE-A099-00AA00479A58", "MPEG-4 Video", nullptr},
    {"4EB31670-9FC6-11CF-AF6E-00AA00B67A42", "DV Video", nullptr},
    {"1B544C20-FD0B-11CE-8C63-00AA0044B51E", "AVI Video", "AVI Audio"},
};

// Extensions of the QuickTime decoder's files, with their type names.
struct TExtensionType {
    // Places not filled by an entry are null, and the search has to skip them.
    const char* extensions[4];
    const char* withVideo;
    const char* withoutVideo;
};

const TExtensionType kQuickTimeTypes[] = {
    {{"sd2"}, "SD2 Audio", nullptr},
    {{"aif", "aiff", "aifc"}, "AIFF Audio", nullptr},
    {{"3gp", "3gpp", "3g2", "3gp2"}, "3GPP Video", "3GPP Audio"},
    {{"mp4", "m4a", "m4b"}, "MPEG-4 Video", "MPEG-4 Audio"},
    {{"gif"}, "GIF", nullptr},
    {{"flc", "fli"}, "FLIC Animation", nullptr},
};

// An audio-only type has no second name: "WAV Audio" with null comes back as "WAV Audio" with or
// without video.
const char* Pick(const char* withVideo, const char* withoutVideo, bool video) {
    return video || !withoutVideo ? withVideo : withoutVideo;
}

// The table's length comes from its type, so entries can be added without changing a count. Null
// tells the caller to try the next way of naming.
template <size_t N> const char* Find(const TFilterType (&table)[N], const char* id, bool video) {
    for (const TFilterType& entry : table)
        if (std::strcmp(entry.id, id) == 0)
            return Pick(entry.withVideo, entry.withoutVideo, video);
    return nullptr;
}

// Returned by reference so that SetExtensionTypeName can assign through it. It starts as null,
// which GetFileType accepts.
CMediaFile2::TExtensionTypeName& ExtensionTypeName() {
    static CMediaFile2::TExtensionTypeName name = nullptr;
    return name;
}

} // namespace

// Null removes the function; GetFileType then builds names from the extension alone.
void CMediaFile2::SetExtensionTypeName(TExtensionTypeName name) { ExtensionTypeName() = name; }

// The file source decides first, and the first splitter only when the source names no type. The
// first match returns, so the order of the checks matters.
CString CMediaFile2::GetFileType() const {
    bool video = HasVideo();
    CString source = UGuidUtils::GuidToString(mFileSourceId);
    if (source == kQuickTimeDecoder) {
        CString extension = UFileUtils::GetFileExtension(mFilePath.GetFilePath());
        // The table's extensions are in lower case, and the registered function expects that too.
        extension.MakeLower();
        for (const TExtensionType& entry : kQuickTimeTypes)
            for (const char* known : entry.extensions)
                if (known && extension == known)
                    return Pick(entry.withVideo, entry.withoutVideo, video);
        // The decoder also opens what its own chains could not: such a file
        // is shown as the type its extension names, not as a movie file.
        if (!extension.IsEmpty() && extension != "mov") {
            // With no function set, or no name from it, "xyz" becomes "XYZ Video" or "XYZ Audio".
            CString named = ExtensionTypeName() ? ExtensionTypeName()(extension) : CString();
            if (named.IsEmpty()) {
                named = extension;
                named.MakeUpper();
                named += video ? " Video" : " Audio";
            }
            return named;
        }
        return video ? "MOV Video" : "MOV Audio";
    }
    if (const char* name = Find(kFileSources, source, video))
        return name;
    // Only the first splitter counts here; the other three do not affect the name.
    CString splitter = UGuidUtils::GuidToString(mSplitterId[0]);
    if (splitter == kMpeg1Splitter) {
        if (video)
            return "MPEG-1 Video";
        // This splitter alone cannot tell MP3 from other MPEG audio, so the first audio track's
        // decoder settles it. Without a track the type stays unknown.
        CAudioTrack* audio = GetAudioTrack(0);
        if (!audio)
            return CString();
        return UGuidUtils::GuidToString(audio->GetDecoder()) == CString(kMpegLayer3Decoder) ? "MP3 Audio"
                                                                                            : "MPEG Audio";
    }
    if (const char* name = Find(kSplitters, splitter, video))
        return name;
    return CString();
}

// Storage --------------------------------------------------------------------

const char* CMediaFile2::SplitterTag(int index) {
    // The index is not checked: callers keep it from 0 to kSplitterCount - 1. Raising that count
    // needs a new tag here, or the added place would be null.
    static const char* const tags[kSplitterCount] = {kMediaFileSplitterIdTag, kMediaFileSplitterId2Tag,
                                                     kMediaFileSplitterId3Tag, kMediaFileSplitterId4Tag};
    return tags[index];
}

void CMediaFile2::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaStream::SaveSelf(key, storage);
    storage.Save(kMediaFileFileSourceIdTag, mFileSourceId);
    for (int i = 0; i < kSplitterCount; ++i)
        storage.Save(SplitterTag(i), mSplitterId[i]);
    storage.Save(kMediaFileChainSplitterTag, mChainSplitter);
    storage.Save(kMediaFileDurationTag, mDuration);
    mFilePath.Save(kMediaFilePathTag, storage);
    mOutputFile.Save(kMediaFileOutputTag, storage);
    mSlices.Save(kMediaFileSlicesTag, storage);
}

// Values go straight into the members, so loading runs none of this class's validation, change
// messages or side effects. The tags must stay the same as in SaveSelf.
void CMediaFile2::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaStream::LoadSelf(key, storage);
    storage.Load(kMediaFileFileSourceIdTag, mFileSourceId);
    for (int i = 0; i < kSplitterCount; ++i)
        storage.Load(SplitterTag(i), mSplitterId[i]);
    storage.Load(kMediaFileChainSplitterTag, mChainSplitter);
    storage.Load(kMediaFileDurationTag, mDuration);
    mFilePath.Load(kMediaFilePathTag, storage);
    mOutputFile.Load(kMediaFileOutputTag, storage);
    mSlices.Load(kMediaFileSlicesTag, storage);
    // The slice operations take every item for a slice.
    UMediaData::DropForeignItems(mSlices, CSliceDuration2::kSliceDurationType);
}
