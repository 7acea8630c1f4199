#include "basicutils/framework/CPersistObject.h"

#include "basicutils/framework/CPersistStorage.h"

std::atomic<DWORD> CPersistObject::sObjectId(0);

CPersistObject::CPersistObject() : mObjectId(sObjectId++), mObjectVersion(kPersistObjectVersion) {}

CPersistObject::CPersistObject(const CPersistObject& other)
    : CBroadcaster(other), mObjectId(sObjectId++), mObjectVersion(kPersistObjectVersion) {}

CPersistObject& CPersistObject::operator=(const CPersistObject&) { return *this; }

CPersistObject::~CPersistObject() {}

bool CPersistObject::IsInstanceOf(LONG) const { return false; }

dropType CPersistObject::Accept(CPersistObject*) { return kDropNothing; }

bool CPersistObject::GetEnumText(const char*, CEnumMap&) { return false; }

const char* CPersistObject::Validate(bool notify) {
    const char* text = ValidateSelf();
    if (text && notify)
        Notify(kPersistObjectInvalid, 0, 0);
    return text;
}

CPersistObject* CPersistObject::Clone() const { return new (std::nothrow) CPersistObject; }

void CPersistObject::Save(const char* key, CPersistStorage& storage) {
    storage.EnterObject(key);
    storage.Save(kPersistObjectIdTag, static_cast<ULONG>(mObjectId));
    storage.Save(kPersistObjectVersionTag, static_cast<ULONG>(mObjectVersion));
    SaveSelf(key, storage);
    storage.LeaveObject();
}

namespace {

// Counts one more object being loaded from the storage while it lives.
class LoadLevel {
public:
    explicit LoadLevel(ULONG& depth) : mDepth(depth) { ++mDepth; }
    ~LoadLevel() { --mDepth; }

private:
    ULONG& mDepth;
};

} // namespace

void CPersistObject::Load(const char* key, CPersistStorage& storage) {
    Clean();
    // A damaged or hostile file may nest lists without end: past the depth of
    // any real document the object stays empty, the rest of a stream cannot
    // be found again, and the load fails instead of exhausting the stack.
    if (storage.mLoadDepth >= CPersistStorage::kMaxObjectDepth) {
        storage.SkipObject(key);
        storage.ReportLoadFailure();
        return;
    }
    LoadLevel level(storage.mLoadDepth);
    storage.EnterObject(key);
    ULONG id = 0;
    ULONG version = 0;
    storage.Load(kPersistObjectIdTag, id);
    storage.Load(kPersistObjectVersionTag, version);
    mObjectId = id;
    // Older layouts are read while the stored version is in place.
    mObjectVersion = version;
    LoadSelf(key, storage);
    DWORD next = sObjectId.load();
    while (mObjectId >= next && !sObjectId.compare_exchange_weak(next, mObjectId + 1)) {
    }
    mObjectVersion = kPersistObjectVersion;
    Notify(kPersistObjectLoaded, 0, 0);
    storage.LeaveObject();
}

void CPersistObject::SaveSelf(const char*, CPersistStorage&) {}

void CPersistObject::LoadSelf(const char*, CPersistStorage&) {}

void CPersistObject::SaveComplete(CPersistStorage& storage) {
    storage.Save(kPersistObjectTypeTag, GetObjectType());
    Save(kPersistObjectContentTag, storage);
}

CPersistObject* CPersistObject::LoadComplete(CPersistStorage& storage) {
    LONG type = 0;
    storage.Load(kPersistObjectTypeTag, type);
    CPersistObject* object = CMetaClassController::CreateOne(type);
    if (object)
        object->Load(kPersistObjectContentTag, storage);
    else
        storage.SkipObject(kPersistObjectContentTag);
    return object;
}
