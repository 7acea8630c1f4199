#include "mfcutils/persist/CXmlElement.h"

#include <cstring>
#include <vector>

namespace {

const char kLineEnd[] = "\r\n";

void AppendText(CHandle &out, const char *text) { out.Append(text, static_cast<DWORD>(std::strlen(text))); }

void AppendTag(CHandle &out, const char *open, const CString &name, const char *close) {
    AppendText(out, open);
    out.Append(static_cast<LPCSTR>(name), static_cast<DWORD>(name.GetLength()));
    AppendText(out, close);
}

const struct {
    const char *entity;
    char character;
} kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

} // namespace

CXmlElement::CXmlElement() : mParent(nullptr) {}

CXmlElement::~CXmlElement() { Clear(); }

CString CXmlElement::MakeTag(const char *key) {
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
    mIndex.reset();
    std::vector<CXmlElement *> doomed;
    for (int i = 0; i < GetChildCount(); ++i)
        doomed.push_back(GetChild(i));
    mChildren.RemoveAll();
    while (!doomed.empty()) {
        CXmlElement *e = doomed.back();
        doomed.pop_back();
        for (int i = 0; i < e->GetChildCount(); ++i)
            doomed.push_back(e->GetChild(i));
        e->mChildren.RemoveAll();
        delete e;
    }
}

void CXmlElement::AddChild(CXmlElement *child) {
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

void CXmlElement::BuildIndex() {
    mIndex.reset(new std::unordered_map<std::string, CXmlElement *>);
    mIndex->reserve(static_cast<size_t>(GetChildCount()));
    for (int i = 0; i < GetChildCount(); ++i) {
        const CString &name = GetChild(i)->mName;
        mIndex->emplace(std::string(name, name.GetLength()), GetChild(i));
    }
}

CXmlElement *CXmlElement::AddChild(const char *key) {
    CXmlElement *child = new CXmlElement;
    child->SetName(key);
    AddChild(child);
    return child;
}

CXmlElement *CXmlElement::AddChild(const char *key, const char *text) {
    CXmlElement *child = AddChild(key);
    child->SetText(text);
    return child;
}

CXmlElement *CXmlElement::FindChild(const char *key, bool create) {
    CString tag = MakeTag(key);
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

void CXmlElement::Write(CHandle &out) const {
    if (mName.IsEmpty())
        return;
    if (!mText.IsEmpty()) {
        AppendTag(out, "<", mName, ">");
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

void CXmlElement::AppendEscaped(CHandle &out, const char *text, int len) {
    int run = 0; // start of the characters not yet appended
    for (int i = 0; i < len; ++i) {
        const char *escape = text[i] == '&'   ? "&amp;"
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

CString CXmlElement::Unescape(const char *text, int len) {
    CString result;
    char *out = result.GetBuffer(len + 1);
    int n = 0;
    for (int i = 0; i < len;) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto &e : kEntities) {
                int elen = static_cast<int>(std::strlen(e.entity));
                if (i + elen <= len && std::strncmp(text + i, e.entity, elen) == 0) {
                    out[n++] = e.character;
                    i += elen;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out[n++] = text[i++];
    }
    result.ReleaseBuffer(n);
    return result;
}

// Iterative, so that a file of deeply nested elements cannot exhaust the stack:
// each open element keeps its own scanning state in a frame. Only an element
// without children keeps its text: an object's inner markup, which no load
// asks for, would otherwise be copied once for every level it is nested in.
const char *CXmlElement::Parse(const char *text) {
    struct Frame {
        CXmlElement *element;
        const char *start;     // just after the element's "<"
        const char *slash;     // the last "/" seen by this element, or null
        const char *textStart; // just after the opening tag, null while unnamed
    };
    Clear();
    std::vector<Frame> open;
    open.push_back({this, text, nullptr, nullptr});
    const char *p = text;
    while (*p) {
        Frame &f = open.back();
        char c = *p;
        if (c == '/') {
            f.slash = p++;
        } else if (c == '>' && !f.textStart) {
            if (f.slash && f.slash == p - 1) {
                f.element->mName = MakeTag(CString(f.start, static_cast<int>(f.slash - f.start)));
                ++p;
                open.pop_back();
                if (open.empty())
                    return p;
            } else {
                f.element->mName = MakeTag(CString(f.start, static_cast<int>(p - f.start)));
                f.textStart = ++p;
            }
        } else if (c == '<') {
            const CString &name = f.element->mName;
            int nlen = name.GetLength();
            if (p[1] == '/' && std::strncmp(p + 2, name, nlen) == 0 && p[2 + nlen] == '>') {
                if (f.textStart && f.element->GetChildCount() == 0)
                    f.element->mText = Unescape(f.textStart, static_cast<int>(p - f.textStart));
                p += 3 + nlen;
                open.pop_back();
                if (open.empty())
                    return p;
            } else {
                if (open.size() >= kMaxDepth)
                    return nullptr;
                CXmlElement *child = new CXmlElement;
                f.element->AddChild(child);
                ++p;
                open.push_back({child, p, nullptr, nullptr});
            }
        } else {
            ++p;
        }
    }
    return p;
}

void CXmlDocument::Write(CHandle &out) const {
    if (GetName().IsEmpty())
        return;
    AppendText(out, kHeader);
    AppendText(out, kLineEnd);
    CXmlElement::Write(out);
}

const char *CXmlDocument::Parse(const char *text) {
    static const char kStart[] = "<?xml version=";
    Clear();
    if (std::strncmp(text, kStart, sizeof kStart - 1) != 0)
        return nullptr;
    const char *end = std::strchr(text + sizeof kStart - 1, '>');
    if (!end)
        return nullptr;
    const char *root = std::strchr(end + 1, '<');
    if (!root)
        return nullptr;
    return CXmlElement::Parse(root + 1);
}
