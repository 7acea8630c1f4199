/*
 * Builds a tree of elements in memory while an object saves itself and turns it into a file when
 * the outermost object closes. The storage class converts each value to text and hands it to its
 * writer, whose current element moves down on each enter and back up on each leave. Enter and
 * leave calls must therefore pair up, and values belong between them. Zero, NaN and empty values
 * leave no element, so the reader has to supply their defaults.
 */
#include "mfcutils/persist/CXmlPersistStorage.h"

#include "mfcutils/persist/CXmlElement.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "mfcutils/persist/UFileReplacer.h"
#include "mfcutils/persist/UPersistUtils.h"

#include <cmath>

CXmlWriter::CXmlWriter(const char* path) : mPath(path ? path : ""), mCurrent(nullptr), mWritten(false) {}

// The copy takes the path only. The tree under construction is owned through mCurrent, so sharing
// it would make both destructors delete it.
CXmlWriter::CXmlWriter(const CXmlWriter& other) : mPath(other.mPath), mCurrent(nullptr), mWritten(false) {}

CXmlWriter& CXmlWriter::operator=(const CXmlWriter& other) {
    // Without this test a self-assignment would discard the tree still being filled.
    if (this != &other) {
        Discard();
        mPath = other.mPath;
        mWritten = false;
    }
    return *this;
}

CXmlWriter::~CXmlWriter() { Discard(); }

void CXmlWriter::Discard() {
    CXmlElement* root = mCurrent;
    // Only the root may be deleted, since each parent owns its children; mCurrent can be several
    // levels below it.
    while (root && root->GetParent())
        root = root->GetParent();
    delete root;
    mCurrent = nullptr;
}

void CXmlWriter::Enter(const char* key) {
    if (mCurrent) {
        mCurrent = mCurrent->AddChild(key);
        return;
    }
    CXmlDocument* root = new CXmlDocument;
    root->SetName(key);
    mCurrent = root;
    // A further outermost object starts a new save to the same path, so the earlier result no
    // longer counts.
    mWritten = false;
}

void CXmlWriter::Leave() {
    if (!mCurrent)
        return;
    if (mCurrent->GetParent()) {
        mCurrent = mCurrent->GetParent();
        return;
    }
    // Reached only for the root. The folder is established before the write, and the tree is freed
    // whether or not the write succeeds, so the next Enter begins a new root.
    CHandle text;
    mCurrent->Write(text);
    UDirectoryUtils::EstablishPath(mPath);
    mWritten = UFileReplacer::Write(mPath, text.GetBuffer(), text.GetSize());
    Discard();
}

void CXmlWriter::Add(const char* key, const char* text) {
    if (mCurrent)
        mCurrent->AddChild(key, text);
}

CXmlPersistStorage::CXmlPersistStorage(const char*, const char* path) : mWriter(path) {}

CXmlPersistStorage::CXmlPersistStorage(const CXmlPersistStorage& other)
    : CPersistStorage(other), mWriter(other.mWriter) {}

CXmlPersistStorage& CXmlPersistStorage::operator=(const CXmlPersistStorage& other) {
    CPersistStorage::operator=(other);
    mWriter = other.mWriter;
    return *this;
}

CXmlPersistStorage::~CXmlPersistStorage() {}

void CXmlPersistStorage::EnterObject(const char* key) { mWriter.Enter(key); }

void CXmlPersistStorage::LeaveObject() { mWriter.Leave(); }

void CXmlPersistStorage::SaveValue(const char* key, ULONG value) {
    if (value != 0)
        mWriter.Add(key, UPersistUtils::IntegerText(value));
}

void CXmlPersistStorage::SaveString(const char* key, const char* text) {
    if (text && *text)
        mWriter.Add(key, text);
}

void CXmlPersistStorage::Save(const char* key, const CHandle& value) {
    Save(key, value.GetBuffer(), value.GetSize());
}

void CXmlPersistStorage::Save(const char* key, const char* text) { SaveString(key, text); }

void CXmlPersistStorage::Save(const char* key, float value) { Save(key, static_cast<double>(value)); }

void CXmlPersistStorage::Save(const char* key, double value) {
    if (value != 0.0 && !std::isnan(value))
        SaveString(key, UPersistUtils::DoubleText(value));
}

void CXmlPersistStorage::Save(const char* key, LONG value) { SaveValue(key, static_cast<ULONG>(value)); }
void CXmlPersistStorage::Save(const char* key, ULONG value) { SaveValue(key, value); }
// The sign is extended to 32 bits first: -5 becomes 0xFFFFFFFB and is stored as "-5", not as
// 65531.
void CXmlPersistStorage::Save(const char* key, short value) {
    SaveValue(key, static_cast<ULONG>(static_cast<LONG>(value)));
}
void CXmlPersistStorage::Save(const char* key, unsigned short value) { SaveValue(key, value); }
void CXmlPersistStorage::Save(const char* key, bool value) { SaveValue(key, value ? 1 : 0); }
// Going through signed char fixes the stored text whatever the signedness of char: 0xE9 is saved
// as -23, and its low 8 bits give 0xE9 back.
void CXmlPersistStorage::Save(const char* key, char value) {
    SaveValue(key, static_cast<ULONG>(static_cast<LONG>(static_cast<signed char>(value))));
}
void CXmlPersistStorage::Save(const char* key, unsigned char value) { SaveValue(key, value); }

void CXmlPersistStorage::Save(const char* key, const void* bytes, ULONG len) {
    if (!bytes || len == 0)
        return;
    SaveString(key, UPersistUtils::HexText(bytes, len));
}
