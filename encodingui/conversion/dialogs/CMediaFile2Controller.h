#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CMediaFile2;

// The path of an input media file and its Preview button, which edits a
// copy of the file in the media details dialog and takes the settings back
// only on OK.
class CMediaFile2Controller : public CObjectController2 {
public:
    CMediaFile2Controller();
    ~CMediaFile2Controller() override;

    void Refresh() override;
    const char* GetText() override;

    void SetControls(CEdit* pathEdit, CButton* previewButton);
    void ReflectFile();
    void ReflectPreview();
    // The media details dialog on a copy of the file; the copy's settings
    // come back only on OK.
    void Prompt();
    // The edited settings of the copy, through the file's setters: every
    // video track's aspect ratio and crop, the first slice's start and
    // end, and the track choices.
    void CopyBack(CMediaFile2& copy);

private:
    CEdit* mPathEdit;
    CButton* mPreviewButton;
};
