#pragma once

#include "basicutils/framework/CBroadcaster.h"
#include "basicutils/framework/CMetaClass.h"

#include <atomic>

class CEnumMap;
class CPersistStorage;

// What a dragged object may do on another one; classes that accept drops
// define the values above kDropNothing.
typedef LONG dropType;

// The base of every persisted object: an id from a process-wide counter, a
// version, validation, cloning, and saving and loading as one nested object
// of a storage. Subclasses add their elements in SaveSelf and LoadSelf, after
// those of their base and in the same order in both.
class CPersistObject : public CBroadcaster {
public:
    enum : DWORD { kPersistObjectVersion = 2500 };
    enum : dropType { kDropNothing = 0 };
    // Notification codes.
    enum : LONG { kPersistObjectLoaded = 1, kPersistObjectInvalid = 2 };
    static constexpr const char* kPersistObjectIdTag = "obj id";
    static constexpr const char* kPersistObjectVersionTag = "obj ver";
    static constexpr const char* kPersistObjectTypeTag = "object";
    // Key of the object that SaveComplete writes and LoadComplete reads.
    static constexpr const char* kPersistObjectContentTag = "content";

    CPersistObject();
    // A copy is a new object: a new id and no listeners.
    CPersistObject(const CPersistObject& other);
    // Copies nothing: the target keeps its id, version and listeners.
    CPersistObject& operator=(const CPersistObject& other);
    virtual ~CPersistObject();

    virtual LONG GetObjectType() const { return 0; }
    virtual bool IsInstanceOf(LONG type) const;
    virtual bool IsList() const { return false; }
    virtual dropType Accept(CPersistObject* other);
    virtual bool GetEnumText(const char* property, CEnumMap& map);
    virtual void Clean() {}
    // The error text of ValidateSelf; notifies kPersistObjectInvalid when
    // there is one and notify is true.
    virtual const char* Validate(bool notify);
    // Null when the content is valid, else an error text from the string ring.
    virtual const char* ValidateSelf() { return nullptr; }
    virtual CPersistObject* Clone() const;
    virtual void Save(const char* key, CPersistStorage& storage);
    // An object nested deeper than CPersistStorage::kMaxObjectDepth in the
    // load stays empty and the load fails.
    virtual void Load(const char* key, CPersistStorage& storage);
    virtual void SaveSelf(const char* key, CPersistStorage& storage);
    virtual void LoadSelf(const char* key, CPersistStorage& storage);

    // The type code, then the object: a storage that can be loaded without
    // knowing the class in advance.
    void SaveComplete(CPersistStorage& storage);
    // The object saved by SaveComplete, or null for an unregistered type.
    static CPersistObject* LoadComplete(CPersistStorage& storage);

    DWORD GetObjectId() const { return mObjectId; }
    DWORD GetObjectVersion() const { return mObjectVersion; }

    // The next id. Atomic because worker threads create objects too; ids are
    // handed out in order as before.
    static std::atomic<DWORD> sObjectId;

private:
    DWORD mObjectId;
    DWORD mObjectVersion;
};

// What Clone does for most classes: a new default object assigned from the
// source, or null when it cannot be allocated.
template <class T> CPersistObject* ClonePersistObject(const T& source) {
    T* copy = new (std::nothrow) T;
    if (copy)
        *copy = source;
    return copy;
}
