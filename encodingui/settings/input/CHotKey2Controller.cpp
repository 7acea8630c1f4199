/*
 * Connects a hot key object to three modifier check boxes and a list of keys, and an application
 * control object to its minimize check box. One table of key codes and names serves to fill the
 * list, to select the current key, to turn a choice back into a code and to build the text. User
 * input arrives in the Enter methods, which write to the object, and the object's change codes
 * arrive in Respond, which calls the matching Reflect method. Both controllers only borrow their
 * controls.
 */
#include "encodingui/settings/input/CHotKey2Controller.h"

#include "basicutils/framework/UStringBuffer.h"
#include "datacommon/CAppControl.h"
#include "datacommon/CHotKey2.h"
#include "encodingui/settings/output/UControlUtils.h"
#include "mfcutils/app/UWindowsUtils.h"

// clang-format off
const CHotKey2Controller::SKeyCode CHotKey2Controller::sKeyCodes[kKeyCodeCount] = {
    {8, "BkSp"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {27, "Esc"}, {32, "Space"}, {33, "PgUp"},
    {34, "PgDn"}, {35, "End"}, {36, "Home"}, {37, "Left Arrow"}, {39, "Right Arrow"}, {38, "Up Arrow"},
    {40, "Down Arrow"}, {44, "PrtScn"}, {45, "INS"}, {46, "DEL"},
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"}, {56, "8"}, {57, "9"},
    {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"},
    {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"},
    {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"},
    {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"}, {118, "F7"}, {119, "F8"},
    {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"}};
// clang-format on

namespace {

CHotKey2* AsHotKey(CPersistObject* object) { return static_cast<CHotKey2*>(object); }

} // namespace

CHotKey2Controller::CHotKey2Controller()
    : mCtlCheck(nullptr), mAltCheck(nullptr), mShiftCheck(nullptr), mKeyCombo(nullptr) {
    SetExpectedType(CHotKey2::kHotKeyType);
}

CHotKey2Controller::~CHotKey2Controller() {}

// Searches from the start, as the table is not in strict code order: 39 stands before 38. A code
// without an entry, such as 41, gives null, which callers must handle.
const char* CHotKey2Controller::GetKeyName(unsigned char code) {
    for (const SKeyCode& key : sKeyCodes)
        if (key.code == code)
            return key.name;
    return nullptr;
}

// Only stores the pointers. The list stays unfilled until Refresh runs.
void CHotKey2Controller::SetControls(CButton* ctlCheck, CButton* altCheck, CButton* shiftCheck,
                                     CComboBox* keyCombo) {
    mCtlCheck = ctlCheck;
    mAltCheck = altCheck;
    mShiftCheck = shiftCheck;
    mKeyCombo = keyCombo;
}

void CHotKey2Controller::PopulateKeyCodeCombo() {
    if (!UControlUtils::HasWindow(mKeyCombo))
        return;
    // Refresh comes here repeatedly; without the reset a second pass would leave 130 entries
    // instead of 65.
    UControlUtils::ResetContent(mKeyCombo);
    for (const SKeyCode& key : sKeyCodes)
        UControlUtils::AddItem(mKeyCombo, key.name, key.code);
}

// Without an object the box keeps its last state. The other two modifiers behave the same way.
void CHotKey2Controller::ReflectCtl() {
    if (CHotKey2* key = AsHotKey(GetObjectA()))
        UWindowsUtils::SetCheck(mCtlCheck, key->GetCtl());
}

void CHotKey2Controller::ReflectAlt() {
    if (CHotKey2* key = AsHotKey(GetObjectA()))
        UWindowsUtils::SetCheck(mAltCheck, key->GetAlt());
}

void CHotKey2Controller::ReflectShift() {
    if (CHotKey2* key = AsHotKey(GetObjectA()))
        UWindowsUtils::SetCheck(mShiftCheck, key->GetShift());
}

void CHotKey2Controller::ReflectKeyCode() {
    CHotKey2* key = AsHotKey(GetObjectA());
    if (!key || !UControlUtils::HasWindow(mKeyCombo))
        return;
    const char* name = GetKeyName(key->GetKeyCode());
    // The match must be exact because some names begin others: F1 is also the start of F10, F11
    // and F12.
    if (name)
        UControlUtils::SelectExact(mKeyCombo, name);
    else
        mKeyCombo->SetCurSel(-1);
}

// When the object refuses the new state, the box is set back to what the object holds. EnterAlt
// and EnterShift follow the same pattern.
void CHotKey2Controller::EnterCtl() {
    CHotKey2* key = AsHotKey(GetObjectA());
    if (key && UControlUtils::HasWindow(mCtlCheck) && !key->SetCtl(UWindowsUtils::GetCheck(mCtlCheck)))
        ReflectCtl();
}

void CHotKey2Controller::EnterAlt() {
    CHotKey2* key = AsHotKey(GetObjectA());
    if (key && UControlUtils::HasWindow(mAltCheck) && !key->SetAlt(UWindowsUtils::GetCheck(mAltCheck)))
        ReflectAlt();
}

void CHotKey2Controller::EnterShift() {
    CHotKey2* key = AsHotKey(GetObjectA());
    if (key && UControlUtils::HasWindow(mShiftCheck) && !key->SetShift(UWindowsUtils::GetCheck(mShiftCheck)))
        ReflectShift();
}

// Finds the code by the selected name: choosing F5 matches the entry with 116, and 116 goes to
// SetKeyCode. A refused code brings the old selection back.
void CHotKey2Controller::EnterKeyCode() {
    CHotKey2* key = AsHotKey(GetObjectA());
    if (!key || !UControlUtils::HasWindow(mKeyCombo))
        return;
    CString name = UControlUtils::GetSelectedText(mKeyCombo);
    for (const SKeyCode& entry : sKeyCodes)
        if (name == entry.name) {
            if (!key->SetKeyCode(entry.code))
                ReflectKeyCode();
            return;
        }
    // Reached only when the selected text matches no table name, for instance when it is empty;
    // the list then shows the object's key again.
    ReflectKeyCode();
}

void CHotKey2Controller::Refresh() {
    ReflectCtl();
    ReflectAlt();
    ReflectShift();
    // The list must be filled before ReflectKeyCode, which selects among its entries; filling it
    // afterwards would lose the selection.
    PopulateKeyCodeCombo();
    ReflectKeyCode();
}

// Handles codes from the controller's own object only; other senders and unknown codes go to the
// base class.
bool CHotKey2Controller::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA()) {
        switch (code) {
        case CHotKey2::kHotKeyCtlChanged:
            ReflectCtl();
            return true;
        case CHotKey2::kHotKeyAltChanged:
            ReflectAlt();
            return true;
        case CHotKey2::kHotKeyShiftChanged:
            ReflectShift();
            return true;
        case CHotKey2::kHotKeyKeyCodeChanged:
            ReflectKeyCode();
            return true;
        default:
            break;
        }
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// Builds the text in the fixed order Ctl, Alt, Shift, key. Ctrl and Shift with code 116 give
// "Ctl-Shift-F5"; a code missing from the table leaves "Ctl-Shift-".
const char* CHotKey2Controller::GetText() {
    CHotKey2* key = AsHotKey(GetObjectA());
    if (!key)
        return CObjectController2::GetText();
    CString text;
    if (key->GetCtl())
        text += "Ctl-";
    if (key->GetAlt())
        text += "Alt-";
    if (key->GetShift())
        text += "Shift-";
    if (const char* name = GetKeyName(key->GetKeyCode()))
        text += name;
    // The local string ends with this call, so its own buffer can't be returned.
    return UStringBuffer::Text(text);
}

CAppControlController::CAppControlController() : mMinimizeCheck(nullptr) {
    SetExpectedType(CAppControl::kAppControlType);
}

CAppControlController::~CAppControlController() {}

void CAppControlController::ReflectMinimize() {
    if (CAppControl* control = static_cast<CAppControl*>(GetObjectA()))
        UWindowsUtils::SetCheck(mMinimizeCheck, control->GetMinimize());
}

// Same rule as for the modifiers: a refused change resets the box from the object.
void CAppControlController::EnterMinimize() {
    CAppControl* control = static_cast<CAppControl*>(GetObjectA());
    if (control && UControlUtils::HasWindow(mMinimizeCheck) &&
        !control->SetMinimize(UWindowsUtils::GetCheck(mMinimizeCheck)))
        ReflectMinimize();
}

bool CAppControlController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (sender && sender == GetObjectA() && code == CAppControl::kAppControlMinimizeChanged) {
        ReflectMinimize();
        return true;
    }
    return CObjectController2::Respond(code, sender, p1, p2);
}

// Gives an empty text both when the flag is off and when there is no object, without asking the
// base class.
const char* CAppControlController::GetText() {
    CAppControl* control = static_cast<CAppControl*>(GetObjectA());
    return UStringBuffer::Text(control && control->GetMinimize() ? "Minimize" : "");
}
