/*
 * Stores values under the running numbers "0", "1", "2" and so on, in a registry section or an ini
 * file section. The typed Save and Load methods come down to SaveValue, SaveString, LoadValue and
 * LoadStringA, each of which uses one number and moves mCounter on. Keys passed by callers are
 * ignored, so loads must repeat the order and types of the saves. Saving and loading share the
 * counter, so reading back with the same object needs ResetLoad(true) first.
 */
#include "mfcutils/persist/CRegistryPersistStorage.h"

#include "basicutils/framework/UHexConverter.h"
#include "mfcutils/persist/UPersistUtils.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

#include <cstdlib>
#include <cstring>

namespace {

// Sign-extends narrow values to 32 bits: a short of -2 is stored as 0xFFFFFFFE, and the cast in
// Load cuts it back to -2.
ULONG Widened(LONG value) { return static_cast<ULONG>(value); }

} // namespace

CRegistryPersistStorage::CRegistryPersistStorage(const char* section, const char* iniPath)
    : mProfile(nullptr), mSection(section ? section : ""), mCounter(0), mUsed(false) {
    if (iniPath) {
        mProfile = new CIniProfile;
        mProfile->SetIniFile(iniPath);
    }
}

// The copy gets its own profile, since each object deletes its own, and goes on from the same
// number. It starts unused, so it marks the section only after a save or load of its own.
CRegistryPersistStorage::CRegistryPersistStorage(const CRegistryPersistStorage& other)
    : CPersistStorage(other), mProfile(other.mProfile ? new CIniProfile(*other.mProfile) : nullptr),
      mSection(other.mSection), mCounter(other.mCounter), mUsed(false) {}

CRegistryPersistStorage& CRegistryPersistStorage::operator=(const CRegistryPersistStorage& other) {
    if (this != &other) {
        CPersistStorage::operator=(other);
        delete mProfile;
        mProfile = other.mProfile ? new CIniProfile(*other.mProfile) : nullptr;
        mSection = other.mSection;
        mCounter = other.mCounter;
    }
    return *this;
}

CRegistryPersistStorage::~CRegistryPersistStorage() {
    // The mark is written only here, so HasData does not see this object's saves through it until
    // the object is gone.
    if (mUsed)
        CRegistry(mSection, kHasDataKey, mProfile).SetValue(1);
    delete mProfile;
}

bool CRegistryPersistStorage::HasData() {
    return CRegistry(mSection, kHasDataKey, mProfile).GetValue(0) != 0;
}

CString CRegistryPersistStorage::GetKey() const {
    CString key;
    key.Format("%d", static_cast<int>(mCounter));
    return key;
}

void CRegistryPersistStorage::SaveValue(ULONG value) {
    CRegistry(mSection, GetKey(), mProfile).SetValue(value);
    ++mCounter;
    mUsed = true;
}

void CRegistryPersistStorage::SaveString(const char* text) {
    CRegistry(mSection, GetKey(), mProfile).SetTextValue(text ? text : "");
    ++mCounter;
    mUsed = true;
}

ULONG CRegistryPersistStorage::LoadValue() {
    // A missing value reads as 0 and still uses up its number, so the values after it keep their
    // places.
    ULONG value = CRegistry(mSection, GetKey(), mProfile).GetValue(0);
    ++mCounter;
    mUsed = true;
    return value;
}

CString CRegistryPersistStorage::LoadStringA() {
    CString text = CRegistry(mSection, GetKey(), mProfile).GetTextValue("");
    ++mCounter;
    mUsed = true;
    return text;
}

void CRegistryPersistStorage::Save(const char*, const char* text) {
    if (!text)
        text = "";
    // With the counter at 5, "abc" is stored as 5 = 3 and 6 = "abc". A null text is stored as an
    // empty one, still with both values.
    SaveValue(static_cast<ULONG>(std::strlen(text)));
    SaveString(text);
}

void CRegistryPersistStorage::Save(const char* key, float value) { Save(key, static_cast<double>(value)); }

void CRegistryPersistStorage::Save(const char*, double value) {
    SaveString(UPersistUtils::DoubleText(value));
}

