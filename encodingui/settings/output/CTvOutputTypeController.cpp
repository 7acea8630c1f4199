/*
 * Keeps one combo and the TV standard of a media output in step. A choice in the combo runs
 * through EnterTvType into the output; a change message from the output runs through Respond and
 * ReflectTvType back into the combo. Nothing is stored here but the combo pointer, and work on the
 * combo is skipped while it has no window.
 */
#include "encodingui/settings/output/CTvOutputTypeController.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/CMediaOutput2.h"

#include <cstring>

namespace {

enum : LONG { kMediaOutputType = 'mdo2', kTvTypeChanged = 'mdo5' };

} // namespace

// The static_casts to CMediaOutput2 below rely on this expected type.
CTvOutputTypeController::CTvOutputTypeController() : mTvCombo(nullptr) { SetExpectedType(kMediaOutputType); }

CTvOutputTypeController::~CTvOutputTypeController() {}

void CTvOutputTypeController::SetControls(CComboBox* tvCombo) {
    mTvCombo = tvCombo;
    Refresh();
}

const char* CTvOutputTypeController::GetTvTypeText(LONG tv) {
    switch (tv) {
    case 1:
        return kNtscText;
    case 2:
        return kPalText;
    default:
        return "";
    }
}

// Reverses GetTvTypeText: 1 and "NTSC" belong together, as do 2 and "PAL". Null or other text
// gives 0.
LONG CTvOutputTypeController::GetTvType(const char* text) {
    if (text && strcmp(text, kNtscText) == 0)
        return 1;
    if (text && strcmp(text, kPalText) == 0)
        return 2;
    return 0;
}

void CTvOutputTypeController::PopulateTvTypeCombo() {
    if (!UControlUtils::HasWindow(mTvCombo))
        return;
    // Refresh can run repeatedly; without the reset each run would add both names again.
    UControlUtils::ResetContent(mTvCombo);
    UControlUtils::AddItem(mTvCombo, kNtscText);
    UControlUtils::AddItem(mTvCombo, kPalText);
}

void CTvOutputTypeController::ReflectTvType() {
    if (!UControlUtils::HasWindow(mTvCombo) || !GetObjectA())
        return;
    const char* text = GetTvTypeText(static_cast<CMediaOutput2*>(GetObjectA())->GetTvType());
    // No standard leaves the selection as it is.
    if (*text)
        UControlUtils::SelectExact(mTvCombo, text);
}

void CTvOutputTypeController::EnterTvType() {
    if (!UControlUtils::HasWindow(mTvCombo) || !GetObjectA())
        return;
    // If the output refuses the value, the combo is set back to the standard the output still has.
    if (!static_cast<CMediaOutput2*>(GetObjectA())
             ->SetTvType(
                 static_cast<CMediaOutput2::ETvType>(GetTvType(UControlUtils::GetSelectedText(mTvCombo)))))
        ReflectTvType();
}

void CTvOutputTypeController::Refresh() {
    PopulateTvTypeCombo();
    ReflectTvType();
}

bool CTvOutputTypeController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The test for a null sender keeps it from matching when there is no object either.
    if (code == kTvTypeChanged && sender && sender == GetObjectA()) {
        ReflectTvType();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
