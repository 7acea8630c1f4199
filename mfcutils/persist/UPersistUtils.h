#pragma once

#include <afx.h>

class CPersistObject;
class CPersistStorage;

// Loading of text values, protected passwords, and whole objects kept in a
// file in the binary stream form.
class UPersistUtils {
public:
    static constexpr const char* kFileRootTag = "Settings";

    // A text value of any storage; with the XML reader a missing value leaves
    // the text as it was.
    static void Load(CPersistStorage& storage, const char* key, CString& text);

    // A password in a form for storing: protected for the current user by the
    // system's data protection and written as hexadecimal, so that neither the
    // clear text nor any key lies in a file. Empty gives empty.
    static CString Encrypt(const char* password);
    // The password back; empty for an empty text or one that does not
    // unprotect (another user, another machine, a damaged value).
    static CString Decrypt(const char* protectedText);
    // Loads the protected text under key and decrypts it; missing gives empty.
    static void DecryptLoad(CPersistStorage& storage, const char* key, CString& password);

    // A text into a buffer of size bytes: whole when it fits, else cut to
    // size - 1 bytes, never inside a double-byte character; always ended by
    // a zero. Nothing for a size of 0.
    static void CopyText(const CString& text, char* buffer, ULONG size);

    // Upper-case hexadecimal, two digits per byte, of any length.
    static CString HexText(const void* bytes, ULONG len);
    // The text of an integer value: "%d" of its 32 bits, so that the unsigned
    // values above 2^31 read as negative.
    static CString IntegerText(ULONG value);
    // The text of a double: "%f", six decimals.
    static CString DoubleText(double value);

    // The whole object from a binary stream file; false when the file cannot
    // be read, and the object is then untouched.
    static bool Load(const char* path, CPersistObject& object);
    // The whole object to a binary stream file, replacing it only when every
    // byte was written; false otherwise, and the old file stays.
    static bool Save(const char* path, CPersistObject& object);
};
