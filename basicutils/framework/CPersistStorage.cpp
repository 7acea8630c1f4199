/*
 * Turns typed values into a flat byte stream and back. Every save here ends in the raw Save, which
 * passes bytes through sSaveLookup and appends them to mData; the loads end in the raw Load, which
 * undoes the substitution from mReadPos onwards. Nothing in the stream marks keys or types, so
 * values must be loaded in the order and with the types they were saved in. Lengths read back are
 * cut by BoundLength before they size a block, and a shortfall is recorded while loading goes on.
 */
#include "basicutils/framework/CPersistStorage.h"

#include "basicutils/framework/UGuidUtils.h"

#include <cstdio>
#include <cstring>

// A fixed permutation: streams are read back only by a build with this table.
const BYTE CPersistStorage::sSaveLookup[256] = {
    0xE2, 0x36, 0xFA, 0xBF, 0xD9, 0xAA, 0x6E, 0x2A, 0x21, 0xF4, 0x95, 0x86, 0xEF, 0xB3, 0x2F, 0xA0,
    0xBA, 0xCB, 0x1A, 0x23, 0x3A, 0xB1, 0xDD, 0x4A, 0x27, 0x74, 0x79, 0xAF, 0xC5, 0x14, 0xE4, 0x3D,
    0xE7, 0x39, 0x1D, 0x8D, 0x88, 0x4E, 0x1E, 0x93, 0x9D, 0x40, 0x13, 0xB7, 0x9F, 0xD5, 0x07, 0x49,
    0x3E, 0x45, 0x54, 0xED, 0x8A, 0x32, 0xC6, 0x2D, 0x87, 0x73, 0x7D, 0xCD, 0xD0, 0xF6, 0x03, 0xA5,
    0xF8, 0xB2, 0x6F, 0xF1, 0x8F, 0x61, 0x2C, 0x66, 0xD3, 0x51, 0x67, 0x28, 0x62, 0x7C, 0xC4, 0x98,
    0xB5, 0x71, 0xD8, 0xB0, 0x55, 0x38, 0xC7, 0x4D, 0xF5, 0x6A, 0x94, 0x09, 0x97, 0x59, 0x7A, 0xEC,
    0x37, 0x42, 0xC3, 0x70, 0x80, 0x89, 0x17, 0xE0, 0xA4, 0x56, 0x69, 0x31, 0x0E, 0x20, 0xDB, 0x41,
    0xEE, 0xDC, 0xAE, 0x9E, 0x0D, 0xCE, 0xD7, 0x44, 0x68, 0x5D, 0x22, 0x64, 0xC0, 0x77, 0xE1, 0xE8,
    0xCC, 0xFB, 0xF9, 0x78, 0x1F, 0xB4, 0x7B, 0x3F, 0x72, 0x0B, 0x18, 0x99, 0xBC, 0xD1, 0xF3, 0xFD,
    0xE6, 0xBE, 0xA2, 0x2B, 0xAD, 0x5B, 0xE5, 0x63, 0x82, 0x75, 0x5C, 0xA8, 0xC9, 0x1B, 0x84, 0x5E,
    0xBD, 0x90, 0x00, 0xD4, 0x4F, 0xA1, 0x76, 0x1C, 0x35, 0xCF, 0x29, 0xEB, 0xF2, 0xB9, 0x04, 0x3B,
    0xFC, 0xEA, 0xAC, 0x01, 0x24, 0x4C, 0x48, 0xA6, 0x08, 0xA9, 0xC1, 0x0A, 0xAB, 0xFF, 0x19, 0x65,
    0x47, 0x58, 0x8E, 0xB8, 0xFE, 0x25, 0x83, 0x91, 0x6D, 0x6B, 0xD6, 0x02, 0xB6, 0x81, 0x5F, 0xF0,
    0xE9, 0xD2, 0xBB, 0x9A, 0x15, 0x92, 0x9B, 0xC8, 0xDA, 0xDE, 0x2E, 0x11, 0x6C, 0x12, 0x8C, 0xE3,
    0xDF, 0x9C, 0x7E, 0x43, 0x52, 0x33, 0xA7, 0x5A, 0x26, 0x96, 0x16, 0xA3, 0x60, 0x4B, 0x05, 0x0C,
    0x46, 0x50, 0xF7, 0xC2, 0x34, 0x53, 0x10, 0x0F, 0x30, 0x57, 0x7F, 0x8B, 0x85, 0xCA, 0x3C, 0x06,
};

