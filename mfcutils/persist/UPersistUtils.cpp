/*
 * Holds the conversions between values and stored text, the protection of passwords, and the load
 * and save of an object as one binary file. Encrypt turns a password into the hex digits of a blob
 * protected by Windows, and Decrypt reverses this after checking the digits and the blob's layout.
 * The file functions run an object through a CPersistStorage in memory, so that the object is
 * touched only after a whole read and the target only through UFileReplacer. Text conversions
 * report failure as an empty text, the file functions as false.
 */
#include "mfcutils/persist/UPersistUtils.h"

#include "basicutils/framework/CPersistObject.h"
#include "basicutils/framework/CPersistStorage.h"
#include "basicutils/framework/UHexConverter.h"
#include "mfcutils/persist/UFileReplacer.h"

#include <wincrypt.h>

#include <cstdio>
#include <cstring>

void UPersistUtils::Load(CPersistStorage& storage, const char* key, CString& text) {
    ULONG length = 0;
    storage.LoadStringLength(key, length);
    if (length == 0)
        length = 1;
    char* buffer = text.GetBuffer(static_cast<int>(length));
    storage.Load(key, buffer);
    if (length > 1)
        buffer[length - 1] = 0; // a stream cut short cannot leave the text unterminated
    // Without a length, ReleaseBuffer takes the text up to the first zero byte, hence the
    // terminator set above.
    text.ReleaseBuffer();
}

void UPersistUtils::CopyText(const CString& text, char* buffer, ULONG size) {
    if (size == 0)
        return;
    ULONG len = static_cast<ULONG>(text.GetLength());
    // A text of exactly size bytes is shortened too, as the terminator needs one of them.
    if (len >= size) {
        ULONG cut = 0;
        while (cut < size - 1) {
            // Walks whole characters so that a double-byte one is never split. With size 4 and
            // "ab" followed by a double-byte character, cut reaches 2, the next step would end at
            // 4, past the limit of 3, and only "ab" is copied.
            ULONG step = IsDBCSLeadByte(static_cast<BYTE>(text[static_cast<int>(cut)])) ? 2 : 1;
            if (cut + step > size - 1)
                break;
            cut += step;
        }
        len = cut;
    }
    std::memcpy(buffer, static_cast<LPCSTR>(text), len);
    buffer[len] = 0;
}

CString UPersistUtils::HexText(const void* bytes, ULONG len) {
    CString text;
    // Two digits for each byte and one place for the terminator: 3 bytes need 7, and the last pair
    // starts at offset 4.
    char* out = text.GetBuffer(static_cast<int>(2 * len + 1));
    for (ULONG i = 0; i < len; ++i)
        UHexConverter::MakeText(static_cast<const BYTE*>(bytes) + i, out + 2 * i, false);
    text.ReleaseBuffer(static_cast<int>(2 * len));
    return text;
}

CString UPersistUtils::IntegerText(ULONG value) {
    char text[16];
    // The value is written as signed, so 0xFFFFFFFF becomes "-1".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<LONG>(value)));
    return text;
}

