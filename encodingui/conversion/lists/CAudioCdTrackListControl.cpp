/*
 * Shows the tracks of a CD reader as rows with check boxes. The control's object is the reader:
 * GetList supplies its track list and CreateChildDisplay makes the display for a row. The text,
 * image and check methods are then given a row's object, pass it through AsTrack and read the
 * track directly, keeping no copy of its state. Estimate and status texts come from
 * CMediaConversionListControl, so they share its wording.
 */
#include "encodingui/conversion/lists/CAudioCdTrackListControl.h"

#include "basicutils/framework/UTimecodeUtils.h"
#include "encodingui/conversion/lists/CMediaConversionListControl.h"
#include "mediadata/CAudioCdReader2.h"

namespace {

struct SColumn {
    const char* title;
    int format;
    int width;
};

// The order here must match the cases in GetObjectText, since both use the same column index. A
// kColumnCount larger than this list would leave entries with a null title.
const SColumn kColumns[CAudioCdTrackListControl::kColumnCount] = {
    {"Track", LVCFMT_LEFT, 160},           {"Convert to", LVCFMT_LEFT, 160}, {"Duration", LVCFMT_RIGHT, 80},
    {"Estimated Size", LVCFMT_RIGHT, 120}, {"Status", LVCFMT_RIGHT, 120},
};

// Checked downcast: null and objects of another type both give null, which callers treat as "not a
// track".
CAudioCdTrack2* AsTrack(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CAudioCdTrack2::kAudioCdTrackType))
        return nullptr;
    return static_cast<CAudioCdTrack2*>(object);
}

} // namespace

CAudioCdTrackListDisplay::CAudioCdTrackListDisplay(CObjectDisplay* parent) : CMediaFileListDisplay(parent) {}

CAudioCdTrackListDisplay::~CAudioCdTrackListDisplay() {}

CPersistFile2* CAudioCdTrackListDisplay::GetOutputFileOf(CPersistObject* object) {
    CAudioCdTrack2* track = AsTrack(object);
    return track ? &track->GetOutputFile() : nullptr;
}

// Adds two track codes to those the base class already accepts; dropping the base call would lose
// its redraws.
bool CAudioCdTrackListDisplay::RedrawsOn(LONG code) const {
    return code == CAudioCdTrack2::kAudioCdTrackBlockCountChanged ||
           code == CAudioCdTrack2::kAudioCdTrackCheckedChanged || CMediaFileListDisplay::RedrawsOn(code);
}

BEGIN_MESSAGE_MAP(CAudioCdTrackListControl, CObjectListControl)
ON_WM_CREATE()
END_MESSAGE_MAP()

CAudioCdTrackListControl::~CAudioCdTrackListControl() { SetObject(nullptr); }

// The base class goes first because the extended style can only be set on an existing window.
// Returning -1 makes the window creation fail.
int CAudioCdTrackListControl::OnCreate(LPCREATESTRUCTA create) {
    if (CObjectListControl::OnCreate(create) == -1)
        return -1;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES);
    EnableToolTips(TRUE);
    return 0;
}

CAudioCdReader2* CAudioCdTrackListControl::GetReader() const {
    CPersistObject* object = GetObjectA();
    if (!object || !object->IsInstanceOf(CAudioCdReader2::kAudioCdReaderType))
        return nullptr;
    return static_cast<CAudioCdReader2*>(object);
}

// Returns the address of the reader's own list, not a copy, so it is usable only while the reader
// lives.
CPersistList* CAudioCdTrackListControl::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CAudioCdReader2::kAudioCdReaderType))
        return nullptr;
    return &static_cast<CAudioCdReader2*>(object)->GetTracks();
}

CObjectDisplay* CAudioCdTrackListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CAudioCdTrackListDisplay(this) : nullptr;
}

void CAudioCdTrackListControl::CreateListHeaders() {
    for (int i = 0; i < kColumnCount; ++i)
        InsertColumn(i, kColumns[i].title, kColumns[i].format, kColumns[i].width);
}

UINT CAudioCdTrackListControl::GetImageListResource(int& width, int& height) {
    width = 16;
    height = 15;
    return kImagesId;
}

// A column outside 0 to 4 gives "Error", while a valid column of an object that is not a track
// stays blank.
CString CAudioCdTrackListControl::GetObjectText(CPersistObject* object, int column, bool) {
    if (column < 0 || column >= kColumnCount)
        return "Error";
    CAudioCdTrack2* track = AsTrack(object);
    if (!track)
        return "";
    switch (column) {
    case 0: {
        int number = track->GetTrackNumber();
        CString text;
        // Track numbers count from 0 and are shown from 1, padded to two digits: 8 becomes "Track
        // 09" and 9 becomes "Track 10". A data track 1 reads "Track 02(Data)".
        text.Format(number <= 8 ? "Track 0%d" : "Track %d", number + 1);
        if (!track->GetIsAudioTrack())
            text += "(Data)";
        return text;
    }
    case 1:
        return track->GetOutputFile().GetFileNameOnly();
    case 2:
        return UTimecodeUtils::FormatShort(track->GetDuration());
    case 3:
        return CMediaConversionListControl::GetEstimateText(*track);
    // After the range check above only column 4, the status, gets here. A new column needs its own
    // case or it would show the status too.
    default:
        return CMediaConversionListControl::GetStatusText(*track);
    }
}

// Only a known data track gets the data image; an object that is not a track falls back to the
// audio image.
LONG CAudioCdTrackListControl::GetObjectImage(CPersistObject* object) {
    CAudioCdTrack2* track = AsTrack(object);
    return track && !track->GetIsAudioTrack() ? kDataImage : kAudioImage;
}

bool CAudioCdTrackListControl::GetObjectChecked(CPersistObject* object) {
    CAudioCdTrack2* track = AsTrack(object);
    return track && track->GetChecked();
}

// Reads the flag back after setting it, so the result tells whether the track really holds the
// requested value.
bool CAudioCdTrackListControl::CheckObject(CPersistObject* object, bool checked) {
    CAudioCdTrack2* track = AsTrack(object);
    if (!track)
        return false;
    track->SetChecked(checked);
    return track->GetChecked() == checked;
}

// Gives null unless exactly one row is selected and its object is a track; with several selected,
// none is picked.
CAudioCdTrack2* CAudioCdTrackListControl::GetSelectedFile() {
    if (GetSelectionCount() != 1)
        return nullptr;
    CObjectDisplay* row = GetSelection();
    return AsTrack(row ? row->GetObjectA() : nullptr);
}
