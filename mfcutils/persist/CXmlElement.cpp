/*
 * Keeps a tree of named elements, each with a text or children, and converts it to and from XML
 * text. CXmlDocument adds the header line and checks what stands around the root element. Parsing
 * takes pieces from one CXmlScanner that the document and ParseFrom share, so each goes on where
 * the other stopped. Damaged input is mostly read as far as possible: the element concerned is
 * marked and keeps no text, and the root records that damage was found. A null result means that
 * the header or root is missing or the nesting is too deep.
 */
#include "mfcutils/persist/CXmlElement.h"

#include "mfcutils/persist/CXmlScanner.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

const char kLineEnd[] = "\r\n";

void AppendText(CHandle& out, const char* text) { out.Append(text, static_cast<DWORD>(std::strlen(text))); }

void AppendTag(CHandle& out, const char* open, const CString& name, const char* close) {
    AppendText(out, open);
    out.Append(static_cast<LPCSTR>(name), static_cast<DWORD>(name.GetLength()));
    AppendText(out, close);
}

const struct {
    const char* entity;
    char character;
} kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

} // namespace

CXmlElement::CXmlElement() : mParent(nullptr), mDamaged(false), mDamageFound(false) {}

CXmlElement::~CXmlElement() { Clear(); }

// Turns a key into a tag name: "Window Size " becomes "Window_Size". FindChild converts its key
// the same way before comparing.
CString CXmlElement::MakeTag(const char* key) {
    CString tag(key ? key : "");
    tag.TrimRight(' ');
    tag.Replace(' ', '_');
    return tag;
}

// Descendants are deleted from a work list rather than recursively, as deep
// as a parsed file may nest.
void CXmlElement::Clear() {
    mName.Empty();
    mText.Empty();
    mDamaged = false;
    mDamageFound = false;
    mIndex.reset();
    std::vector<CXmlElement*> doomed;
    for (int i = 0; i < GetChildCount(); ++i)
        doomed.push_back(GetChild(i));
    mChildren.RemoveAll();
    while (!doomed.empty()) {
        CXmlElement* e = doomed.back();
        doomed.pop_back();
        for (int i = 0; i < e->GetChildCount(); ++i)
            doomed.push_back(e->GetChild(i));
        // Emptied before the delete, so that the Clear in the destructor finds no children and
        // does not recurse.
        e->mChildren.RemoveAll();
        delete e;
    }
}

// Takes ownership: the child is deleted when this element is cleared.
void CXmlElement::AddChild(CXmlElement* child) {
    child->mParent = this;
    mChildren.Add(child);
    if (!mIndex)
        return;
    // A parsed child gets its name later: the index is built again then.
    if (child->mName.IsEmpty())
        mIndex.reset();
    else
        mIndex->emplace(std::string(child->mName, child->mName.GetLength()), child);
}

// A repeated name keeps its first child, because emplace does not replace an entry. The linear
// search in FindChild gives the same child.
void CXmlElement::BuildIndex() {
    mIndex.reset(new std::unordered_map<std::string, CXmlElement*>);
    mIndex->reserve(static_cast<size_t>(GetChildCount()));
    for (int i = 0; i < GetChildCount(); ++i) {
        const CString& name = GetChild(i)->mName;
        mIndex->emplace(std::string(name, name.GetLength()), GetChild(i));
    }
}

CXmlElement* CXmlElement::AddChild(const char* key) {
    CXmlElement* child = new CXmlElement;
    child->SetName(key);
    AddChild(child);
    return child;
}

CXmlElement* CXmlElement::AddChild(const char* key, const char* text) {
    CXmlElement* child = AddChild(key);
    child->SetText(text);
    return child;
}

CXmlElement* CXmlElement::FindChild(const char* key, bool create) {
    CString tag = MakeTag(key);
    // The index is built at the first search once there are enough children to be worth it;
    // AddChild then keeps it up to date or drops it.
    if (GetChildCount() >= kIndexedChildren) {
        if (!mIndex)
            BuildIndex();
        auto found = mIndex->find(std::string(tag, tag.GetLength()));
        if (found != mIndex->end())
            return found->second;
    } else {
        for (int i = 0; i < GetChildCount(); ++i)
            if (GetChild(i)->mName == tag)
                return GetChild(i);
    }
    return create ? AddChild(tag) : nullptr;
}

