/*
 * Cuts a text into pieces such as tags, text runs, comments and CDATA sections, one per call of
 * Next, each marked by where it begins and ends in the text. The scan position moves forward with
 * every piece until the end is reached, so a caller can loop until kEnd. Markup that is not well
 * formed never stops the scan: the piece is flagged as malformed and the position is set where
 * reading can go on. Matching end tags to start tags is left to the caller.
 */
#include "mfcutils/persist/CXmlScanner.h"

#include <algorithm>
#include <cstring>

namespace {

// A tag's name ends at white space, at ">", at "<" and at the "/" of "/>":
// any other "/" belongs to it, as it always did.
bool EndsName(const char* at, const char* end) {
    char c = *at;
    // In "a/b>" the slash stays in the name, while "a/>" gives the name "a". The test against end
    // comes before the look at the next character.
    return CXmlScanner::IsSpace(c) || c == '>' || c == '<' || c == '\0' ||
           (c == '/' && at + 1 < end && at[1] == '>');
}

} // namespace

bool CXmlScanner::IsBlank(const char* begin, const char* end) {
    for (; begin < end; ++begin)
        if (!IsSpace(*begin))
            return false;
    return true;
}

bool CXmlScanner::At(const char* literal) const {
    size_t n = std::strlen(literal);
    // The length is compared first so that memcmp never reads beyond mEnd.
    return static_cast<size_t>(mEnd - mAt) >= n && std::memcmp(mAt, literal, n) == 0;
}

bool CXmlScanner::SkipPast(const char* literal) {
    size_t n = std::strlen(literal);
    const char* found = std::search(mAt, mEnd, literal, literal + n);
    if (found == mEnd) {
        mAt = mEnd;
        return false;
    }
    mAt = found + n;
    return true;
}

void CXmlScanner::SkipSpaces() {
    while (mAt < mEnd && IsSpace(*mAt))
        ++mAt;
}

CXmlScanner::SPiece CXmlScanner::Next() {
    if (mAt >= mEnd)
        return Piece(kEnd, mEnd, mEnd);
    const char* start = mAt;
    if (*mAt != '<') {
        mAt = std::find(mAt, mEnd, '<');
        return Piece(kText, start, mAt);
    }
    if (At("<!--")) {
        // The search starts behind the opening, so its own two hyphens cannot serve as the closing
        // ones: "<!-->" is still open.
        mAt += 4;
        bool closed = SkipPast("-->");
        return Piece(kComment, start, mAt, !closed);
    }
    if (At("<![CDATA[")) {
        mAt += 9;
        const char* content = mAt;
        bool closed = SkipPast("]]>");
        // The content excludes the closing "]]>" when there is one; an unclosed section gives
        // everything up to the end of the text.
        return Piece(kCData, content, closed ? mAt - 3 : mAt, !closed);
    }
    if (At("<!DOCTYPE"))
        return Doctype();
    // This general form must come after the comment, CDATA and DOCTYPE tests, which begin with the
    // same two characters.
    if (At("<!")) {
        bool closed = SkipPast(">");
        return Piece(kOther, start, mAt, !closed);
    }
    if (At("<?")) {
        mAt += 2;
        bool closed = SkipPast("?>");
        return Piece(kInstruction, start, mAt, !closed);
    }
    if (At("</")) {
        mAt += 2;
        return EndTag();
    }
    ++mAt;
    SPiece tag = StartTag();
    if (tag.begin == tag.end && !tag.empty) {
        // No name: a bare "<", kept as a character of the text around it.
        mAt = start + 1;
        return Piece(kText, start, mAt, true);
    }
    return tag;
}

