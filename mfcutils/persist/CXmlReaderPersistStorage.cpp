/*
 * Reads a whole file into memory, parses it into a tree and answers loads by looking up children
 * of a current element. Entering and leaving objects moves that element, and the calls must pair
 * up as they did in the save. Find is the common path of the value loads: it picks the child due,
 * counts it as consumed and reports a damaged one to the owning storage. Without a document the
 * current element stays null, so every lookup finds nothing and the loads fall back to their
 * defaults.
 */
#include "mfcutils/persist/CXmlReaderPersistStorage.h"

#include "basicutils/framework/UHexConverter.h"
#include "mfcutils/persist/CXmlElement.h"
#include "mfcutils/persist/UPersistUtils.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The decimal value of a text as the C library's atol reads it, kept to its
// low 32 bits so that "-1" gives all bits set. A number outside what 32 bits
// hold, signed or unsigned (-2147483648 to 4294967295), or a text with no
// number at all (the writer never stores one), is refused: false, and the
// value is 0.
bool DecimalValue(const char* text, ULONG& value) {
    value = 0;
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // The negative range reaches one further than the positive signed one, to 2147483648, while
    // positive numbers may use all 32 bits because unsigned values share this format.
    const ULONGLONG limit = negative ? 0x80000000ull : 0xFFFFFFFFull;
    ULONGLONG magnitude = 0;
    if (*text < '0' || *text > '9')
        return false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + static_cast<ULONGLONG>(*text - '0');
        // Testing after each digit stops long before 64 bits could overflow, however long the text
        // is. Characters after the last digit are ignored, so "12ab" gives 12.
        if (magnitude > limit)
            return false;
    }
    // For "-1" the 64-bit difference 0 - 1 is cut to 0xFFFFFFFF, which a cast to LONG turns back
    // into -1.
    value = static_cast<ULONG>(negative ? 0 - magnitude : magnitude);
    return true;
}

// The bytes of a hex text (either case); an odd last digit is dropped.
int HexBytes(const CString& text, BYTE* out, int max) {
    int n = text.GetLength() / 2;
    if (n > max)
        n = max;
    // Byte i comes from the characters at 2 * i and 2 * i + 1, so "0AFF3" gives the two bytes 0A
    // and FF.
    for (int i = 0; i < n; ++i)
        out[i] = UHexConverter::MakeBinary(static_cast<LPCSTR>(text) + 2 * i, false);
    return n;
}

} // namespace

// The owner is only stored here, as it is still being constructed when its reader member is.
// Reports to it come from Enter and Find, never from this constructor.
CXmlReader::CXmlReader(const char* path, CPersistStorage* owner)
    : mPath(path ? path : ""), mDocument(nullptr), mCurrent(nullptr), mOwner(owner), mState(kNoFile) {
    Read();
}

CXmlReader::~CXmlReader() { delete mDocument; }

// The file is opened for reading only and shared with other readers: a
// read-only settings file is still read, and a file that exists but cannot be
// read is told apart from one that is missing.
void CXmlReader::Read() {
    DWORD attributes = GetFileAttributesA(mPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        mState = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kNoFile : kUnreadable;
        return;
    }
    // From here on each early return means that something exists at the path but could not be
    // read; the later steps replace the state once they know more.
    mState = kUnreadable;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return;
    HANDLE file = CreateFileA(mPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size;
    CHandle text;
    // The bound keeps len + 1 within a signed 32-bit number.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok) {
        DWORD len = static_cast<DWORD>(size.QuadPart);
        DWORD read = 0;
        // The extra byte holds a terminating zero, so the block's size is the file's length plus
        // one and an empty file shows below as size 1.
        text.Allocate(len + 1, false);
        // A read that delivers fewer bytes than the file's size counts as a failure, so a partial
        // text is never parsed.
        ok = (len == 0 || ReadFile(file, text.GetBuffer(), len, &read, nullptr)) && read == len;
        text.GetBuffer()[len] = 0;
    }
    CloseHandle(file);
    if (!ok)
        return;
    if (text.GetSize() == 1) {
        mState = kNoFile;
        return;
    }
    mDocument = new CXmlDocument;
    const char* begin = reinterpret_cast<const char*>(text.GetBuffer());
    if (!mDocument->Parse(begin, begin + text.GetSize() - 1)) {
        delete mDocument;
        mDocument = nullptr;
        mState = kNotXml;
        return;
    }
    mState = kValid;
}

bool CXmlReader::HasDamage() const { return mDocument && mDocument->HasDamage(); }

CXmlElement* CXmlReader::Met(CXmlElement* element) {
    if (element && element->IsDamaged() && mOwner)
        mOwner->ReportLoadFailure();
    return element;
}

// Goes to the root, or to null when there is no document. Forgetting the consumed counts lets an
// object that is entered again read its repeated values from the first one.
void CXmlReader::Enter() {
    mCurrent = Met(mDocument);
    mConsumed.erase(mCurrent);
}

void CXmlReader::Enter(const char* key) {
    // With no current element the key is ignored and the root is entered, which is also what
    // happens after the root has been left.
    if (!mCurrent)
        Enter();
    else {
        // A missing object is created empty, so that its loads give defaults and the matching
        // Leave returns to the right parent. Has finds that element from then on, so ask before
        // entering. Objects repeated under one tag always lead to the first.
        mCurrent = Met(mCurrent->FindChild(key, true));
        mConsumed.erase(mCurrent);
    }
}

void CXmlReader::Leave() {
    if (mCurrent)
        mCurrent = mCurrent->GetParent();
}

