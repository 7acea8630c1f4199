#pragma once

#include "basicutils/framework/CPointerList.h"
#include "basicutils/video/EColorFormat.h"

// One output format a colour processing filter can offer: the format, its row
// order and whether it goes with the second form of the video header.
class CColorFormatEntry {
public:
    CColorFormatEntry() = default;
    virtual ~CColorFormatEntry() = default;

    void SetColor(EColorFormat c) { mColor = c; }
    EColorFormat GetColor() const { return mColor; }
    void SetTopDown(bool v) { mTopDown = v; }
    bool GetTopDown() const { return mTopDown; }
    void SetVideoInfo2(bool v) { mVideoInfo2 = v; }
    bool GetVideoInfo2() const { return mVideoInfo2; }

private:
    EColorFormat mColor = kColorUnknown;
    bool mTopDown = true;
    bool mVideoInfo2 = false;
};

// The ordered formats an output pin offers, given the input format, a
// requested output format and three switches.
class CColorFormatList {
public:
    CColorFormatList();
    CColorFormatList(const CColorFormatList& other);
    CColorFormatList& operator=(const CColorFormatList& other);
    virtual ~CColorFormatList();

    void SetOutputColor(EColorFormat c);
    void SetInputColor(EColorFormat c);
    void SetRgbOnly(bool v);
    void SetTopDownOnly(bool v);
    void SetAllowVideoInfo2(bool v);
    bool GetRgbOnly() const { return mRgbOnly; }
    bool GetTopDownOnly() const { return mTopDownOnly; }
    bool GetAllowVideoInfo2() const { return mAllowVideoInfo2; }

    void Update();
    void Update(const CValueList& formats);
    int GetCount() const { return mOffered.GetItemCount(); }
    bool GetAt(int index, EColorFormat& color, bool& topDown, bool& videoInfo2) const;
    void Add(EColorFormat color, bool topDown, bool videoInfo2);

private:
    CColorFormatEntry* Entry(int i) const { return static_cast<CColorFormatEntry*>(mAll.GetAt(i)); }
    void AddPreferred();
    void AddFamily(bool rgb);
    bool Accept(const CColorFormatEntry* e, bool preferred) const;
    void DeleteAll();

    CPointerList mAll;
    CPointerList mOffered;
    EColorFormat mOutputColor = kColorUnknown;
    EColorFormat mInputColor = kColorUnknown;
    bool mRgbOnly = false;
    bool mTopDownOnly = false;
    bool mAllowVideoInfo2 = true;
    bool mDirty = true;
};
