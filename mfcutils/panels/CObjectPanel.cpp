/*
 * Ties a panel to one or two controllers and tells its listeners when their text or validity
 * changes. Both slots are filled through Bind, which keeps the listener links in step with the
 * pointers. Changes come back through ListenToMessage and leave as panel broadcasts.
 */
#include "mfcutils/panels/CObjectPanel.h"

#include "basicutils/framework/CObjectController.h"

CObjectPanel::CObjectPanel(UINT templateId, CWnd* parent)
    : CPanel(templateId, parent), mController(nullptr), mController2(nullptr), mAutoShow(false) {}

// Unlinks from both controllers, so neither keeps a listener that no longer exists.
CObjectPanel::~CObjectPanel() {
    SetController(nullptr);
    SetController2(nullptr);
}

// Comparing the address of slot tells which of the two members was passed, and so which one is the
// other.
void CObjectPanel::Bind(CObjectController2*& slot, CObjectController2* controller) {
    if (controller == slot)
        return;
    // The other slot may hold the same controller: keep that link.
    if (slot && slot != (&slot == &mController ? mController2 : mController))
        slot->RemoveListener(this);
    slot = controller;
    if (controller)
        controller->AddListener(this);
}

void CObjectPanel::SetController(CObjectController2* controller) { Bind(mController, controller); }

void CObjectPanel::SetController2(CObjectController2* controller) { Bind(mController2, controller); }

void CObjectPanel::SetAutoShow(bool autoShow) {
    mAutoShow = autoShow;
    ReflectObject();
}

void CObjectPanel::SetObject(CPersistObject* object) {
    if (!mController)
        return;
    mController->SetObject(object, true);
    ReflectObject();
}

CPersistObject* CObjectPanel::GetObjectA() const { return mController ? mController->GetObjectA() : nullptr; }

void CObjectPanel::ReflectObject() {
    // Done before the IsEnabled test, so a panel that has just lost its object announces no text.
    if (mController && mAutoShow)
        SetEnable(mController->GetObjectA() != nullptr);
    if (IsEnabled())
        Broadcast(kPanelTextChanged, nullptr, nullptr);
}

// Validity comes from the first controller alone, and valid is left untouched when there is none.
// Texts "A" and "B" give "A, B".
CString CObjectPanel::GetDetailedText(bool& valid) {
    CString text;
    if (!mController)
        return text;
    valid = mController->IsValid();
    text = mController->GetText();
    if (mController2) {
        const char* second = mController2->GetText();
        if (!text.IsEmpty())
            text += ", ";
        text += second ? second : "";
    }
    return text;
}

BOOL CObjectPanel::OnInitDialog() {
    CPanel::OnInitDialog();
    // Runs after the base has set up the dialog, so an override can rely on the window.
    SetupController();
    return TRUE;
}

bool CObjectPanel::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CObjectController2::kObjectControllerChanged) {
        if (IsEnabled())
            Broadcast(kPanelTextChanged, nullptr, nullptr);
    } else if (message == CObjectController2::kObjectControllerInvalid) {
        Broadcast(kPanelExpand, this, nullptr);
    } else if (message == kMessageBroadcasterDied) {
        // A controller that goes first leaves no pointer behind.
        if (mController && p == static_cast<CBroadcaster*>(mController))
            mController = nullptr;
        // Tested separately because both slots may hold the same controller. Once cleared, a slot
        // makes no RemoveListener call on the dead object.
        if (mController2 && p == static_cast<CBroadcaster*>(mController2))
            mController2 = nullptr;
    }
    return CListener::ListenToMessage(message, p, q);
}
