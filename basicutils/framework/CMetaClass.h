#pragma once

#include "basicutils/framework/CPointerList.h"

#include <new>

class CPersistObject;

typedef CPersistObject* (*TNewObjectFunc)();

// The factory of a persisted class: constructs one object with the default
// constructor, or gives null when it cannot be allocated.
template <class T> CPersistObject* NewPersistObject() { return new (std::nothrow) T; }

// Creates the objects of one type code; registers itself while it exists.
// A persisted class keeps one as its static sMetaClass and fills it in its
// static Initialize, usually with InitializeMetaClass below.
class CMetaClass {
public:
    CMetaClass();
    // A copy keeps type and factory and is not registered.
    CMetaClass(const CMetaClass& other);
    CMetaClass& operator=(const CMetaClass& other);
    virtual ~CMetaClass();

    void SetType(LONG type) { mType = type; }
    LONG GetType() const { return mType; }
    void SetNewObjectFunc(TNewObjectFunc factory) { mFactory = factory; }
    CPersistObject* CreateOne() const { return mFactory ? mFactory() : nullptr; }

private:
    LONG mType;
    TNewObjectFunc mFactory;
    bool mRegistered;
};

// The registry of meta classes of this module, in the order of registration.
// It is built on first use, so classes may register during static
// initialisation in any order; each module has its own.
class CMetaClassController {
public:
    enum : LONG {
        kCloseRange = 20 // type codes this close to another are reported by FindCloseRange and Verify
    };

    static void Initialize() {}
    static void AddMetaClass(CMetaClass* meta);
    static void RemoveMetaClass(CMetaClass* meta);
    static CMetaClass* GetMetaClass(LONG type);
    static CPersistObject* CreateOne(LONG type);
    static CMetaClass* FindCloseRange(LONG type);
    static bool Verify(const CMetaClass* meta);
    static const CPointerList& GetClassList() { return ClassList(); }

private:
    static CPointerList& ClassList();
};

// What a class's Initialize does: its type code and its factory.
template <class T> bool InitializeMetaClass(CMetaClass& meta, LONG type) {
    meta.SetType(type);
    meta.SetNewObjectFunc(NewPersistObject<T>);
    return true;
}