bool CXmlReader::Has(const char* key) const { return mCurrent && mCurrent->FindChild(key, false); }

const CString* CXmlReader::Find(const char* key, bool consume) {
    if (!mCurrent)
        return nullptr;
    CXmlElement* child = mCurrent->FindChild(key, false);
    if (child) {
        // Counts are kept under the child's tag, not the key, so keys that differ only in trailing
        // spaces share one count.
        int& consumed = mConsumed[mCurrent][std::string(child->GetName(), child->GetName().GetLength())];
        if (consumed > 0) {
            // The child this read is due: the next of that tag, or the last.
            int seen = 0;
            // With two children "a" and a count of 1, the loop stops after the second match and
            // returns that one. With a count of 2 it runs out of children and child still holds
            // the second, the last.
            for (int i = 0; i < mCurrent->GetChildCount() && seen <= consumed; ++i)
                if (mCurrent->GetChild(i)->GetName() == child->GetName()) {
                    child = mCurrent->GetChild(i);
                    ++seen;
                }
        }
        if (consume)
            ++consumed;
    }
    if (consume)
        Met(child);
    // An empty child reads as missing but has used its turn: after an empty "a" followed by one
    // holding 5, the second read gives 5.
    if (!child || child->GetText().IsEmpty())
        return nullptr;
    return &child->GetText();
}

CXmlReaderPersistStorage::CXmlReaderPersistStorage(const char*, const char* path) : mReader(path, this) {}

CXmlReaderPersistStorage::~CXmlReaderPersistStorage() {}

void CXmlReaderPersistStorage::EnterObject(const char* key) { mReader.Enter(key); }

void CXmlReaderPersistStorage::LeaveObject() { mReader.Leave(); }

// The file is parsed once, in the constructor, so nothing is read again and the position and
// consumed counts stay as they are.
void CXmlReaderPersistStorage::ResetLoad(bool) {}

ULONG CXmlReaderPersistStorage::LoadValue(const char* key) {
    const CString* text = mReader.Find(key);
    ULONG value = 0;
    if (text && !DecimalValue(*text, value))
        ReportLoadFailure();
    return value;
}

bool CXmlReaderPersistStorage::HasObject(const char* key) { return mReader.Has(key); }

void CXmlReaderPersistStorage::Load(const char* key, CHandle& value) {
    const CString* text = mReader.Find(key);
    if (!text) {
        value.Clean();
        return;
    }
    int n = text->GetLength() / 2;
    value.Allocate(static_cast<DWORD>(n), false);
    HexBytes(*text, value.GetBuffer(), n);
}

void CXmlReaderPersistStorage::Load(const char* key, LONG* value) { Load(key, *value); }

void CXmlReaderPersistStorage::Load(const char* key, char* buffer, ULONG size) {
    const CString* text = mReader.Find(key);
    if (text)
        UPersistUtils::CopyText(*text, buffer, size);
}

// The buffer must have room for the text and its zero; LoadStringLength gives that size beforehand
// without using up the child's turn.
void CXmlReaderPersistStorage::Load(const char* key, char* buffer) {
    const CString* text = mReader.Find(key);
    if (text)
        std::memcpy(buffer, static_cast<LPCSTR>(*text), static_cast<size_t>(text->GetLength()) + 1);
}

void CXmlReaderPersistStorage::Load(const char* key, float& value) {
    double d;
    Load(key, d);
    value = static_cast<float>(d);
}

void CXmlReaderPersistStorage::Load(const char* key, double& value) {
    const CString* text = mReader.Find(key);
    value = text ? std::strtod(*text, nullptr) : 0.0;
    // strtod also accepts "inf" and "nan" and gives infinity for a number like 1e999; all of these
    // end as 0.0 with a reported failure.
    if (!std::isfinite(value) || std::fabs(value) > kMaxRealMagnitude) {
        value = 0.0;
        ReportLoadFailure();
    }
}

void CXmlReaderPersistStorage::Load(const char* key, LONG& value) {
    value = static_cast<LONG>(LoadValue(key));
}
void CXmlReaderPersistStorage::Load(const char* key, ULONG& value) { value = LoadValue(key); }
void CXmlReaderPersistStorage::Load(const char* key, short& value) {
    // Keeps the low 16 bits, which restores a negative number: "-5" arrives as 0xFFFFFFFB and
    // becomes -5 again.
    value = static_cast<short>(LoadValue(key));
}
void CXmlReaderPersistStorage::Load(const char* key, unsigned short& value) {
    value = static_cast<unsigned short>(LoadValue(key));
}
void CXmlReaderPersistStorage::Load(const char* key, bool& value) { value = LoadValue(key) != 0; }
void CXmlReaderPersistStorage::Load(const char* key, char& value) {
    value = static_cast<char>(LoadValue(key));
}
void CXmlReaderPersistStorage::Load(const char* key, unsigned char& value) {
    value = static_cast<unsigned char>(LoadValue(key));
}

void CXmlReaderPersistStorage::Load(const char* key, void* bytes, ULONG len) {
    const CString* text = mReader.Find(key);
    if (text)
        HexBytes(*text, static_cast<BYTE*>(bytes), static_cast<int>(len));
}

void CXmlReaderPersistStorage::LoadStringLength(const char* key, ULONG& length) {
    // Only measures: the text itself is read by the load that follows.
    const CString* text = mReader.Find(key, false);
    length = text ? static_cast<ULONG>(text->GetLength()) + 1 : 0;
}

const BYTE* CXmlReaderPersistStorage::GetData(ULONG&) { return nullptr; }

void CXmlReaderPersistStorage::SetData(const void*, ULONG) {}
