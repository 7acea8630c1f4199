/*
 * Opens audio CD tracks and DVDs as special cases of the file input. Each class overrides
 * CreateInput, puts its own filter into the inherited mInputFilter, passes it the file path and
 * tries to create it. The audio CD class also hands over its stored adapter, SCSI id and track
 * number, so these have to be set before CreateInput. The DVD class forwards its navigation calls
 * to the same filter through Navigator().
 */
#include "graphengine/inputs/CDiscInputFilters2.h"

#include "graphengine/inputs/CAudioTrackFilter.h"
#include "graphengine/inputs/CDvdNavigatorFilter.h"

namespace {

const GUID kDvdNavigator = {0x9B8C4620, 0x2C1A, 0x11D0, {0x84, 0x93, 0x00, 0xA0, 0x24, 0x38, 0xAD, 0x48}};

} // namespace

CAudioCdInputFilters2::CAudioCdInputFilters2(CDirectShowGraph* graph)
    : CFileInputFilters2(graph), mAdapterId(CAudioTrackFilter::kNoAdapter), mScsiId(0), mTrackNumber(0) {}

CAudioCdInputFilters2::CAudioCdInputFilters2(const CAudioCdInputFilters2& other)
    : CFileInputFilters2(other), mAdapterId(other.mAdapterId), mScsiId(other.mScsiId),
      mTrackNumber(other.mTrackNumber) {}

CAudioCdInputFilters2& CAudioCdInputFilters2::operator=(const CAudioCdInputFilters2& other) {
    if (this != &other) {
        // The base class takes care of its own state; only the drive address and the track number
        // are copied here.
        CFileInputFilters2::operator=(other);
        mAdapterId = other.mAdapterId;
        mScsiId = other.mScsiId;
        mTrackNumber = other.mTrackNumber;
    }
    return *this;
}

CAudioCdInputFilters2::~CAudioCdInputFilters2() {}

bool CAudioCdInputFilters2::CreateInput() {
    // The search gives an id here; the reader ignores it.
    if (!mInputFilter)
        mInputFilter = new CAudioTrackFilter(mGraph, "Audio Track");
    // The cast holds only while this method is the one place that fills mInputFilter for this
    // class, since nothing checks the type at run time.
    CAudioTrackFilter* track = static_cast<CAudioTrackFilter*>(mInputFilter);
    // The reader object is reused between attempts and the setters change only this class's
    // fields, so the values are written again before each Create.
    track->SetFilePath(mFilePath);
    track->SetAdapterId(mAdapterId);
    track->SetScsiId(mScsiId);
    track->SetTrackNumber(mTrackNumber);
    if (track->Create()) {
        ResetErrorText();
        return true;
    }
    SetErrorText("Unable to create audio CD reader.");
    // Releases the reader but keeps the object, which the next attempt finds in mInputFilter and
    // uses again.
    track->Release();
    return false;
}

CDvdInputFilters2::CDvdInputFilters2(CDirectShowGraph* graph) : CFileInputFilters2(graph) {
    // CreateInput below makes the navigator filter directly and does not read this id.
    mInputId = kDvdNavigator;
}

CDvdInputFilters2::CDvdInputFilters2(const CDvdInputFilters2& other) : CFileInputFilters2(other) {}

CDvdInputFilters2& CDvdInputFilters2::operator=(const CDvdInputFilters2& other) {
    CFileInputFilters2::operator=(other);
    return *this;
}

CDvdInputFilters2::~CDvdInputFilters2() {}

bool CDvdInputFilters2::CreateInput() {
    if (!mInputFilter)
        mInputFilter = new CDvdNavigatorFilter(mGraph, "DVD");
    mInputFilter->SetFilePath(mFilePath);
    if (mInputFilter->Create())
        return true;
    // A navigator that could not be created is dropped, not kept like the audio CD reader, so
    // navigation calls are not sent to it.
    DeleteInputFilter();
    return false;
}

// Null until CreateInput has made the filter, which is why the methods below test it before each
// use.
CDvdNavigatorFilter* CDvdInputFilters2::Navigator() const {
    return static_cast<CDvdNavigatorFilter*>(mInputFilter);
}

ULONG CDvdInputFilters2::GetTitleCount() { return Navigator() ? Navigator()->GetTitleCount() : 0; }

ULONG CDvdInputFilters2::GetChapterCount(ULONG title) {
    return Navigator() ? Navigator()->GetChapterCount(title) : 0;
}

WORD CDvdInputFilters2::GetAngleCount() { return Navigator() ? Navigator()->GetAngleCount() : 0; }

WORD CDvdInputFilters2::GetAudioStreamCount() { return Navigator() ? Navigator()->GetAudioStreamCount() : 0; }

WORD CDvdInputFilters2::GetSubpicStreamCount() {
    return Navigator() ? Navigator()->GetSubpicStreamCount() : 0;
}

// This overload gives a stream's text for a number; the one without a parameter gives the current
// stream's number.
CString CDvdInputFilters2::GetAudioStream(WORD stream) {
    return Navigator() ? Navigator()->GetAudioStream(stream) : CString();
}

CString CDvdInputFilters2::GetSubpicStream(WORD stream) {
    return Navigator() ? Navigator()->GetSubpicStream(stream) : CString();
}

// A result of 0 can also mean that there is no navigator, so callers cannot tell the two apart
// here.
WORD CDvdInputFilters2::GetAngle() { return Navigator() ? Navigator()->GetAngle() : 0; }

WORD CDvdInputFilters2::GetAudioStream() { return Navigator() ? Navigator()->GetAudioStream() : 0; }

WORD CDvdInputFilters2::GetSubpicStream() { return Navigator() ? Navigator()->GetSubpicStream() : 0; }

bool CDvdInputFilters2::GetSupicOn() { return Navigator() && Navigator()->GetSupicOn(); }

// Without a navigator the choice is dropped, not stored for later; the other selection and play
// methods behave the same way.
void CDvdInputFilters2::SelectAngle(WORD angle) {
    if (Navigator())
        Navigator()->SelectAngle(angle);
}

void CDvdInputFilters2::SelectAudioStream(WORD stream) {
    if (Navigator())
        Navigator()->SelectAudioStream(stream);
}

void CDvdInputFilters2::SelectSubpicStream(WORD stream) {
    if (Navigator())
        Navigator()->SelectSubpicStream(stream);
}

void CDvdInputFilters2::SetSubpicOn(bool on) {
    if (Navigator())
        Navigator()->SetSubpicOn(on);
}

void CDvdInputFilters2::PlayTitle(ULONG title, ULONG chapters) {
    if (Navigator())
        Navigator()->PlayTitle(title, chapters);
}

void CDvdInputFilters2::PlayChapter(ULONG title, ULONG chapter) {
    if (Navigator())
        Navigator()->PlayChapter(title, chapter);
}

void CDvdInputFilters2::SlowPlay() {
    if (Navigator())
        Navigator()->SlowPlay();
}