BYTE CPersistStorage::sLoadLookup[256];
bool CPersistStorage::sInitialized = CPersistStorage::Initialize();

namespace {

// Keys of the two elements of a byte block, cut to the key limit.
void FormatKey(char (&out)[256], const char* format, const char* key) {
    // One byte longer than the copy limit and zeroed, so the text ends in a NUL even when strncpy
    // fills all 250 bytes. With a suffix of 5 characters that makes 250 + 5 + 1 = 256, exactly the
    // size of out.
    char base[CPersistStorage::kMaxKeyLength + 1] = {};
    if (key)
        std::strncpy(base, key, CPersistStorage::kMaxKeyLength);
    std::snprintf(out, sizeof out, format, base);
}

} // namespace

// Inverts the save table: if byte 5 is saved as s, entry s of the load table becomes 5. This works
// only while sSaveLookup holds each value once.
bool CPersistStorage::Initialize() {
    for (int i = 0; i < 256; ++i)
        sLoadLookup[sSaveLookup[i]] = static_cast<BYTE>(i);
    return true;
}

CPersistStorage::CPersistStorage()
    : mReadPos(0), mReadPosSet(false), mLoadFailed(false), mLoadFailures(0), mLoadDepth(0) {}

// A copy is not inside any object's load.
CPersistStorage::CPersistStorage(const CPersistStorage& other)
    : mData(other.mData), mReadPos(other.mReadPos), mReadPosSet(other.mReadPosSet),
      mLoadFailed(other.mLoadFailed), mLoadFailures(other.mLoadFailures), mLoadDepth(0) {}

CPersistStorage& CPersistStorage::operator=(const CPersistStorage& other) {
    if (this == &other)
        return *this;
    mData = other.mData;
    mReadPos = other.mReadPos;
    mReadPosSet = other.mReadPosSet;
    mLoadFailed = other.mLoadFailed;
    mLoadFailures = other.mLoadFailures;
    return *this;
}

CPersistStorage::~CPersistStorage() {}

void CPersistStorage::EnterObject(const char*) {}

void CPersistStorage::LeaveObject() {}

void CPersistStorage::Save(const char* key, const GUID& value) { Save(key, UGuidUtils::GuidToString(value)); }

// The size goes first so that Load knows how many bytes to take: a block of 3 bytes uses 4 + 3 = 7
// bytes of the stream. An empty block writes its size alone, and Load stops after a size of 0 to
// match.
void CPersistStorage::Save(const char* key, const CHandle& value) {
    char sizeKey[256], dataKey[256];
    FormatKey(sizeKey, kHandleSizeFormat, key);
    FormatKey(dataKey, kHandleDataFormat, key);
    ULONG size = value.GetSize();
    Save(sizeKey, size);
    if (size != 0)
        Save(dataKey, static_cast<const void*>(value.GetBuffer()), size);
}

// The stored length counts the NUL, so "ab" is saved as length 3 and three bytes. A null text is
// saved as an empty one, with length 1.
void CPersistStorage::Save(const char* key, const char* text) {
    if (!text)
        text = "";
    ULONG length = static_cast<ULONG>(std::strlen(text)) + 1;
    Save(key, length);
    Save(key, static_cast<const void*>(text), length);
}

// Floating values are copied as they lie in memory, in the machine's own byte order, unlike the
// integers.
void CPersistStorage::Save(const char* key, float value) { Save(key, static_cast<const void*>(&value), 4); }

void CPersistStorage::Save(const char* key, double value) { Save(key, static_cast<const void*>(&value), 8); }

void CPersistStorage::Save(const char* key, LONG value) { SaveBigEndian(key, static_cast<ULONG>(value), 4); }

void CPersistStorage::Save(const char* key, ULONG value) { SaveBigEndian(key, value, 4); }

void CPersistStorage::Save(const char* key, short value) {
    SaveBigEndian(key, static_cast<unsigned short>(value), 2);
}

void CPersistStorage::Save(const char* key, unsigned short value) { SaveBigEndian(key, value, 2); }

void CPersistStorage::Save(const char* key, bool value) { SaveBigEndian(key, value ? 1 : 0, 1); }

void CPersistStorage::Save(const char* key, char value) { SaveBigEndian(key, static_cast<BYTE>(value), 1); }

