/*
 * Keeps a list of colour formats and offers those that pass the current settings, in order of
 * preference. mAll owns the entries, while mOffered only borrows pointers to the accepted ones.
 * The setters just mark the offer as dirty, so one of the Update methods has to run before GetAt
 * reflects a change. The input colour is offered first, then the output colour, then other
 * formats.
 */
#include "basicutils/video/CColorFormatList.h"

#include "basicutils/video/UColorSpace.h"

CColorFormatList::CColorFormatList() {
    // The order of adding is the order of offering within a group. RGB formats get all four
    // combinations of direction and VideoInfo2, the others are top-down only: 5 * 4 + 10 * 2 + 2 =
    // 42 entries.
    static const EColorFormat rgb[] = {kColorArgb32, kColorRgb32, kColorRgb24, kColorRgb555, kColorRgb565};
    for (EColorFormat c : rgb) {
        Add(c, false, true);
        Add(c, false, false);
        Add(c, true, true);
        Add(c, true, false);
    }
    static const EColorFormat yuv[] = {kColorUyvy, kColorYuy2, kColorYvyu, kColorIyuv, kColorYv12,
                                       kColorI420, kColorYvu9, kColorY411, kColorY211, kColorIf09};
    for (EColorFormat c : yuv) {
        Add(c, true, true);
        Add(c, true, false);
    }
    Add(kColorAyuv, true, true);
    Add(kColorAyuv, true, false);
}

// Does not fill the list with the default entries; assignment supplies them all from the other
// list.
CColorFormatList::CColorFormatList(const CColorFormatList& other) { *this = other; }

CColorFormatList& CColorFormatList::operator=(const CColorFormatList& other) {
    if (this == &other)
        return *this;
    DeleteAll();
    for (int i = 0; i < other.mAll.GetItemCount(); ++i) {
        // Entries are created anew because each list deletes its own.
        const CColorFormatEntry* e = other.Entry(i);
        Add(e->GetColor(), e->GetTopDown(), e->GetVideoInfo2());
    }
    mOutputColor = other.mOutputColor;
    mInputColor = other.mInputColor;
    mRgbOnly = other.mRgbOnly;
    mTopDownOnly = other.mTopDownOnly;
    mAllowVideoInfo2 = other.mAllowVideoInfo2;
    mDirty = true; // the offered entries point into the other list: rebuild
    return *this;
}

CColorFormatList::~CColorFormatList() { DeleteAll(); }

void CColorFormatList::DeleteAll() {
    // The borrowed pointers go first, so none outlives its entry.
    mOffered.RemoveAll();
    for (int i = 0; i < mAll.GetItemCount(); ++i)
        delete Entry(i);
    mAll.RemoveAll();
}

void CColorFormatList::SetOutputColor(EColorFormat c) {
    if (c != mOutputColor) {
        mOutputColor = c;
        mDirty = true;
    }
}

void CColorFormatList::SetInputColor(EColorFormat c) {
    if (c != mInputColor) {
        mInputColor = c;
        mDirty = true;
    }
}

void CColorFormatList::SetRgbOnly(bool v) {
    if (v != mRgbOnly) {
        mRgbOnly = v;
        mDirty = true;
    }
}

void CColorFormatList::SetTopDownOnly(bool v) {
    if (v != mTopDownOnly) {
        mTopDownOnly = v;
        mDirty = true;
    }
}

void CColorFormatList::SetAllowVideoInfo2(bool v) {
    if (v != mAllowVideoInfo2) {
        mAllowVideoInfo2 = v;
        mDirty = true;
    }
}

void CColorFormatList::Add(EColorFormat color, bool topDown, bool videoInfo2) {
    CColorFormatEntry* e = new CColorFormatEntry;
    e->SetColor(color);
    e->SetTopDown(topDown);
    e->SetVideoInfo2(videoInfo2);
    mAll.Add(e);
}

bool CColorFormatList::Accept(const CColorFormatEntry* e, bool preferred) const {
    // A set output colour shuts out every colour but itself and the input colour. Preferred
    // entries skip this test but still have to pass the three below.
    if (mOutputColor != kColorUnknown && !preferred && e->GetColor() != mOutputColor &&
        e->GetColor() != mInputColor)
        return false;
    if (mRgbOnly && !UColorSpace::IsRgb(e->GetColor()))
        return false;
    if (mTopDownOnly && !e->GetTopDown())
        return false;
    if (!mAllowVideoInfo2 && e->GetVideoInfo2())
        return false;
    return true;
}

void CColorFormatList::AddPreferred() {
    mOffered.RemoveAll();
    const EColorFormat preferred[] = {mInputColor, mOutputColor};
    for (EColorFormat c : preferred) {
        if (c == kColorUnknown)
            continue;
        for (int i = 0; i < mAll.GetItemCount(); ++i)
            if (Entry(i)->GetColor() == c && Accept(Entry(i), true))
                mOffered.Add(Entry(i));
    }
}

void CColorFormatList::AddFamily(bool rgb) {
    for (int i = 0; i < mAll.GetItemCount(); ++i) {
        CColorFormatEntry* e = Entry(i);
        const EColorFormat c = e->GetColor();
        const bool inFamily = rgb ? UColorSpace::IsRgb(c) : UColorSpace::IsYuv(c);
        // AddPreferred has already dealt with the input and output colours, so they are left out
        // here to avoid offering them again.
        if (inFamily && c != mInputColor && c != mOutputColor && Accept(e, false))
            mOffered.Add(e);
    }
}

void CColorFormatList::Update() {
    if (!mDirty)
        return;
    AddPreferred();
    // With an output colour set, only the preferred entries are offered. Otherwise the input's own
    // family comes first: a YUY2 input lists the YUV formats before the RGB ones.
    if (mOutputColor == kColorUnknown) {
        const bool yuvFirst = UColorSpace::IsYuv(mInputColor);
        AddFamily(!yuvFirst);
        AddFamily(yuvFirst);
    }
    mDirty = false;
}

void CColorFormatList::Update(const CValueList& formats) {
    // Both Update methods share this flag, so whichever runs first clears it; passing different
    // formats does not by itself cause a rebuild.
    if (!mDirty)
        return;
    AddPreferred();
    for (int i = 0; i < mAll.GetItemCount(); ++i) {
        CColorFormatEntry* e = Entry(i);
        if (formats.GetIndex(e->GetColor()) >= 0 && Accept(e, false))
            mOffered.Add(e);
    }
    mDirty = false;
}

bool CColorFormatList::GetAt(int index, EColorFormat& color, bool& topDown, bool& videoInfo2) const {
    // The index counts offered entries, not all entries. On false the three results keep their old
    // values.
    if (index < 0 || index >= mOffered.GetItemCount())
        return false;
    const CColorFormatEntry* e = static_cast<const CColorFormatEntry*>(mOffered.GetAt(index));
    color = e->GetColor();
    topDown = e->GetTopDown();
    videoInfo2 = e->GetVideoInfo2();
    return true;
}
