/*
 * Declares two controllers, one for a screen source and one for the recorder that contains it. The
 * recorder's controller holds a source controller and forwards the shared controls and user
 * actions to it, adding the audio switch and the audio panel. Controls must be handed over through
 * SetControls and SetStatics before the Reflect and Enter methods have anything to work on. Both
 * classes keep plain pointers to controls owned elsewhere.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryCombo;
class CEntryField;
class CPanel;
class CScreenSource2;
class CWindowPicker;

// What part of the desktop is recorded, at what rate, with or without the
// cursor.
class CScreenSource2Controller : public CObjectController2 {
public:
    // These texts are both displayed and parsed: the combo lists them, and GetCapture turns the
    // selected one back into a mode.
    static constexpr const char* kCaptureScreenText = "Screen";
    static constexpr const char* kCaptureRectText = "Region";
    static constexpr const char* kCaptureWindowText = "Window";
    static constexpr const char* kCaptureCursorText = "Cursor Area";
    // The smallest width and height, in the source's units, that the Enter methods pass on;
    // smaller entries are raised to it.
    enum : int { kMinimumSize = 32 };

    CScreenSource2Controller();
    ~CScreenSource2Controller() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CComboBox* modeCombo, CEntryField* xField, CEntryField* yField, CEntryField* widthField,
                     CEntryField* heightField, CEntryCombo* frameRateCombo, CButton* pickButton,
                     CWindowPicker* picker, CStatic* windowTitle, CButton* captureCursorCheck);
    void SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel, CStatic* heightLabel);
    void PopulateCaptureCombo();
    void PopulateFrameRateCombo();
    void ReflectCapture();
    void ReflectX();
    void ReflectY();
    void ReflectWidth();
    void ReflectHeight();
    void ReflectFrameRate();
    void ReflectWindow();
    void ReflectCaptureCursor();
    void EnterCapture();
    void EnterX();
    void EnterY();
    void EnterWidth();
    void EnterHeight();
    // Takes the rate from the selected list item, while EnterFrameRateByEditing takes it from the
    // typed text.
    void EnterFrameRate();
    void EnterFrameRateByEditing();
    void EnterCaptureCursor();

    static const char* GetCaptureText(LONG capture);
    static LONG GetCapture(const char* text);
    static CString GetFrameRateText(double rate);
    static double GetFrameRate(const char* text);

private:
    CScreenSource2* Source();

    // None of these are owned, and each may be null. The entry fields, rate combo and picker are
    // also dropped when they announce their death.
    CComboBox* mModeCombo;
    CEntryField* mXField;
    CEntryField* mYField;
    CEntryField* mWidthField;
    CEntryField* mHeightField;
    CEntryCombo* mFrameRateCombo;
    CButton* mPickButton;
    CWindowPicker* mPicker;
    CStatic* mWindowTitle;
    CButton* mCaptureCursorCheck;
    CStatic* mXLabel;
    CStatic* mYLabel;
    CStatic* mWidthLabel;
    CStatic* mHeightLabel;
};

// A screen recording: its source and whether audio is recorded with it.
class CScreenRecorder2Controller : public CObjectController2 {
public:
    CScreenRecorder2Controller();
    ~CScreenRecorder2Controller() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void Refresh() override;
    const char* GetText() override;
    // Called from SetObjectSelf whenever the recorder changes, with null when there is none.
    virtual void SetScreenSource(CScreenSource2* source);

    void SetControls(CComboBox* modeCombo, CEntryField* xField, CEntryField* yField, CEntryField* widthField,
                     CEntryField* heightField, CEntryCombo* frameRateCombo, CButton* pickButton,
                     CWindowPicker* picker, CStatic* windowTitle, CButton* captureCursorCheck,
                     CButton* captureAudioCheck);
    void SetStatics(CStatic* xLabel, CStatic* yLabel, CStatic* widthLabel, CStatic* heightLabel);
    void SetPanels(CPanel* audioPanel);
    void ReflectCaptureAudio();
    void EnterCaptureAudio();
    void EnterCapture() { mSourceController.EnterCapture(); }
    void EnterFrameRate() { mSourceController.EnterFrameRate(); }
    void EnterCaptureCursor() { mSourceController.EnterCaptureCursor(); }
    CScreenSource2* GetScreenSource() const { return mScreenSource; }
    // The source's capture mode, -1 without a recorder.
    LONG GetCaptureMode();
    // A region picked on the desktop, set in the order X, Y, Width, Height.
    void SetRegion(int x, int y, int width, int height);

private:
    // Works on the recorder's source as its own object, so it receives that source's changes
    // directly.
    CScreenSource2Controller mSourceController;
    // Belongs to the current recorder; SetScreenSource keeps it equal to the object of
    // mSourceController.
    CScreenSource2* mScreenSource;
    CButton* mCaptureAudioCheck;
    CPanel* mAudioPanel;
};
