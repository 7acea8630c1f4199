#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/framework/CPointerList.h"
#include <afx.h>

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
    virtual void Write(CHandle &out) const;
    // Parses the element whose "<" lies just before text and gives the
    // position after its end (or the end of the text when it does not close);
    // null when elements nest deeper than kMaxDepth. An element with children
    // has no text.
    virtual const char *Parse(const char *text);

    // The tag of a key: trailing spaces removed, every other space made "_".
    static CString MakeTag(const char *key);

    void SetName(const char *key) { mName = MakeTag(key); }
    const CString &GetName() const { return mName; }
    void SetText(const char *text) { mText = text; }
    const CString &GetText() const { return mText; }
    CXmlElement *GetParent() const { return mParent; }
    int GetChildCount() const { return mChildren.GetItemCount(); }
    CXmlElement *GetChild(int index) const { return static_cast<CXmlElement *>(mChildren.GetAt(index)); }

    void Clear();
    void AddChild(CXmlElement *child);
    CXmlElement *AddChild(const char *key);
    CXmlElement *AddChild(const char *key, const char *text);
    // The first child whose tag equals the key's tag; created empty when
    // missing and create is set, else null.
    CXmlElement *FindChild(const char *key, bool create);

    // The XML 1.0 escapes of "&", "<" and ">".
    static void AppendEscaped(CHandle &out, const char *text, int len);
    // The five predefined entities replaced; any other "&" is kept.
    static CString Unescape(const char *text, int len);

private:
    CXmlElement(const CXmlElement &) = delete;
    CXmlElement &operator=(const CXmlElement &) = delete;

    enum { kIndexedChildren = 16 };
    void BuildIndex();

    CString mName;
    CString mText;
    CXmlElement *mParent;
    CPointerList mChildren;
    // The first child of each tag, built by the first lookup in an element
    // with many children, so that loading a large list does not search the
    // list once per item.
    std::unique_ptr<std::unordered_map<std::string, CXmlElement *>> mIndex;
};

// The root element of a file, written and parsed behind the header line.
class CXmlDocument : public CXmlElement {
public:
    static constexpr const char *kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

    void Write(CHandle &out) const override;
    // Null when the text does not begin with the header.
    const char *Parse(const char *text) override;
};
