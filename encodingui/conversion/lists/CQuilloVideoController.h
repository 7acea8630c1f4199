#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CAspectRatioInfo2;
class CEntryCombo;
class CEntryField;
class CFormatDecision;
class CMediaFile2;
class CMediaOutput2;
class CPersistFile2;

// One conversion item: converted as video or audio only, the aspect ratio
// of its picture, its audio and subtitle tracks and its output file name.
// Every edit that changes what the device receives re-runs the device's
// format decision, so the output settings and the estimate follow at once.
class CQuilloVideoController : public CObjectController2 {
public:
    static constexpr const char* kVideoText = "Video";
    static constexpr const char* kAudioText = "Audio";

    CQuilloVideoController();
    ~CQuilloVideoController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void Refresh() override;
    const char* GetText() override;

    virtual void SetOutput(CMediaOutput2* output);
    virtual void SetInput(CMediaFile2* input);
    virtual void SetAspectRatio(CAspectRatioInfo2* aspectRatio);
    virtual void SetFile(CPersistFile2* file);

    // Not owned; may be null, and then no edit re-runs a decision.
    void SetFormatDecision(CFormatDecision* decision) { mDecision = decision; }
    CFormatDecision* GetFormatDecision() const { return mDecision; }
    void SetControls(CComboBox* typeCombo, CEntryCombo* aspectRatioCombo, CButton* resetButton,
                     CComboBox* audioCombo, CButton* showSubtitleCheck, CComboBox* subtitleCombo,
                     CEntryField* fileNameField);
    void SetStatics(CStatic* aspectRatioLabel, CStatic* audioLabel);

    CMediaOutput2* GetOutput() const { return mOutput; }
    CMediaFile2* GetInput() const { return mInput; }
    CAspectRatioInfo2* GetAspectRatioInfo() const { return mAspectRatio; }
    CPersistFile2* GetFile() const { return mFile; }

    static CString GetAspectRatioText(double ratio);
    static double GetAspectRatio(const char* text);
    static CString GetAudioText(int index);
    static CString GetSubtitleText(int index);
    static int GetAudio(const char* text);
    static int GetSubtitle(const char* text);

    void PopulateTypeCombo();
    void PopulateAspectRatioCombo();
    void PopulateAudioCombo();
    void PopulateSubtitleCombo();
    void ReflectType();
    void ReflectAspectRatio();
    void ReflectAudio();
    void ReflectEnableSubtitle();
    void ReflectSubtitle();
    void ReflectFileName();
    void EnterType();
    void EnterAspectRatio();
    void EnterAspectRatioByEditing();
    void ResetAspectRatio();
    void EnterAudio();
    void EnterEnableSubtitle();
    void EnterSubtitle();
    void EnterFileName();

private:
    void RerunFormatDecision();
    // The item is to be converted again after a change of its own.
    void ForgetConversion();
    void EnterRatio(double ratio);
    bool ShowReset() const;

    CMediaOutput2* mOutput;
    CMediaFile2* mInput;
    CAspectRatioInfo2* mAspectRatio;
    CPersistFile2* mFile;
    CFormatDecision* mDecision;

    CComboBox* mTypeCombo;
    CEntryCombo* mAspectRatioCombo;
    CButton* mResetButton;
    CComboBox* mAudioCombo;
    CButton* mShowSubtitleCheck;
    CComboBox* mSubtitleCombo;
    CEntryField* mFileNameField;
    CStatic* mAspectRatioLabel;
    CStatic* mAudioLabel;
};
