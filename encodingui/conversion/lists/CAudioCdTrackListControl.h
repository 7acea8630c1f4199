#pragma once

#include "encodingui/conversion/lists/CMediaFileListDisplay.h"
#include "objectcontrols/CObjectListControl.h"

class CAudioCdReader2;
class CAudioCdTrack2;
class CPersistFile2;

// The row of one CD track: redrawn when its length, check, estimate or
// status changes (the track is the row's object) or its output path does.
class CAudioCdTrackListDisplay : public CMediaFileListDisplay {
public:
    explicit CAudioCdTrackListDisplay(CObjectDisplay* parent);
    ~CAudioCdTrackListDisplay() override;

protected:
    CPersistFile2* GetOutputFileOf(CPersistObject* object) override;
    bool RedrawsOn(LONG code) const override;
};

// The tracks of an audio CD (the display's object is its CAudioCdReader2),
// one inserted row each, with check boxes bound to the tracks' checked flags.
class CAudioCdTrackListControl : public CObjectListControl {
public:
    enum : int { kColumnCount = 5 };
    enum : UINT { kImagesId = 11035 };
    enum : LONG { kAudioImage = 0, kDataImage = 1 };

    ~CAudioCdTrackListControl() override;

    CAudioCdReader2* GetReader() const;

    void CreateListHeaders() override;
    UINT GetImageListResource(int& width, int& height) override;
    CString GetObjectText(CPersistObject* object, int column, bool full) override;
    LONG GetObjectImage(CPersistObject* object) override;
    bool GetObjectChecked(CPersistObject* object) override;
    bool CheckObject(CPersistObject* object, bool checked) override;
    CPersistList* GetList(CPersistObject* object) override;
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;

    CAudioCdTrack2* GetSelectedFile();

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA create);
    DECLARE_MESSAGE_MAP()
};