void CPersistStorage::Save(const char* key, unsigned char value) { SaveBigEndian(key, value, 1); }

void CPersistStorage::Save(const char*, const void* bytes, ULONG len) {
    if (len == 0 || !bytes)
        return;
    DWORD old = mData.GetSize();
    mData.Allocate(old + len, true);
    const BYTE* in = static_cast<const BYTE*>(bytes);
    BYTE* out = mData.GetPtr(old);
    for (ULONG i = 0; i < len; ++i)
        out[i] = sSaveLookup[in[i]];
}

// Takes the highest wanted byte first: 0x1234 in 2 bytes shifts by 8, then by 0, giving 12 34.
// bytes must not exceed 4, the size of out.
void CPersistStorage::SaveBigEndian(const char* key, ULONG value, int bytes) {
    BYTE out[4];
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * (bytes - 1 - i)));
    Save(key, static_cast<const void*>(out), static_cast<ULONG>(bytes));
}

// Does nothing once a position is set, unless forced, so the raw Load can call it before each
// read. mLoadFailures is kept, as callers compare its value before and after a load.
void CPersistStorage::ResetLoad(bool force) {
    if (!mReadPosSet || force) {
        mReadPos = 0;
        mReadPosSet = true;
        mLoadFailed = false;
    }
}

void CPersistStorage::Load(const char* key, GUID& value) {
    // Zeroed because the text load leaves the buffer untouched when the stored length is 0.
    char buffer[64] = {};
    Load(key, buffer, static_cast<ULONG>(sizeof buffer));
    value = UGuidUtils::GuidFromString(buffer);
}

void CPersistStorage::Load(const char* key, CHandle& value) {
    char sizeKey[256], dataKey[256];
    FormatKey(sizeKey, kHandleSizeFormat, key);
    FormatKey(dataKey, kHandleDataFormat, key);
    ULONG size = 0;
    Load(sizeKey, size);
    // Cut before the allocation: a claimed size of 1000 with 10 bytes left allocates 10 and
    // reports a failure.
    size = BoundLength(size);
    if (size == 0) {
        value.Clean();
        return;
    }
    value.Allocate(size, true);
    Load(dataKey, static_cast<void*>(value.GetBuffer()), size);
}

void CPersistStorage::Load(const char* key, LONG* value) {
    if (value)
        Load(key, *value);
}

// Splits the stored length n into a part kept and a part skipped. With n = 10 and size = 4, 3
// bytes are kept, the NUL goes to index 3 and 7 bytes are skipped. With n = 3 and size = 8 all 3
// are kept and the NUL goes to index 2, over the stored one. A size of 1 keeps nothing and gives
// an empty text.
void CPersistStorage::Load(const char* key, char* buffer, ULONG size) {
    ULONG n = 0;
    Load(key, n);
    ULONG keep = n;
    if (size == 0)
        keep = 0;
    else if (n > size - 1)
        keep = size - 1;
    if (keep != 0 && buffer) {
        Load(key, static_cast<void*>(buffer), keep);
        // A hostile stream may leave out the NUL: the text always ends inside the buffer.
        buffer[keep == n ? keep - 1 : keep] = '\0';
    } else if (size != 0 && n != 0 && buffer) {
        buffer[0] = '\0';
    }
    // The rest of the text goes through the raw load, so that a storage that
    // reads its values in turn skips them too; in steps, whatever it claims.
    ULONG skip = BoundLength(n - keep);
    BYTE scratch[1024];
    while (skip != 0) {
        ULONG step = skip < sizeof scratch ? skip : static_cast<ULONG>(sizeof scratch);
        Load(key, static_cast<void*>(scratch), step);
        skip -= step;
    }
}

void CPersistStorage::Load(const char* key, char* buffer) {
    ULONG n = 0;
    Load(key, n);
    // LoadStringLength makes the same cut from the same position, so for the stream n matches the
    // size the caller was given.
    n = BoundLength(n);
    if (n == 0 || !buffer)
        return;
    Load(key, static_cast<void*>(buffer), n);
    buffer[n - 1] = '\0';
}

void CPersistStorage::Load(const char* key, float& value) { Load(key, static_cast<void*>(&value), 4); }

void CPersistStorage::Load(const char* key, double& value) { Load(key, static_cast<void*>(&value), 8); }

