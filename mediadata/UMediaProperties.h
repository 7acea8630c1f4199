#pragma once

class CAudioTrack;
class CMediaFile2;
class CPropertyList;
class CVideoTrack;

// Lists a media file's properties as name and value rows for the data
// properties dialog. Rows are appended; track details are indented by two
// blanks under their track's heading.
class UMediaProperties {
public:
    UMediaProperties& operator=(const UMediaProperties&) { return *this; }

    // Name, folder, type, each video and audio track, the subtitle count.
    static void FillProperties(CPropertyList& list, CMediaFile2& file);
    // Numbered headings count from 1.
    static void FillProperties(CPropertyList& list, CVideoTrack& track, int index, bool numbered);
    static void FillProperties(CPropertyList& list, CAudioTrack& track, int index, bool numbered);
};
