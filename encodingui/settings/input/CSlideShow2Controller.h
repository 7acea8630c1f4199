/*
 * Declares two controllers that link dialog controls to a slide show and to a single slide.
 * Controls are supplied through SetControls and SetStatics, and Refresh then shows the bound
 * object in them. After that, Enter methods carry input to the object and Respond brings its
 * changes back.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CAspectRatioInfo2;
class CEntryCombo;
class CEntryField;

// How long the slides of a slide show last.
class CSlideShow2Controller : public CObjectController2 {
public:
    CSlideShow2Controller();
    ~CSlideShow2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;

    void SetControls(CComboBox* durationTypeCombo, CEntryCombo* durationCombo);
    void SetStatics(CStatic* secondsLabel) { mSecondsLabel = secondsLabel; }
    void PopulateDurationTypeCombo();
    void PopulateDurationCombo();
    void ReflectDurationType();
    void ReflectDuration();
    void EnterDurationType();
    // Use this for a picked item and EnterDurationByEditing for typed text; the two read different
    // parts of the combo.
    void EnterDuration();
    void EnterDurationByEditing();

    // The type of the selected text; 1 when none matches.
    static LONG GetDurationType(CComboBox* combo);
    static const char* GetDurationTypeText(LONG type);

private:
    // The controls belong to the caller; the controller does not delete them.
    CComboBox* mDurationTypeCombo;
    CEntryCombo* mDurationCombo;
    CStatic* mSecondsLabel;
};

// One slide: the aspect ratio of its picture and its own duration.
class CSlideInfo2Controller : public CObjectController2 {
public:
    CSlideInfo2Controller();
    ~CSlideInfo2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    // Overridden so that the aspect ratio listened to changes along with the slide.
    void SetObjectSelf(CPersistObject* object) override;
    void Refresh() override;

    // Moves the listening from the old ratio to the new one; null just ends it.
    void SetAspectRatio(CAspectRatioInfo2* aspectRatio);
    void SetControls(CStatic* filePathLabel, CEntryCombo* aspectCombo, CEntryField* durationField);
    void SetStatics(CStatic* durationLabel, CStatic* secondsLabel);
    void PopulateAspectRatioCombo();
    void ReflectAspectRatio();
    void ReflectDuration();
    void ReflectFilePath();
    void EnterAspectRatio();
    void EnterAspectRatioByEditing();
    void EnterDuration();

    // Ratios other than 4:3 and 16:9 are rounded to two decimals, so the text may not give the
    // same number back: 1.852 becomes "1.85".
    static CString GetAspectRatioText(double ratio);
    // A listed text gives its value, any other text its number.
    static double GetAspectRatio(const char* text);

private:
    // Part of the bound slide and not owned; while it is set, this controller is registered as its
    // listener.
    CAspectRatioInfo2* mAspectRatio;
    CStatic* mFilePathLabel;
    CEntryCombo* mAspectCombo;
    CEntryField* mDurationField;
    CStatic* mDurationLabel;
    CStatic* mSecondsLabel;
};
