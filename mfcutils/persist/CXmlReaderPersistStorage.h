#pragma once

#include "basicutils/framework/CPersistStorage.h"
#include <afx.h>

#include <map>
#include <string>

class CXmlDocument;
class CXmlElement;

// The state of one XML load: the parsed file and the element being read.
class CXmlReader {
public:
    enum EState {
        kNoFile,     // the file does not exist or is empty: nothing to lose
        kValid,      // parsed
        kUnreadable, // the file exists but could not be read
        kNotXml      // the file was read but is not of the XML form
    };

    // Damaged elements met by the loads are reported to the owner.
    CXmlReader(const char* path, CPersistStorage* owner);
    virtual ~CXmlReader();

    void Enter();
    void Enter(const char* key);
    void Leave();
    // The text of the current element's child of that key; null when there is
    // no such child or its text is empty. Values an object writes twice under
    // one key are read back in order: each consuming read moves on to the
    // next child of that key, and reads past the last give the last again.
    const CString* Find(const char* key, bool consume = true);
    // Whether the current element has a child of that key, empty or not.
    bool Has(const char* key) const;

    const CString& GetPath() const { return mPath; }
    EState GetState() const { return mState; }
    // Whether the file held anything that could not be read as the file form.
    bool HasDamage() const;

private:
    CXmlReader(const CXmlReader&) = delete;
    CXmlReader& operator=(const CXmlReader&) = delete;
    void Read();
    CXmlElement* Met(CXmlElement* element);

    CString mPath;
    CXmlDocument* mDocument;
    CXmlElement* mCurrent;
    CPersistStorage* mOwner;
    EState mState;
    // How many children of each tag the loads of an element have consumed.
    std::map<const CXmlElement*, std::map<std::string, int>> mConsumed;
};

// Loads an object tree from an XML file written by CXmlPersistStorage. The file
// is read and parsed in the constructor; each load looks up the child of the
// current element by its key, and a missing value reads as the defaults below.
class CXmlReaderPersistStorage : public CPersistStorage {
public:
    // The real values stored are times in seconds, rates and ratios: none
    // comes near this, and a larger one would overflow what is made of it.
    static constexpr double kMaxRealMagnitude = 1e9;

    // root is not used: the file's root element is taken whatever its tag.
    CXmlReaderPersistStorage(const char* root, const char* path);
    ~CXmlReaderPersistStorage() override;

    using CPersistStorage::Load;
    using CPersistStorage::Save;

    void EnterObject(const char* key) override;
    void LeaveObject() override;
    void ResetLoad(bool force) override;

    // Missing: the block is emptied.
    void Load(const char* key, CHandle& value) override;
    void Load(const char* key, LONG* value) override;
    // Missing: the buffer is left as it was.
    void Load(const char* key, char* buffer, ULONG size) override;
    void Load(const char* key, char* buffer) override;
    // Missing: 0, false, 0.0. An integer text outside 32 bits or without a
    // number, and a real value that is not finite or beyond
    // kMaxRealMagnitude, read as 0 and the load fails.
    void Load(const char* key, float& value) override;
    void Load(const char* key, double& value) override;
    void Load(const char* key, LONG& value) override;
    void Load(const char* key, ULONG& value) override;
    void Load(const char* key, short& value) override;
    void Load(const char* key, unsigned short& value) override;
    void Load(const char* key, bool& value) override;
    void Load(const char* key, char& value) override;
    void Load(const char* key, unsigned char& value) override;
    // At most len bytes; missing: the bytes are left as they were.
    void Load(const char* key, void* bytes, ULONG len) override;
    // The text's length + 1, or 0 when it is missing.
    void LoadStringLength(const char* key, ULONG& length) override;
    const BYTE* GetData(ULONG& length) override;
    void SetData(const void* bytes, ULONG len) override;
    // Whether the current element has a child of that key; an item element
    // that is not there ends a list's load as failed.
    bool HasObject(const char* key) override;
    bool TellsStoredObjects() const override { return true; }

    // True when the file was parsed.
    bool IsValid() const { return mReader.GetState() == CXmlReader::kValid; }
    // True when the parsed file held markup or text that is not of the file
    // form, whether or not a load asked for it. A load that enters or reads
    // a damaged element fails.
    bool HasDamage() const { return mReader.HasDamage(); }
    // Why a file gave no document: missing and unreadable files differ.
    CXmlReader::EState GetState() const { return mReader.GetState(); }

private:
    ULONG LoadValue(const char* key);

    CXmlReader mReader;
};
