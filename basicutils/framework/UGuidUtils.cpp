/*
 * Converts GUIDs to and from 36-character dashed text, working on field values, so the text does
 * not depend on how the fields lie in memory.
 */
#include "basicutils/framework/UGuidUtils.h"

#include "basicutils/framework/UHexConverter.h"
#include "basicutils/framework/UStringBuffer.h"

#include <cstring>

namespace {

// Writes the most significant digit first and leaves out just past the last one, ready for the
// next field.
void PutHex(char*& out, unsigned long long value, int digits) {
    for (int i = digits - 1; i >= 0; --i)
        *out++ = UHexConverter::sText[(value >> (4 * i)) & 0xF];
}

unsigned long long ReadHex(const char*& in, int digits) {
    unsigned long long value = 0;
    for (int i = 0; i < digits; ++i)
        value = value * 16 + UHexConverter::MakeBinary(*in++, false);
    return value;
}

} // namespace

char* UGuidUtils::GuidToString(const GUID& guid) {
    static const GUID kNull = {};
    // The null GUID becomes an empty text, which GuidFromString turns back into the null GUID
    // because its length is not 36.
    if (std::memcmp(&guid, &kNull, sizeof(GUID)) == 0)
        return UStringBuffer::Reserve(1);
    // Reserve zeroes the block, so no terminator is written below.
    char* text = UStringBuffer::Reserve(64);
    char* out = text;
    PutHex(out, guid.Data1, 8);
    *out++ = '-';
    PutHex(out, guid.Data2, 4);
    *out++ = '-';
    PutHex(out, guid.Data3, 4);
    *out++ = '-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            *out++ = '-';
        PutHex(out, guid.Data4[i], 2);
    }
    return text;
}

GUID UGuidUtils::GuidFromString(const char* text) {
    GUID guid = {};
    // The length check comes first, so the dash positions and all later reads lie inside the text.
    if (!text || std::strlen(text) != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-')
        return guid;
    const char* in = text;
    guid.Data1 = static_cast<DWORD>(ReadHex(in, 8));
    ++in;
    guid.Data2 = static_cast<WORD>(ReadHex(in, 4));
    ++in;
    guid.Data3 = static_cast<WORD>(ReadHex(in, 4));
    ++in;
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            ++in;
        guid.Data4[i] = static_cast<BYTE>(ReadHex(in, 2));
    }
    return guid;
}
