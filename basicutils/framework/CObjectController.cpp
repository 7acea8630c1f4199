/*
 * Ties controllers to persisted objects by being listener and broadcaster at once. In
 * CObjectController2, SetObject checks the type and SetObjectSelf moves the listener link.
 * Notifications from the object arrive in ListenToMessage, go through the base to Respond, and
 * leave as direct messages to the controller's own listeners.
 */
#include "basicutils/framework/CObjectController.h"

#include "basicutils/framework/UStringBuffer.h"

CObjectController::CObjectController() {}

CObjectController::CObjectController(const CObjectController& other)
    : CListener(other), CBroadcaster(other) {}

CObjectController& CObjectController::operator=(const CObjectController& other) {
    CListener::operator=(other);
    CBroadcaster::operator=(other);
    return *this;
}

CObjectController::~CObjectController() {}

bool CObjectController::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code == CPersistObject::kPersistObjectLoaded) {
        Refresh();
        NotifyChange();
        return true;
    }
    return CListener::Respond(code, sender, p1, p2);
}

const char* CObjectController::GetText() { return UStringBuffer::Reserve(1); }

CObjectController2::CObjectController2() : mObject(nullptr), mExpectedType(0) {}

CObjectController2::CObjectController2(const CObjectController2& other)
    : CListener(other), CBroadcaster(other), mObject(nullptr), mExpectedType(other.mExpectedType) {
    // The base copy brings no links, so the copy must add itself as a listener. mObject starts as
    // null so that SetObjectSelf sees a change and has no old object to leave.
    SetObjectSelf(other.mObject);
}

CObjectController2& CObjectController2::operator=(const CObjectController2& other) {
    if (this == &other)
        return *this;
    CListener::operator=(other);
    CBroadcaster::operator=(other);
    mExpectedType = other.mExpectedType;
    SetObjectSelf(other.mObject);
    return *this;
}

// Unlinks from the object without a refresh; null skips both the type check and SetDefault.
CObjectController2::~CObjectController2() { SetObject(nullptr, false); }

bool CObjectController2::SetObject(CPersistObject* object, bool refresh) {
    if (object && !object->IsInstanceOf(mExpectedType))
        return false;
    // Binding comes first so that Refresh and SetDefault work on the new object. Passing the
    // object already bound keeps the link but still runs both.
    SetObjectSelf(object);
    if (refresh)
        Refresh();
    if (object)
        SetDefault();
    return true;
}

void CObjectController2::SetObjectSelf(CPersistObject* object) {
    // Avoids removing and adding the same link again.
    if (object == mObject)
        return;
    if (mObject)
        mObject->RemoveListener(this);
    mObject = object;
    if (mObject)
        mObject->AddListener(this);
}

const char* CObjectController2::GetText() { return UStringBuffer::Reserve(1); }

// Without an object the result is false; otherwise null or empty text from Validate means valid.
bool CObjectController2::IsValid() {
    if (!mObject)
        return false;
    const char* text = mObject->Validate(false);
    return !text || !*text;
}

bool CObjectController2::ListenToMessage(LONG message, void* p, void* q) {
    if (message == kMessageBroadcasterDied) {
        // Only the bound object's end unbinds; a subclass may listen to others.
        if (mObject && p == static_cast<CBroadcaster*>(mObject)) {
            SetObject(nullptr, false);
            return true;
        }
        return CListener::ListenToMessage(message, p, q);
    }
    // The base calls Respond, so the controller has refreshed before its listeners hear of the
    // change. A failed validation also counts as handled: they get kObjectControllerInvalid first,
    // then kObjectControllerChanged.
    bool handled = CListener::ListenToMessage(message, p, q);
    if (message == kMessageNotification && handled)
        Broadcast(kObjectControllerChanged, nullptr, nullptr);
    return handled;
}

bool CObjectController2::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    if (code == CPersistObject::kPersistObjectLoaded) {
        Refresh();
        SetDefault();
        NotifyChange();
        return true;
    }
    if (code == CPersistObject::kPersistObjectInvalid) {
        Broadcast(kObjectControllerInvalid, nullptr, nullptr);
        return true;
    }
    return CListener::Respond(code, sender, p1, p2);
}
