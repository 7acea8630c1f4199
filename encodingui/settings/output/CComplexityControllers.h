/*
 * Declares two controllers of the same shape, one for video tracks and one for audio tracks, each
 * joining a track to a mode combo and a complexity combo. The owner of the combos passes them to
 * SetControls, calls Refresh to fill them, and calls an Enter method after the user has picked
 * something. The audio class borrows the complexity texts and conversions of the video class, so
 * the two can't drift apart.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// The encoding mode and complexity of one track, through two combos of
// fixed texts. They set no defaults.
class CVideoComplexityController : public CObjectController2 {
public:
    // These texts are both the items shown and the keys by which a selection is turned back into a
    // number. Two texts of one group must therefore differ.
    static constexpr const char* kModeNormalText = "Normal";
    static constexpr const char* KModeSmoothText = "Smooth";
    static constexpr const char* KModeSharpText = "Sharp";
    static constexpr const char* KModeSlideShowText = "Slide Show";
    static constexpr const char* kComplexityLowText = "Low";
    static constexpr const char* kComplexityMediumText = "Medium";
    static constexpr const char* kComplexityHighText = "High";

    CVideoComplexityController();
    ~CVideoComplexityController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CComboBox* modeCombo, CComboBox* complexityCombo);
    static const char* GetModeText(LONG mode);
    static LONG GetMode(const char* text);
    // The two conversions undo each other inside the table: 1 gives "Medium" and "Medium" gives 1.
    // Outside it they don't: 3 gives an empty text, which comes back as 0.
    static const char* GetComplexityText(LONG complexity);
    static LONG GetComplexity(const char* text);
    void PopulateModeCombo();
    void PopulateComplexityCombo();
    void ReflectMode();
    void ReflectComplexity();
    // No method of this class calls the Enter methods, so the window that receives the combo's
    // selection message has to.
    void EnterMode();
    void EnterComplexity();

private:
    // Null until SetControls is called. The destructor frees nothing, so the combos belong to
    // someone else.
    CComboBox* mModeCombo;
    CComboBox* mComplexityCombo;
};

// The audio counterpart shares no base with the video class beyond CObjectController2. What the
// two have in common is written once as templates in the implementation.
class CAudioComplexityController : public CObjectController2 {
public:
    static constexpr const char* kModeMusicText = "Music";
    static constexpr const char* KModeVoiceText = "Voice";
    // These name the video controller's constants instead of repeating the words, so a changed
    // text applies to both classes.
    static constexpr const char* kComplexityLowText = CVideoComplexityController::kComplexityLowText;
    static constexpr const char* kComplexityMediumText = CVideoComplexityController::kComplexityMediumText;
    static constexpr const char* kComplexityHighText = CVideoComplexityController::kComplexityHighText;

    CAudioComplexityController();
    ~CAudioComplexityController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CComboBox* modeCombo, CComboBox* complexityCombo);
    static const char* GetModeText(LONG mode);
    static LONG GetMode(const char* text);
    static const char* GetComplexityText(LONG complexity) {
        return CVideoComplexityController::GetComplexityText(complexity);
    }
    static LONG GetComplexity(const char* text) { return CVideoComplexityController::GetComplexity(text); }
    void PopulateModeCombo();
    void PopulateComplexityCombo();
    void ReflectMode();
    void ReflectComplexity();
    void EnterMode();
    void EnterComplexity();

private:
    CComboBox* mModeCombo;
    CComboBox* mComplexityCombo;
};
