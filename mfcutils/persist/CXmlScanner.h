#pragma once

// Cuts an XML text into its pieces of markup and character data, never
// reading past its end. Markup it cannot read as XML is still stepped over,
// as far as it goes, and flagged, so that the parser can tell the element
// that holds it as damaged and go on with what follows.
class CXmlScanner {
public:
    enum EKind {
        kEnd,         // nothing more
        kText,        // character data, as it stands (references not replaced)
        kCData,       // the content of a CDATA section
        kStartTag,    // the tag's name; attributes are read past
        kEndTag,      // the tag's name
        kComment,     // skipped
        kInstruction, // a processing instruction, skipped
        kDoctype,     // a document type declaration, skipped
        kOther        // "<!" of no kind above, skipped up to its ">"
    };
    struct SPiece {
        EKind kind;
        const char* begin; // the text, the content or the tag's name
        const char* end;
        bool empty;     // a start tag closed by "/>"
        bool malformed; // not written as XML writes it: a bare "<", a tag whose
                        // attributes cannot be read, markup that does not end
    };

    CXmlScanner(const char* text, const char* end) : mAt(text), mEnd(end) {}

    SPiece Next();
    // The start tag whose "<" lies just before the current position.
    SPiece StartTag();
    const char* Position() const { return mAt; }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsBlank(const char* begin, const char* end);

private:
    SPiece Piece(EKind kind, const char* begin, const char* end, bool malformed = false) const {
        return {kind, begin, end, false, malformed};
    }
    bool At(const char* literal) const;
    // Moves past the next occurrence of the literal; false, at the end, when there is none.
    bool SkipPast(const char* literal);
    void SkipSpaces();
    SPiece EndTag();
    SPiece Doctype();
    // Reads the attributes of a start tag up to its ">" or "/>"; false when
    // they are not of the form name="value".
    bool ReadAttributes(bool& empty);

    const char* mAt;
    const char* mEnd;
};