CXmlScanner::SPiece CXmlScanner::StartTag() {
    const char* name = mAt;
    while (mAt < mEnd && !EndsName(mAt, mEnd))
        ++mAt;
    SPiece tag = Piece(kStartTag, name, mAt);
    if (tag.begin == tag.end) {
        tag.malformed = true;
        if (mAt >= mEnd || *mAt == '<' || IsSpace(*mAt) || *mAt == '\0')
            return tag;
    }
    if (!ReadAttributes(tag.empty)) {
        tag.malformed = true;
        // Read past what remains of the tag.
        while (mAt < mEnd && *mAt != '>' && *mAt != '<')
            ++mAt;
        if (mAt < mEnd && *mAt == '>') {
            // An attribute without a value, as in "<a b/>", fails in ReadAttributes before the
            // slash is judged, so whether the element is empty is decided here from the character
            // before ">".
            tag.empty = mAt[-1] == '/';
            ++mAt;
        }
    }
    return tag;
}

bool CXmlScanner::ReadAttributes(bool& empty) {
    empty = false;
    for (;;) {
        SkipSpaces();
        if (mAt >= mEnd)
            return false;
        if (*mAt == '>') {
            ++mAt;
            return true;
        }
        if (At("/>")) {
            mAt += 2;
            empty = true;
            return true;
        }
        const char* name = mAt;
        while (mAt < mEnd && !IsSpace(*mAt) && *mAt != '=' && *mAt != '>' && *mAt != '/' && *mAt != '<' &&
               *mAt != '\0')
            ++mAt;
        if (mAt == name)
            return false;
        SkipSpaces();
        if (mAt >= mEnd || *mAt != '=')
            return false;
        ++mAt;
        SkipSpaces();
        if (mAt >= mEnd || (*mAt != '"' && *mAt != '\''))
            return false;
        const char* value = ++mAt;
        // The character before the value is its opening quote, so only the same kind closes it and
        // "it's" may stand in double quotes. An unclosed value takes the position to the end of
        // the text.
        mAt = std::find(mAt, mEnd, mAt[-1]);
        // A "<" inside the quotes makes the tag malformed, but the position is already at the
        // closing quote, so the rest of the value is not mistaken for a new tag.
        if (mAt >= mEnd || std::find(value, mAt, '<') != mAt || std::find(value, mAt, '\0') != mAt)
            return false;
        ++mAt;
        // Attributes need white space between them: a="1"b="2" is refused at the b.
        if (mAt < mEnd && !IsSpace(*mAt) && *mAt != '>' && *mAt != '/')
            return false;
    }
}

CXmlScanner::SPiece CXmlScanner::EndTag() {
    const char* name = mAt;
    while (mAt < mEnd && !IsSpace(*mAt) && *mAt != '>' && *mAt != '<' && *mAt != '\0')
        ++mAt;
    SPiece tag = Piece(kEndTag, name, mAt, name == mAt);
    SkipSpaces();
    if (mAt < mEnd && *mAt == '>') {
        ++mAt;
        return tag;
    }
    // The name already read is kept, so "</a b>" still closes "a" but is flagged.
    tag.malformed = true;
    while (mAt < mEnd && *mAt != '>' && *mAt != '<')
        ++mAt;
    if (mAt < mEnd && *mAt == '>')
        ++mAt;
    return tag;
}

// The internal subset may hold quoted texts and comments with any character
// in them; the declaration ends at the first ">" outside all of them.
CXmlScanner::SPiece CXmlScanner::Doctype() {
    const char* start = mAt;
    mAt += 9;
    bool subset = false;
    while (mAt < mEnd) {
        char c = *mAt;
        // Quotes are tested first: in <!DOCTYPE a [<!ENTITY b "]>">]> the quoted "]>" is jumped
        // over and the declaration ends at the last ">".
        if (c == '"' || c == '\'') {
            mAt = std::find(mAt + 1, mEnd, c);
            if (mAt < mEnd)
                ++mAt;
        } else if (subset && At("<!--")) {
            // Skipping the comment whole keeps an apostrophe in it from being taken as an opening
            // quote.
            mAt += 4;
            SkipPast("-->");
        } else if (c == '[') {
            subset = true;
            ++mAt;
        } else if (c == ']') {
            subset = false;
            ++mAt;
        } else if (c == '>' && !subset) {
            ++mAt;
            return Piece(kDoctype, start, mAt);
        } else {
            ++mAt;
        }
    }
    return Piece(kDoctype, start, mAt, true);
}
