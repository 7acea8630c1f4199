#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// The video, audio and subtitle track a media file converts, and whether
// its subtitles are shown. Tracks are shown numbered from 1.
class CStreamSelect2Controller : public CObjectController2 {
public:
    CStreamSelect2Controller();
    ~CStreamSelect2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;

    void SetControls(CComboBox* videoCombo, CComboBox* audioCombo, CButton* showSubtitle,
                     CComboBox* subtitleCombo);
    void PopulateSelectVideoCombo();
    void PopulateSelectAudioCombo();
    void PopulateSelectSubtitleCombo();
    void ReflectSelectVideo();
    void ReflectSelectAudio();
    void ReflectShowSubtitle();
    void ReflectSelectSubtitle();
    void EnterSelectVideo();
    void EnterSelectAudio();
    void EnterSelectSubtitle();
    void EnterShowSubtitle();

    // The text of track index i: i + 1 in decimal.
    static CString GetSelectText(unsigned char index);
    // The index of a track text: its number minus one, in 8 bits (255 for
    // an empty text).
    static unsigned char GetSelect(const char* text);

    static constexpr const char* kNoTrackText = "None";

private:
    void Populate(CComboBox* combo, int count);
    void ReflectSelect(CComboBox* combo, int count, unsigned char index, bool hide);

    CComboBox* mVideoCombo;
    CComboBox* mAudioCombo;
    CButton* mShowSubtitle;
    CComboBox* mSubtitleCombo;
};