void CXmlElement::Write(CHandle& out) const {
    if (mName.IsEmpty())
        return;
    // A text takes precedence: children of an element that also has a text are not written.
    if (!mText.IsEmpty()) {
        AppendTag(out, "<", mName, ">");
        // No line break goes between the tags and the text, as it would be read back as part of
        // the value.
        AppendEscaped(out, mText, mText.GetLength());
        AppendTag(out, "</", mName, ">");
        AppendText(out, kLineEnd);
    } else if (GetChildCount() > 0) {
        AppendTag(out, "<", mName, ">\r\n");
        for (int i = 0; i < GetChildCount(); ++i)
            GetChild(i)->Write(out);
        AppendTag(out, "</", mName, ">\r\n");
    } else {
        AppendTag(out, "<", mName, " />\r\n");
    }
}

// Copies unescaped characters in runs: for "a<b" it appends "a", then "&lt;", then "b". Quotes can
// stay, since the result stands between tags and not in an attribute.
void CXmlElement::AppendEscaped(CHandle& out, const char* text, int len) {
    int run = 0; // start of the characters not yet appended
    for (int i = 0; i < len; ++i) {
        const char* escape = text[i] == '&'   ? "&amp;"
                             : text[i] == '<' ? "&lt;"
                             : text[i] == '>' ? "&gt;"
                                              : nullptr;
        if (!escape)
            continue;
        out.Append(text + run, static_cast<DWORD>(i - run));
        AppendText(out, escape);
        run = i + 1;
    }
    out.Append(text + run, static_cast<DWORD>(len - run));
}

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

// The characters XML 1.0 allows: no control characters but tab, line feed and carriage return, and
// no surrogates.
bool IsXmlCharacter(ULONG c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of a reference "&#...;" or "&#x...;" at text in the ANSI
// code page; length is the reference's. False when it is not one, or names
// no character that the code page holds (the text then keeps it).
bool CharacterReference(const char* text, int len, int& length, CString& character, bool& damaged) {
    bool hex = len > 2 && text[2] == 'x';
    int i = hex ? 3 : 2;
    ULONG code = 0;
    int digits = 0;
    for (; i < len; ++i, ++digits) {
        char c = text[i];
        int value = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (value < 0)
            break;
        // Eight digits are the most that fit 32 bits in hex. Further digits are only counted, so
        // that the scan still reaches the semicolon.
        if (digits < 8)
            code = code * (hex ? 16 : 10) + static_cast<ULONG>(value);
    }
    // Not in the form of a reference: damaged stays unset and the caller keeps the characters as
    // ordinary text.
    if (digits == 0 || i >= len || text[i] != ';')
        return false;
    length = i + 1;
    // Set ahead of the checks, so that each failing return below reports damage; only success
    // clears it.
    damaged = true;
    // Seven digits are enough for the highest character, 1114111 in decimal or 10FFFF in hex.
    // Leading zeros count as digits too.
    if (digits > 7 || !IsXmlCharacter(code))
        return false;
    WCHAR wide[2];
    int units = 1;
    // WCHAR has 16 bits, so higher characters need a surrogate pair: 0x1F600 less 0x10000 is
    // 0xF600, which gives 0xD83D and 0xDE00.
    if (code >= 0x10000) {
        wide[0] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
        wide[1] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
        units = 2;
    } else {
        wide[0] = static_cast<WCHAR>(code);
    }
    char bytes[8];
    BOOL defaulted = FALSE;
    // Without the flag, Windows could silently put a similar character in place of one the code
    // page lacks; defaulted tells when the default character was used.
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, bytes, sizeof bytes, nullptr,
                                &defaulted);
    if (n <= 0 || defaulted)
        return false;
    character = CString(bytes, n);
    damaged = false;
    return true;
}

} // namespace

