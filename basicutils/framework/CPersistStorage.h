#pragma once

#include "basicutils/framework/CHandle.h"

// The keyed storage through which persisted objects save and load themselves.
// The base class is also the default storage: a positional byte stream that
// ignores keys and nesting, writes integers big-endian and passes every byte
// through a fixed substitution table. Keyed storages (XML, registry) override
// the typed operations; GUIDs, byte blocks and text lengths are built on the
// others and may be inherited. A subclass that overrides some overloads brings
// the rest into scope with `using CPersistStorage::Save; using CPersistStorage::Load;`.
//
// Reading is bounded: a load never goes past the end of the data; missing
// bytes read as zeros, lengths and sizes taken from the stream are cut to what
// the stream still holds, and HasLoadFailed tells that a load fell short.
class CPersistStorage {
public:
    enum : ULONG {
        kMaxKeyLength = 250, // keys formed with "%s size" and "%s data" fit in 256 bytes
        // Objects nested deeper than this are not loaded: far deeper than any
        // document the program writes, and shallow enough for the stack.
        kMaxObjectDepth = 64
    };
    static constexpr const char* kHandleSizeFormat = "%s size";
    static constexpr const char* kHandleDataFormat = "%s data";

    CPersistStorage();
    CPersistStorage(const CPersistStorage& other);
    CPersistStorage& operator=(const CPersistStorage& other);
    virtual ~CPersistStorage();

    virtual void EnterObject(const char* key);
    virtual void LeaveObject();

    virtual void Save(const char* key, const GUID& value);
    virtual void Save(const char* key, const CHandle& value);
    virtual void Save(const char* key, const char* text);
    virtual void Save(const char* key, float value);
    virtual void Save(const char* key, double value);
    virtual void Save(const char* key, LONG value);
    virtual void Save(const char* key, ULONG value);
    virtual void Save(const char* key, short value);
    virtual void Save(const char* key, unsigned short value);
    virtual void Save(const char* key, bool value);
    virtual void Save(const char* key, char value);
    virtual void Save(const char* key, unsigned char value);
    // Raw bytes without a length; every other save of the stream ends here.
    virtual void Save(const char* key, const void* bytes, ULONG len);

    // Puts the read position at the start when it is unset or force is true.
    virtual void ResetLoad(bool force);
    virtual void Load(const char* key, GUID& value);
    virtual void Load(const char* key, CHandle& value);
    virtual void Load(const char* key, LONG* value);
    // A text into a buffer of size bytes: cut to size - 1 bytes and a NUL,
    // the rest of a longer text is skipped.
    virtual void Load(const char* key, char* buffer, ULONG size);
    // A text into a buffer the caller sized with LoadStringLength.
    virtual void Load(const char* key, char* buffer);
    virtual void Load(const char* key, float& value);
    virtual void Load(const char* key, double& value);
    virtual void Load(const char* key, LONG& value);
    virtual void Load(const char* key, ULONG& value);
    virtual void Load(const char* key, short& value);
    virtual void Load(const char* key, unsigned short& value);
    virtual void Load(const char* key, bool& value);
    virtual void Load(const char* key, char& value);
    virtual void Load(const char* key, unsigned char& value);
    // Raw bytes; every other load of the stream ends here.
    virtual void Load(const char* key, void* bytes, ULONG len);
    // The byte count + 1 of the text stored next, without consuming it.
    virtual void LoadStringLength(const char* key, ULONG& length);
    virtual const BYTE* GetData(ULONG& length);
    virtual void SetData(const void* bytes, ULONG len);

    // The caller could not create the object stored under key and did not read
    // it. A stream carries no object lengths, so the values that follow cannot
    // be found again: the stream gives up the rest of its data, which then
    // loads as zeros, and reports the failure. Keyed storages lose nothing.
    virtual void SkipObject(const char* key);

    // Whether the object stored under key in the current object is there to
    // be loaded: for the stream, whether any data is left; a keyed storage
    // that cannot tell answers true.
    virtual bool HasObject(const char* key);
    // Whether HasObject tells of every key whether an object is stored under
    // it, so that the objects stored can be counted.
    virtual bool TellsStoredObjects() const { return false; }

    // True when a load since SetData or ResetLoad (true) ran past the end of
    // the stream, gave up after an object it could not read, met an object
    // nested too deep, or found stored data it had to refuse.
    bool HasLoadFailed() const { return mLoadFailed; }
    // What was stored could not be loaded whole: the load goes on with what
    // can be read and reports the failure.
    void ReportLoadFailure() {
        mLoadFailed = true;
        ++mLoadFailures;
    }
    // Failures reported over the storage's life: a caller compares the
    // counts before and after one object's load to tell whether it failed.
    ULONG GetLoadFailureCount() const { return mLoadFailures; }
    // Whether values are found by key, so that a failed object leaves the
    // ones after it readable; a stream that failed holds nothing more.
    bool FindsValuesByKey() const { return !HoldsStream(); }

    static bool Initialize();
    static const BYTE sSaveLookup[256];
    static BYTE sLoadLookup[256];
    static bool sInitialized;

protected:
    // A length read from the stream, cut to the bytes that remain after the
    // read position; unchanged for keyed storages, which hold no stream.
    ULONG BoundLength(ULONG n);

private:
    // CPersistObject::Load counts the objects being loaded in mLoadDepth.
    friend class CPersistObject;

    bool HoldsStream() const { return mData.GetSize() != 0; }
    DWORD ReadPosition();
    void SaveBigEndian(const char* key, ULONG value, int bytes);
    ULONG LoadBigEndian(const char* key, int bytes);

    CHandle mData;
    DWORD mReadPos;
    bool mReadPosSet;
    bool mLoadFailed;
    ULONG mLoadFailures;
    ULONG mLoadDepth;
};