CString UPersistUtils::DoubleText(double value) {
    char text[512]; // "%f" of the largest double has 309 digits before the point
    // With a sign, the point and the six decimals, the longest finite value takes 317 characters.
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

CString UPersistUtils::Encrypt(const char* password) {
    CString result;
    if (!password || !*password)
        return result;
    DATA_BLOB in = {static_cast<DWORD>(lstrlenA(password)),
                    reinterpret_cast<BYTE*>(const_cast<char*>(password))};
    DATA_BLOB out = {0, nullptr};
    // No flag asks for machine-wide protection, so the blob is tied to the current Windows user
    // and the text cannot be read back under another account. With prompts forbidden the call
    // fails instead of showing a dialog.
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return result;
    result = HexText(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

namespace {

// Whether bytes are laid out as a protected-data blob: version, provider,
// master key version and id, flags, description, cipher and its key length,
// salt, key, hash and its length, second key, encrypted data, signature,
// every length inside the blob and ending with it. The system's unprotect
// reads a blob whose encrypted data is empty out of bounds, so such a blob
// (found only in a damaged or hostile file) is not handed to it.
bool IsProtectedBlob(const BYTE* bytes, DWORD size) {
    DWORD at = 0;
    auto skip = [&](DWORD n) {
        // Compares with what is left, because at + n could wrap: at 44 with n 0xFFFFFFF0 the sum
        // would be 28 and pass. As at never exceeds size, the subtraction cannot wrap.
        if (n > size - at)
            return false;
        at += n;
        return true;
    };
    auto sized = [&](DWORD* length) {
        DWORD n = 0;
        if (!skip(4))
            return false;
        // Copied byte by byte because the length may lie at an unaligned address. skip has already
        // moved past it, hence the minus 4.
        std::memcpy(&n, bytes + at - 4, 4);
        if (length)
            *length = n;
        return skip(n);
    };
    DWORD data = 0;
    // The order of the calls is the layout itself, starting with 44 fixed bytes. The first part
    // that does not fit ends the walk, and bytes left over at the end are refused as well.
    return skip(4 + 16 + 4 + 16 + 4) && sized(nullptr) && skip(4 + 4) && sized(nullptr) && sized(nullptr) &&
           skip(4 + 4) && sized(nullptr) && sized(&data) && data != 0 && sized(nullptr) && at == size;
}

} // namespace

CString UPersistUtils::Decrypt(const char* protectedText) {
    CString result;
    int len = protectedText ? lstrlenA(protectedText) : 0;
    // Each byte takes two digits, so an odd count cannot come from Encrypt.
    if (len == 0 || len % 2 != 0)
        return result;
    for (int i = 0; i < len; ++i) {
        char c = protectedText[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return result;
    }
    CHandle blob;
    blob.Allocate(static_cast<DWORD>(len / 2), false);
    for (int i = 0; i < len / 2; ++i)
        blob.GetBuffer()[i] = UHexConverter::MakeBinary(protectedText + 2 * i, false);
    if (!IsProtectedBlob(blob.GetBuffer(), blob.GetSize()))
        return result;
    DATA_BLOB in = {blob.GetSize(), blob.GetBuffer()};
    DATA_BLOB out = {0, nullptr};
    if (CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        // Encrypt protects the password without its terminator, so the length has to be passed
        // along.
        result = CString(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
        // Wiped before it is freed, so that the password does not stay behind in released memory.
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);
    }
    return result;
}

void UPersistUtils::DecryptLoad(CPersistStorage& storage, const char* key, CString& password) {
    CString stored;
    Load(storage, key, stored);
    // An empty password can mean that none was stored or that the stored text could not be
    // decrypted.
    password = Decrypt(stored);
}

bool UPersistUtils::Load(const char* path, CPersistObject& object) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CHandle data;
    LARGE_INTEGER size;
    // The limit is checked before the size is narrowed to a DWORD. An empty file skips the read
    // and still counts as a success, so the object is cleaned and loaded from no data.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
    if (ok && size.QuadPart > 0) {
        DWORD read = 0;
        data.Allocate(static_cast<DWORD>(size.QuadPart), false);
        ok = ReadFile(file, data.GetBuffer(), data.GetSize(), &read, nullptr) && read == data.GetSize();
    }
    CloseHandle(file);
    if (!ok)
        return false;
    // Cleaned only now that the file was read whole: a failure above leaves the object as it was.
    object.Clean();
    CPersistStorage storage;
    storage.SetData(data.GetBuffer(), data.GetSize());
    object.Load(kFileRootTag, storage);
    return true;
}

bool UPersistUtils::Save(const char* path, CPersistObject& object) {
    CPersistStorage storage;
    // The same root tag is used by Load and has to stay the same in both, or files already written
    // would no longer be found under it.
    object.Save(kFileRootTag, storage);
    ULONG length = 0;
    const BYTE* bytes = storage.GetData(length);
    return UFileReplacer::Write(path, bytes, length);
}
