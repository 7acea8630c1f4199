#pragma once

#include "basicutils/framework/CPersistObject.h"

// The older controller form: refreshes when the object it listens to was loaded.
class CObjectController : public CListener, public CBroadcaster {
public:
    CObjectController();
    CObjectController(const CObjectController& other);
    CObjectController& operator=(const CObjectController& other);
    ~CObjectController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    virtual void Refresh() {}
    virtual void Enable() {}
    virtual void Disable() {}
    virtual const char* GetText();

    void NotifyChange() {}
};

// Binds one persisted object of an expected type, follows its notifications
// and tells its own listeners, with direct messages, that the object changed
// or failed validation.
class CObjectController2 : public CListener, public CBroadcaster {
public:
    enum : LONG {
        kObjectControllerChanged = 70983483, // the bound object's notification was handled
        kObjectControllerInvalid = 70983484  // the bound object reported a failed validation
    };

    CObjectController2();
    // The copy is bound to the same object.
    CObjectController2(const CObjectController2& other);
    CObjectController2& operator=(const CObjectController2& other);
    ~CObjectController2() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    // False, keeping the old binding, for an object that is not of the
    // expected type.
    virtual bool SetObject(CPersistObject* object, bool refresh);
    virtual void SetObjectSelf(CPersistObject* object);
    // Applies defaults to a newly bound object.
    virtual void SetDefault() {}
    // Brings the controls up to date.
    virtual void Refresh() {}
    virtual const char* GetText();
    virtual bool IsValid();

    CPersistObject* GetObjectA() const { return mObject; }
    void NotifyChange() { Refresh(); }
    void SetExpectedType(LONG type) { mExpectedType = type; }
    LONG GetExpectedType() const { return mExpectedType; }

private:
    CPersistObject* mObject;
    LONG mExpectedType;
};
