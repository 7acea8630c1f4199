#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/framework/CPointerList.h"
#include <afx.h>

class CXmlScanner;

#include <memory>
#include <string>
#include <unordered_map>

// One element of the XML files of the persisted objects: a tag and either a
// text (a value) or child elements (an object). Children are owned and kept
// in insertion order.
class CXmlElement {
public:
    // Elements nested deeper than this make a parse fail: every document the
    // program writes stays well inside it (objects nest at most
    // CPersistStorage::kMaxObjectDepth levels, values one more).
    enum { kMaxDepth = 256 };

    CXmlElement();
    virtual ~CXmlElement();

    // Appends the element's lines, each ending in CR LF.
    virtual void Write(CHandle& out) const;
    // Parses the element whose "<" lies just before text and gives the
    // position after its end (or the end of the text when it does not close);
    // null when elements nest deeper than kMaxDepth. The text ends at end, or
    // at its terminating zero when end is null. An element with children has
    // no text. Comments and processing instructions are skipped, attributes
    // read past, CDATA sections taken as text; what cannot be read as the
    // system's file form is read past as well as it can and marks the element
    // that holds it as damaged.
    virtual const char* Parse(const char* text, const char* end = nullptr);

    // The tag of a key: trailing spaces removed, every other space made "_".
    static CString MakeTag(const char* key);

    void SetName(const char* key) { mName = MakeTag(key); }
    const CString& GetName() const { return mName; }
    void SetText(const char* text) { mText = text; }
    const CString& GetText() const { return mText; }
    CXmlElement* GetParent() const { return mParent; }
    int GetChildCount() const { return mChildren.GetItemCount(); }
    CXmlElement* GetChild(int index) const { return static_cast<CXmlElement*>(mChildren.GetAt(index)); }

    void Clear();
    // Whether the parse could not read this element whole: it did not end,
    // or it holds markup or text that is not of the file form.
    bool IsDamaged() const { return mDamaged; }
    // Whether the last Parse of this element found anything damaged in it.
    bool HasDamage() const { return mDamageFound; }
    void AddChild(CXmlElement* child);
    CXmlElement* AddChild(const char* key);
    CXmlElement* AddChild(const char* key, const char* text);
    // The first child whose tag equals the key's tag; created empty when
    // missing and create is set, else null.
    CXmlElement* FindChild(const char* key, bool create);

    // The XML 1.0 escapes of "&", "<" and ">".
    static void AppendEscaped(CHandle& out, const char* text, int len);
    // The five predefined entities and the character references replaced;
    // any other "&" is kept. A character that is not XML or has no
    // character of the ANSI code page, and, when the document declares
    // entities (which are never expanded), a reference to one, keep their
    // text and set damaged.
    static CString Decode(const char* text, int len, bool declaredEntities, bool& damaged);

protected:
    // The element of the start tag just read, up to its end; null when
    // elements nest deeper than kMaxDepth.
    const char* ParseFrom(CXmlScanner& scanner, const char* name, int nameLength, bool empty, bool malformed,
                          bool declaredEntities);
    void SetDamageFound() { mDamageFound = true; }

private:
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;

    enum { kIndexedChildren = 16 };
    void BuildIndex();

    CString mName;
    CString mText;
    CXmlElement* mParent;
    bool mDamaged;
    bool mDamageFound;
    CPointerList mChildren;
    // The first child of each tag, built by the first lookup in an element
    // with many children, so that loading a large list does not search the
    // list once per item.
    std::unique_ptr<std::unordered_map<std::string, CXmlElement*>> mIndex;
};

// The root element of a file, written and parsed behind the header line.
class CXmlDocument : public CXmlElement {
public:
    static constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

    void Write(CHandle& out) const override;
    // Null when the text does not begin with the header or holds no root.
    // Before and after the root only white space, comments, processing
    // instructions and a document type declaration are read as whole.
    const char* Parse(const char* text, const char* end = nullptr) override;
};
