/*
 * Keeps two combo boxes in step with the anaglyph settings of a C3dInfo2. A choice goes through
 * EnterColor or EnterFilter to the object, and the object's change message comes back through
 * Respond, which selects the matching text. When a setter returns false, the box is set again from
 * the stored value. The filters on offer depend on the colour, so a colour change rebuilds that
 * list before the filter is selected. The object may be null and the boxes may have no window; the
 * methods check for both.
 */
#include "encodingui/settings/input/CAnaglyph2Controller.h"

#include "encodingui/settings/output/UControlUtils.h"
#include "mediadata/C3dInfo2.h"

#include <cstring>

namespace {

// The position of a text is its enum value, here and in kFilterTexts, because TextOf uses the
// stored value as an index. The order must not change on its own.
const char* const kColorTexts[] = {"Color", "Grey Scale"};
const char* const kFilterTexts[] = {"Red / Cyan", "Red / Blue", "Red / Green"};

// N comes from the array, so the range check follows its length: with two colour texts, 0 and 1
// give a text, while -1 and 2 give an empty one.
template <size_t N> const char* TextOf(const char* const (&texts)[N], LONG value) {
    return value >= 0 && value < static_cast<LONG>(N) ? texts[value] : "";
}

// Nothing is checked at run time, so the object must be of the type the constructor names as
// expected. Null stays null.
C3dInfo2* As3d(CPersistObject* object) { return static_cast<C3dInfo2*>(object); }

} // namespace

CAnaglyph2Controller::CAnaglyph2Controller() : mColorCombo(nullptr), mFilterCombo(nullptr) {
    SetExpectedType(C3dInfo2::k3dInfoType);
}

CAnaglyph2Controller::~CAnaglyph2Controller() {}

LONG CAnaglyph2Controller::GetColor(const char* text) {
    // strcmp must not be given null, so null counts as empty and ends up as grey scale.
    return std::strcmp(text ? text : "", kColorTexts[0]) == 0 ? kAnaglyphColor : kAnaglyphGreyScale;
}

LONG CAnaglyph2Controller::GetFilter(const char* text) {
    const char* t = text ? text : "";
    if (std::strcmp(t, kFilterTexts[0]) == 0)
        return kAnaglyphCyan;
    if (std::strcmp(t, kFilterTexts[1]) == 0)
        return kAnaglyphBlue;
    return kAnaglyphGreen;
}

void CAnaglyph2Controller::SetControls(CComboBox* colorCombo, CComboBox* filterCombo) {
    mColorCombo = colorCombo;
    mFilterCombo = filterCombo;
}

void CAnaglyph2Controller::PopulateColorCombo() {
    if (!UControlUtils::HasWindow(mColorCombo))
        return;
    UControlUtils::ResetContent(mColorCombo);
    for (const char* text : kColorTexts)
        UControlUtils::AddItem(mColorCombo, text);
}

void CAnaglyph2Controller::PopulateFilterCombo() {
    if (!UControlUtils::HasWindow(mFilterCombo))
        return;
    UControlUtils::ResetContent(mFilterCombo);
    UControlUtils::AddItem(mFilterCombo, kFilterTexts[0]);
    // In colour, or without an object, the list ends with the one entry added above.
    C3dInfo2* info = As3d(GetObjectA());
    if (info && info->GetAnaglyphColor() == kAnaglyphGreyScale) {
        UControlUtils::AddItem(mFilterCombo, kFilterTexts[1]);
        UControlUtils::AddItem(mFilterCombo, kFilterTexts[2]);
    }
}

void CAnaglyph2Controller::ReflectColor() {
    C3dInfo2* info = As3d(GetObjectA());
    if (!info)
        return;
    if (UControlUtils::HasWindow(mColorCombo))
        UControlUtils::SelectExact(mColorCombo, TextOf(kColorTexts, info->GetAnaglyphColor()));
    // Refilling the box loses its selection, so the filter is selected after it.
    PopulateFilterCombo();
    ReflectFilter();
}

void CAnaglyph2Controller::ReflectFilter() {
    C3dInfo2* info = As3d(GetObjectA());
    if (info && UControlUtils::HasWindow(mFilterCombo))
        UControlUtils::SelectExact(mFilterCombo, TextOf(kFilterTexts, info->GetAnaglyphFilter()));
}

void CAnaglyph2Controller::EnterColor() {
    C3dInfo2* info = As3d(GetObjectA());
    if (info && UControlUtils::HasWindow(mColorCombo) &&
        !info->SetAnaglyphColor(
            static_cast<EAnaglyphColor>(GetColor(UControlUtils::GetSelectedText(mColorCombo)))))
        ReflectColor();
}

void CAnaglyph2Controller::EnterFilter() {
    C3dInfo2* info = As3d(GetObjectA());
    if (info && UControlUtils::HasWindow(mFilterCombo) &&
        !info->SetAnaglyphFilter(
            static_cast<EAnaglyphFilter>(GetFilter(UControlUtils::GetSelectedText(mFilterCombo)))))
        ReflectFilter();
}

void CAnaglyph2Controller::Refresh() {
    CObjectController2::Refresh();
    PopulateColorCombo();
    // This also fills the filter box and selects the filter.
    ReflectColor();
}

bool CAnaglyph2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // Without the first test a null sender would match a null object.
    if (sender && sender == GetObjectA()) {
        if (code == C3dInfo2::k3dInfoColorChanged) {
            ReflectColor();
            return true;
        }
        if (code == C3dInfo2::k3dInfoFilterChanged) {
            ReflectFilter();
            return true;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}