// Replaces references in one pass without reading its output again, so "&amp;lt;" gives "&lt;" and
// not "<". It only ever sets damaged, so the caller must initialise it.
CString CXmlElement::Decode(const char* text, int len, bool declaredEntities, bool& damaged) {
    CString result;
    // Enough room, as no replacement is longer than its reference: the four characters of "&lt;"
    // become one.
    char* out = result.GetBuffer(len + 1);
    int n = 0;
    for (int i = 0; i < len;) {
        if (text[i] == '\0') {
            // A zero byte is no character of any text: it is left out.
            damaged = true;
            ++i;
            continue;
        }
        if (text[i] != '&') {
            out[n++] = text[i++];
            continue;
        }
        bool replaced = false;
        for (const auto& e : kEntities) {
            int elen = static_cast<int>(std::strlen(e.entity));
            if (i + elen <= len && std::strncmp(text + i, e.entity, elen) == 0) {
                out[n++] = e.character;
                i += elen;
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        if (i + 1 < len && text[i + 1] == '#') {
            int length = 0;
            CString character;
            bool bad = false;
            if (CharacterReference(text + i, len - i, length, character, bad)) {
                for (int k = 0; k < character.GetLength(); ++k)
                    out[n++] = character[k];
                i += length;
                continue;
            }
            damaged = damaged || bad;
        } else if (declaredEntities) {
            // A named reference the document may declare: its replacement is
            // not known here.
            int j = i + 1;
            while (j < len && IsNameCharacter(text[j]))
                ++j;
            if (j > i + 1 && j < len && text[j] == ';')
                damaged = true;
        }
        // An ampersand that was not replaced is kept as it stands, and reading goes on with the
        // character after it.
        out[n++] = text[i++];
    }
    result.ReleaseBuffer(n);
    return result;
}

// Parses a single element without a header. A null end means that the text is zero-terminated; the
// result is the position behind the element.
const char* CXmlElement::Parse(const char* text, const char* end) {
    if (!end)
        end = text + std::strlen(text);
    CXmlScanner scanner(text, end);
    CXmlScanner::SPiece tag = scanner.StartTag();
    return ParseFrom(scanner, tag.begin, static_cast<int>(tag.end - tag.begin), tag.empty, tag.malformed,
                     false);
}

// Iterative, so that a file of deeply nested elements cannot exhaust the
// stack: each open element keeps its text so far in a frame. Only an element
// without children keeps its text; white space between children is the
// file's layout.
const char* CXmlElement::ParseFrom(CXmlScanner& scanner, const char* name, int nameLength, bool empty,
                                   bool malformed, bool declaredEntities) {
    struct Frame {
        CXmlElement* element;
        CString text;
        bool hasChildren;
    };
    Clear();
    mName = CString(name, nameLength);
    // mDamaged concerns this element alone, while mDamageFound on the element being parsed covers
    // everything below it.
    mDamaged = malformed;
    mDamageFound = malformed;
    if (empty)
        return scanner.Position();
    std::vector<Frame> open;
    open.push_back({this, CString(), false});
    auto damage = [this](CXmlElement* element) {
        element->mDamaged = true;
        mDamageFound = true;
    };
    // The frame's element ends: a leaf takes its text only when it was read
    // whole (a value cut short or damaged may read as another value).
    auto finish = [&](Frame& f, bool whole) {
        if (whole && !f.hasChildren && !f.element->mDamaged)
            f.element->mText = f.text;
        if (!whole)
            damage(f.element);
    };
    auto addText = [&](Frame& f, const CString& text) {
        if (!f.hasChildren)
            f.text += text;
        else if (!CXmlScanner::IsBlank(text, static_cast<LPCSTR>(text) + text.GetLength()))
            damage(f.element);
    };
    for (;;) {
        // The reference is valid only until open grows or shrinks, so the cases below change the
        // list after their last use of it.
        Frame& f = open.back();
        CXmlScanner::SPiece piece = scanner.Next();
        switch (piece.kind) {
        case CXmlScanner::kEnd:
            // The input ended early: every element still open is marked damaged, and a leaf among
            // them loses its partial text.
            while (!open.empty()) {
                finish(open.back(), false);
                open.pop_back();
            }
            return scanner.Position();
        case CXmlScanner::kText:
        case CXmlScanner::kCData: {
            bool bad = piece.malformed;
            int len = static_cast<int>(piece.end - piece.begin);
            // CDATA is literal, so an "&lt;" in it stays four characters.
            addText(f, piece.kind == CXmlScanner::kCData ? CString(piece.begin, len)
                                                         : Decode(piece.begin, len, declaredEntities, bad));
            if (bad)
                damage(f.element);
            break;
        }
        case CXmlScanner::kComment:
        case CXmlScanner::kInstruction:
            if (piece.malformed)
                damage(f.element);
            break;
        case CXmlScanner::kDoctype:
        case CXmlScanner::kOther:
            damage(f.element);
            break;
        case CXmlScanner::kStartTag: {
            // The limit counts the root, and at the limit even an empty child is refused. What was
            // parsed so far stays in the tree.
            if (open.size() >= kMaxDepth)
                return nullptr;
            Frame* parent = &f;
            // In "<a><b>1<c>2</c></a>", b ends as damaged at "<c>" without its "1", and c becomes
            // a child of a.
            if (!f.hasChildren &&
                !CXmlScanner::IsBlank(f.text, static_cast<LPCSTR>(f.text) + f.text.GetLength())) {
                // No element of the file form holds a text and elements: a
                // value whose end tag is missing ends here, and what follows
                // is its parent's.
                if (open.size() > 1) {
                    finish(f, false);
                    open.pop_back();
                    parent = &open.back();
                } else {
                    // The root has no parent to pass the child to, so it takes the child itself
                    // and its text is dropped below.
                    damage(f.element);
                }
            }
            if (!parent->hasChildren) {
                parent->text.Empty();
                parent->hasChildren = true;
            }
            CXmlElement* child = new CXmlElement;
            child->mName = CString(piece.begin, static_cast<int>(piece.end - piece.begin));
            // Added before anything else can end the parse, so the tree already owns the child on
            // an early return.
            parent->element->AddChild(child);
            if (piece.malformed)
                damage(child);
            // No end tag follows an empty element, so it gets no frame.
            if (!piece.empty)
                open.push_back({child, CString(), false});
            break;
        }
        case CXmlScanner::kEndTag: {
            int nlen = static_cast<int>(piece.end - piece.begin);
            size_t match = open.size();
            // Searches from the innermost element outwards. In "<a><b>1</a>" the end tag matches
            // a, so b is closed first, damaged and without its "1".
            while (match > 0) {
                const CString& openName = open[match - 1].element->mName;
                if (openName.GetLength() == nlen && std::memcmp(openName, piece.begin, nlen) == 0)
                    break;
                --match;
            }
            if (match == 0) {
                // Closes nothing that is open.
                damage(f.element);
                break;
            }
            // Elements it closes that did not end are damaged.
            while (open.size() > match) {
                finish(open.back(), false);
                open.pop_back();
            }
            // A malformed end tag still closes its element, but as damaged.
            finish(open.back(), !piece.malformed);
            open.pop_back();
            if (open.empty())
                return scanner.Position();
            break;
        }
        }
    }
}

void CXmlDocument::Write(CHandle& out) const {
    // Without a root name not even the header is written.
    if (GetName().IsEmpty())
        return;
    AppendText(out, kHeader);
    AppendText(out, kLineEnd);
    CXmlElement::Write(out);
}

const char* CXmlDocument::Parse(const char* text, const char* end) {
    static const char kStart[] = "<?xml version=";
    Clear();
    if (!end)
        end = text + std::strlen(text);
    // The declaration must be the very first bytes; even a blank before it makes the parse fail.
    if (end - text < static_cast<ptrdiff_t>(sizeof kStart - 1) ||
        std::memcmp(text, kStart, sizeof kStart - 1) != 0)
        return nullptr;
    const char* header = std::find(text + sizeof kStart - 1, end, '>');
    if (header == end)
        return nullptr;
    CXmlScanner scanner(header + 1, end);
    bool damaged = false, declaredEntities = false;
    const char* parsed = nullptr;
    // Reads on to the end after the root too, so that stray text, a second root element or a late
    // DOCTYPE is noticed as damage.
    for (;;) {
        CXmlScanner::SPiece piece = scanner.Next();
        if (piece.kind == CXmlScanner::kEnd)
            break;
        if (piece.kind == CXmlScanner::kStartTag && !parsed) {
            parsed = ParseFrom(scanner, piece.begin, static_cast<int>(piece.end - piece.begin), piece.empty,
                               piece.malformed, declaredEntities);
            if (!parsed)
                return nullptr;
            continue;
        }
        // A DOCTYPE may declare entities, so from here on an unknown named reference counts as
        // damage and not as plain text.
        if (piece.kind == CXmlScanner::kDoctype && !parsed)
            declaredEntities = true;
        bool whole = piece.kind == CXmlScanner::kComment || piece.kind == CXmlScanner::kInstruction ||
                     (piece.kind == CXmlScanner::kDoctype && !parsed) ||
                     (piece.kind == CXmlScanner::kText && CXmlScanner::IsBlank(piece.begin, piece.end));
        if (!whole || piece.malformed)
            damaged = true;
    }
    if (!parsed)
        return nullptr;
    // Recorded only now, because ParseFrom starts with Clear and would wipe damage noted ahead of
    // the root.
    if (damaged)
        SetDamageFound();
    // This is the position just behind the root element, not the end of the text.
    return parsed;
}
