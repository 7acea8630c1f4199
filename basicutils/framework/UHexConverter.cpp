/*
 * Writes each byte as two letters, high half first, and reads them back by their position in the
 * chosen 16-letter alphabet. The array forms return blocks of the UStringBuffer ring.
 */
#include "basicutils/framework/UHexConverter.h"

#include "basicutils/framework/UStringBuffer.h"

#include <cstring>

const char UHexConverter::sText[17] = "0123456789ABCDEF";
const char UHexConverter::sEncryptedText[17] = "QWERTYUIOPLKJHGF";

namespace {

const char* Alphabet(bool alt) { return alt ? UHexConverter::sEncryptedText : UHexConverter::sText; }

} // namespace

char* UHexConverter::MakeText(const BYTE* bytes, DWORD len, bool alt) {
    // At most 32767 bytes are converted, giving 65534 letters and a terminator within one request.
    if (len > (UStringBuffer::kMaxRequest - 1) / 2)
        len = (UStringBuffer::kMaxRequest - 1) / 2;
    char* out = UStringBuffer::Reserve(2 * static_cast<size_t>(len) + 1);
    for (DWORD i = 0; i < len; ++i)
        MakeText(bytes + i, out + 2 * i, alt);
    return out;
}

void UHexConverter::MakeText(const BYTE* byte, char* output, bool alt) {
    const char* letters = Alphabet(alt);
    output[0] = letters[*byte >> 4];
    output[1] = letters[*byte & 0xF];
}

BYTE* UHexConverter::MakeData(const char* text, bool alt) {
    size_t len = std::strlen(text);
    if (len / 2 + 1 > UStringBuffer::kMaxRequest)
        len = 2 * (UStringBuffer::kMaxRequest - 1);
    BYTE* out = reinterpret_cast<BYTE*>(UStringBuffer::Reserve(len / 2 + 1));
    // An odd last letter becomes the high half of a final byte: in the plain alphabet "ABC" gives
    // AB C0.
    for (size_t i = 0; 2 * i < len; ++i)
        out[i] = MakeBinary(text + 2 * i, alt);
    return out;
}

BYTE UHexConverter::MakeBinary(const char* twoLetters, bool alt) {
    BYTE high = MakeBinary(twoLetters[0], alt);
    // When the first letter is the terminator, the second is not read.
    BYTE low = twoLetters[0] ? MakeBinary(twoLetters[1], alt) : 0;
    return static_cast<BYTE>(high * 16 + low);
}

BYTE UHexConverter::MakeBinary(char letter, bool alt) {
    // Both alphabets are upper case, so lower-case input is folded first.
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    const char* letters = Alphabet(alt);
    for (BYTE i = 0; i < 16; ++i)
        if (letters[i] == letter)
            return i;
    // A letter outside the alphabet counts as 0.
    return 0;
}