void CRegistryPersistStorage::Save(const char*, LONG value) { SaveValue(Widened(value)); }
void CRegistryPersistStorage::Save(const char*, ULONG value) { SaveValue(value); }
void CRegistryPersistStorage::Save(const char*, short value) { SaveValue(Widened(value)); }
void CRegistryPersistStorage::Save(const char*, unsigned short value) { SaveValue(value); }
void CRegistryPersistStorage::Save(const char*, bool value) { SaveValue(value ? 1 : 0); }
void CRegistryPersistStorage::Save(const char*, char value) {
    // The cast fixes the sign whatever the compiler's setting for plain char.
    SaveValue(Widened(static_cast<signed char>(value)));
}
void CRegistryPersistStorage::Save(const char*, unsigned char value) { SaveValue(value); }

void CRegistryPersistStorage::Save(const char*, const void* bytes, ULONG len) {
    const BYTE* at = static_cast<const BYTE*>(bytes);
    // 600 bytes become three texts of 255, 255 and 90 bytes; a length of 0 writes nothing and uses
    // no number.
    for (ULONG done = 0; done < len; done += kChunkBytes) {
        ULONG n = len - done < kChunkBytes ? len - done : kChunkBytes;
        SaveString(UPersistUtils::HexText(at + done, n));
    }
}

void CRegistryPersistStorage::ResetLoad(bool restart) {
    if (restart)
        mCounter = 0;
}

void CRegistryPersistStorage::Load(const char* key, LONG* value) { Load(key, *value); }

void CRegistryPersistStorage::Load(const char*, char* buffer, ULONG size) {
    LoadValue(); // the length written before the text
    UPersistUtils::CopyText(LoadStringA(), buffer, size);
}

void CRegistryPersistStorage::Load(const char*, char* buffer) {
    // The length value must have been read before, through LoadStringLength; otherwise the counter
    // still stands on it and not on the text.
    CString text = LoadStringA();
    std::memcpy(buffer, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
}

void CRegistryPersistStorage::Load(const char* key, float& value) {
    double d;
    Load(key, d);
    value = static_cast<float>(d);
}

void CRegistryPersistStorage::Load(const char*, double& value) {
    value = std::strtod(LoadStringA(), nullptr);
}

void CRegistryPersistStorage::Load(const char*, LONG& value) { value = static_cast<LONG>(LoadValue()); }
void CRegistryPersistStorage::Load(const char*, ULONG& value) { value = LoadValue(); }
void CRegistryPersistStorage::Load(const char*, short& value) { value = static_cast<short>(LoadValue()); }
void CRegistryPersistStorage::Load(const char*, unsigned short& value) {
    value = static_cast<unsigned short>(LoadValue());
}
void CRegistryPersistStorage::Load(const char*, bool& value) { value = LoadValue() != 0; }
void CRegistryPersistStorage::Load(const char*, char& value) { value = static_cast<char>(LoadValue()); }
void CRegistryPersistStorage::Load(const char*, unsigned char& value) {
    value = static_cast<unsigned char>(LoadValue());
}

void CRegistryPersistStorage::Load(const char*, void* bytes, ULONG len) {
    BYTE* out = static_cast<BYTE*>(bytes);
    ULONG filled = 0;
    while (filled < len) {
        CString text = LoadStringA();
        // Two hex digits make one byte. A missing or empty text ends the loop, and the bytes not
        // reached keep what the caller had in them.
        ULONG n = static_cast<ULONG>(text.GetLength()) / 2;
        if (n == 0)
            break;
        for (ULONG i = 0; i < n && filled < len; ++i)
            out[filled++] = UHexConverter::MakeBinary(static_cast<LPCSTR>(text) + 2 * i, false);
        // Save writes at most 255 bytes to a text, so a longer one is taken as the last and the
        // next value is left for the next load.
        if (n > kChunkBytes)
            break;
    }
}

void CRegistryPersistStorage::LoadStringLength(const char*, ULONG& length) { length = LoadValue() + 1; }

const BYTE* CRegistryPersistStorage::GetData(ULONG&) { return nullptr; }

void CRegistryPersistStorage::SetData(const void*, ULONG) {}
