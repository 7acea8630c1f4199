/*
 * Declares an editable record whose fields change through setters and are checked as a whole by
 * ValidateSelf. Each field has a Validate hook, which may replace the incoming value, and a
 * SideEffect hook, which is handed on with the change. A derived class can adapt either one
 * without touching the setters.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// One chain for one extension as the dialog that adds chains edits it: a
// source (reader), a splitter after it and an additional splitter after
// that one. It is handed to CSplitterInfo::AddExtension, never stored.
class CFileExtensionChain : public CPersistObject {
public:
    // Some numbers recur in CFileExtensionData: 'fexf' is its object type and 'fexh' its extension
    // change code. A code is therefore only meaningful together with the kind of object it comes
    // from.
    enum : LONG {
        kFileExtensionChainType = 'fexc',
        kFileExtensionChainExtensionChanged = 'fexd',
        kFileExtensionChainFileSourceNameChanged = 'fexe',
        kFileExtensionChainFileSourceIdChanged = 'fexf',
        kFileExtensionChainSplitter1NameChanged = 'fexg',
        kFileExtensionChainSplitter1IdChanged = 'fexh',
        kFileExtensionChainSplitter2NameChanged = 'fexi',
        kFileExtensionChainSplitter2IdChanged = 'fexj'
    };

    CFileExtensionChain();
    CFileExtensionChain(const CFileExtensionChain& other);
    CFileExtensionChain& operator=(const CFileExtensionChain& other);
    ~CFileExtensionChain() override;

    LONG GetObjectType() const override { return kFileExtensionChainType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    // Checks without altering the fields; a non-matching name and id pair is reported, not
    // repaired.
    const char* ValidateSelf() override;

    // Lower case.
    virtual CString ValidateExtension(const char* extension);
    virtual void SideEffectExtensionChanged() {}
    // The default hooks for names and ids return the value as given; only the extension is
    // normalised.
    virtual CString ValidateFileSourceName(const char* name) { return name; }
    virtual void SideEffectFileSourceNameChanged() {}
    virtual GUID ValidateFileSourceId(const GUID& id) { return id; }
    virtual void SideEffectFileSourceIdChanged() {}
    virtual CString ValidateSplitter1Name(const char* name) { return name; }
    virtual void SideEffectSplitter1NameChanged() {}
    virtual GUID ValidateSplitter1Id(const GUID& id) { return id; }
    virtual void SideEffectSplitter1IdChanged() {}
    virtual CString ValidateSplitter2Name(const char* name) { return name; }
    virtual void SideEffectSplitter2NameChanged() {}
    virtual GUID ValidateSplitter2Id(const GUID& id) { return id; }
    virtual void SideEffectSplitter2IdChanged() {}

    bool SetExtension(const char* extension);
    // The getters return references to the fields, so a held reference shows later changes and
    // must not outlive the record.
    const CString& GetExtension() const { return mExtension; }
    bool SetFileSourceName(const char* name);
    const CString& GetFileSourceName() const { return mFileSourceName; }
    bool SetFileSourceId(const GUID& id);
    const GUID& GetFileSourceId() const { return mFileSourceId; }
    bool SetSplitter1Name(const char* name);
    const CString& GetSplitter1Name() const { return mSplitter1Name; }
    bool SetSplitter1Id(const GUID& id);
    const GUID& GetSplitter1Id() const { return mSplitter1Id; }
    bool SetSplitter2Name(const char* name);
    const CString& GetSplitter2Name() const { return mSplitter2Name; }
    bool SetSplitter2Id(const GUID& id);
    const GUID& GetSplitter2Id() const { return mSplitter2Id; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mExtension;
    CString mFileSourceName;
    // The null GUID means no reader, in which case the first splitter is required.
    GUID mFileSourceId;
    CString mSplitter1Name;
    GUID mSplitter1Id;
    CString mSplitter2Name;
    // Valid only together with mSplitter1Id, since it comes after that splitter.
    GUID mSplitter2Id;
};
