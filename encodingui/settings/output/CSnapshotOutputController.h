/*
 * Declares a controller that shows and edits a snapshot output: the Reflect methods go from object
 * to control, the Enter methods from control to object, and the overrides receive the
 * notifications that start them.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

class CEntryField;

// The thumbnail of a conversion: whether one is captured, its image type,
// the position in the duration and an optional resize.
class CSnapshotOutputController : public CObjectController2 {
public:
    CSnapshotOutputController();
    ~CSnapshotOutputController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void Refresh() override;
    const char* GetText() override;

    // The controls are borrowed and have to outlive their use here. Null is accepted for all of
    // them, as the destructor does to let go.
    void SetControls(CButton* captureCheck, CComboBox* imageTypeCombo, CEntryField* positionField,
                     CButton* resizeCheck, CEntryField* widthField, CEntryField* heightField);
    void SetStatics(CStatic* formatLabel, CStatic* positionLabel, CStatic* percentLabel, CStatic* widthLabel,
                    CStatic* heightLabel);
    bool ShowCaptureOptions();
    bool ShowSizingOptions();
    void PopulateImageTypeCombo();
    void ReflectFrameCapture();
    void ReflectImageType();
    void ReflectPosition();
    void ReflectResize();
    void ReflectWidth();
    void ReflectHeight();
    void EnterFrameCapture();
    void EnterImageType();
    void EnterPosition();
    void EnterResize();
    void EnterWidth();
    void EnterHeight();

private:
    void ShowSizing();

    // Plain pointers to controls owned elsewhere; they are null until SetControls and SetStatics
    // supply them.
    CButton* mCaptureCheck;
    CComboBox* mImageTypeCombo;
    CEntryField* mPositionField;
    CButton* mResizeCheck;
    CEntryField* mWidthField;
    CEntryField* mHeightField;
    CStatic* mFormatLabel;
    CStatic* mPositionLabel;
    CStatic* mPercentLabel;
    CStatic* mWidthLabel;
    CStatic* mHeightLabel;
};