void CPersistStorage::Load(const char* key, LONG& value) { value = static_cast<LONG>(LoadBigEndian(key, 4)); }

void CPersistStorage::Load(const char* key, ULONG& value) { value = LoadBigEndian(key, 4); }

void CPersistStorage::Load(const char* key, short& value) {
    value = static_cast<short>(LoadBigEndian(key, 2));
}

void CPersistStorage::Load(const char* key, unsigned short& value) {
    value = static_cast<unsigned short>(LoadBigEndian(key, 2));
}

void CPersistStorage::Load(const char* key, bool& value) { value = LoadBigEndian(key, 1) != 0; }

void CPersistStorage::Load(const char* key, char& value) { value = static_cast<char>(LoadBigEndian(key, 1)); }

void CPersistStorage::Load(const char* key, unsigned char& value) {
    value = static_cast<unsigned char>(LoadBigEndian(key, 1));
}

// Copies what is left and zeroes the rest. With 10 bytes of data, the position at 8 and len 4, it
// reads 2 bytes, zeroes 2, reports a failure and leaves the position at 10, the end.
void CPersistStorage::Load(const char*, void* bytes, ULONG len) {
    ResetLoad(false);
    if (len == 0 || !bytes)
        return;
    // A load made by another file's static initializer can run before the one here; sInitialized
    // is then still false and the table is filled now.
    if (!sInitialized)
        sInitialized = Initialize();
    DWORD pos = ReadPosition();
    DWORD size = mData.GetSize();
    DWORD avail = pos < size ? size - pos : 0;
    DWORD n = len < avail ? len : avail;
    BYTE* out = static_cast<BYTE*>(bytes);
    const BYTE* in = mData.GetBuffer() ? mData.GetPtr(pos) : nullptr;
    for (DWORD i = 0; i < n; ++i)
        out[i] = sLoadLookup[in[i]];
    if (n < len) {
        std::memset(out + n, 0, len - n);
        ReportLoadFailure();
    }
    mReadPos = pos + n;
}

// Undoes SaveBigEndian: 12 34 gives 0x12 and then 0x1234. If the stream ends after the 12, the
// missing byte reads as zero and the result is 0x1200.
ULONG CPersistStorage::LoadBigEndian(const char* key, int bytes) {
    BYTE in[4] = {};
    Load(key, static_cast<void*>(in), static_cast<ULONG>(bytes));
    ULONG value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | in[i];
    return value;
}

// Reads the length, then puts back the position, the failure flag and the count, so a failure met
// here is left for the real load to report.
void CPersistStorage::LoadStringLength(const char* key, ULONG& length) {
    DWORD before = ReadPosition();
    bool failed = mLoadFailed;
    ULONG failures = mLoadFailures;
    Load(key, length);
    length = BoundLength(length);
    mReadPos = before;
    mLoadFailed = failed;
    mLoadFailures = failures;
}

const BYTE* CPersistStorage::GetData(ULONG& length) {
    length = mData.GetSize();
    return mData.GetBuffer();
}

// Expects bytes as GetData hands them out, already substituted, and stores them unchanged.
// Clearing mReadPosSet makes the next load start at 0.
void CPersistStorage::SetData(const void* bytes, ULONG len) {
    mData.Clean();
    if (bytes && len != 0)
        mData.Append(bytes, len);
    mReadPos = 0;
    mReadPosSet = false;
    mLoadFailed = false;
}

void CPersistStorage::SkipObject(const char*) {
    if (!HoldsStream())
        return;
    mReadPos = mData.GetSize();
    // Without this an unset position would be put back to 0 by the next load.
    mReadPosSet = true;
    ReportLoadFailure();
}

bool CPersistStorage::HasObject(const char*) {
    if (!HoldsStream())
        return true;
    return ReadPosition() < mData.GetSize();
}

// With 14 bytes of data and the position at 4, a length of 10 passes, while 1000 becomes 10 and is
// reported.
ULONG CPersistStorage::BoundLength(ULONG n) {
    if (!HoldsStream())
        return n;
    DWORD pos = ReadPosition();
    DWORD avail = pos < mData.GetSize() ? mData.GetSize() - pos : 0;
    if (n <= avail)
        return n;
    ReportLoadFailure();
    return avail;
}

DWORD CPersistStorage::ReadPosition() {
    if (!mReadPosSet) {
        mReadPos = 0;
        mReadPosSet = true;
    }
    return mReadPos;
}
