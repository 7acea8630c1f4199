/*
 * Declares the controller that links an aspect ratio object to two editable ratio combos and a
 * scaling combo. Populate methods fill lists, Reflect methods show the model's values and Enter
 * methods write the user's choice to the model. SetControls must supply the combos before any of
 * these can show or read something.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryCombo;

// The input and output aspect ratios of a video and the scaling between
// them. The combos offer the common ratios by name and take any typed one.
class CAspectRatioController : public CObjectController2 {
public:
    // These texts are keys as well as labels: picks are turned back into values by comparing with
    // them, so they must stay distinct within each combo.
    static constexpr const char* k4x3Text = "4 x 3 - TV";
    static constexpr const char* k16x9Text = "16 x 9 - Wide";
    static constexpr const char* k211Text = "2.11";
    static constexpr const char* k235Text = "2.35";
    static constexpr const char* kScaleToFitText = "Scale to Fit";
    static constexpr const char* kLetterBoxText = "Letterbox";
    static constexpr const char* kPanScanText = "Pan & Scan";
    static constexpr const char* kPillarBoxText = "Pillarbox";
    static constexpr const char* kTiltScanText = "Tilt & Scan";

    CAspectRatioController();
    ~CAspectRatioController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    void SetControls(CEntryCombo* inputCombo, CEntryCombo* outputCombo, CComboBox* scalingCombo);
    static CString GetAspectRatioText(double ratio);
    // The scaling's text for the current ratios.
    const char* GetScalingText(LONG scaling);
    void PopulateAspectRatioCombo(CComboBox* combo);
    void PopulateInputCombo();
    void PopulateOutputCombo();
    void PopulateScalingCombo();
    double GetAspectRatio(CComboBox* combo);
    // For typed text; GetAspectRatio reads the item selected in the list.
    double GetAspectRatioByEditing(CComboBox* combo);
    void ReflectAspectRatio(double ratio, CComboBox* combo);
    void ReflectInput();
    void ReflectOutput();
    void ReflectScaling();
    void EnterInput();
    void EnterInputByEditing();
    void EnterOutput();
    void EnterOutputByEditing();
    void EnterScaling();
    void ResetInput();

private:
    // Accepts a label from the ratio table or a plain number.
    static double ParseRatio(const char* text);

    CEntryCombo* mInputCombo;
    CEntryCombo* mOutputCombo;
    CComboBox* mScalingCombo;
};
