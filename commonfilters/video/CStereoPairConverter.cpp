/*
 * Turns a left and a right picture into one anaglyph by running two converters over the same
 * output buffer. Input settings go to the converter chosen by index (0 left, 1 right), while
 * output settings go to both. The output colour, grey and filter settings do not reach the
 * converters directly: ApplyPair combines them into one channel format per side whenever one of
 * them changes. Convert then draws left and right in turn, so the finished picture exists only
 * after both passes.
 */
#include "commonfilters/video/CStereoPairConverter.h"

CStereoPairConverter::CStereoPairConverter() : mOutputColor(kColorRgb32), mGrey(0), mFilter(0) {
    // Both converters need a channel format before the first Convert; RGB32 with grey 0 gives
    // kColorChannelMix + 4 and + 5.
    ApplyPair();
}

CStereoPairConverter::~CStereoPairConverter() {}

// An index other than 0 or 1 makes At return null, and the call is then ignored without a report.
void CStereoPairConverter::SetInput(int index, EColorFormat color, WORD width, WORD height) {
    if (CVideoConverter* c = At(index)) {
        c->SetInputColor(color);
        c->SetOriginalWidth(width);
        c->SetOriginalHeight(height);
    }
}

#define QV_INPUT_SETTER(name, type)                                                                          \
    void CStereoPairConverter::name(int index, type v) {                                                     \
        if (CVideoConverter* c = At(index))                                                                  \
            c->name(v);                                                                                      \
    }
QV_INPUT_SETTER(SetInputX, WORD)
QV_INPUT_SETTER(SetInputY, WORD)
QV_INPUT_SETTER(SetInputWidth, WORD)
QV_INPUT_SETTER(SetInputHeight, WORD)
QV_INPUT_SETTER(SetInputImageWidth, WORD)
QV_INPUT_SETTER(SetInputImageHeight, WORD)
QV_INPUT_SETTER(SetInputTopDown, bool)
#undef QV_INPUT_SETTER

#define QV_INPUT_GETTER(name, type)                                                                          \
    type CStereoPairConverter::name(int index) const {                                                       \
        const CVideoConverter* c = At(index);                                                                \
        return c ? c->name() : type(0);                                                                      \
    }
QV_INPUT_GETTER(GetOriginalWidth, WORD)
QV_INPUT_GETTER(GetOriginalHeight, WORD)
QV_INPUT_GETTER(GetInputX, WORD)
QV_INPUT_GETTER(GetInputY, WORD)
QV_INPUT_GETTER(GetInputWidth, WORD)
QV_INPUT_GETTER(GetInputHeight, WORD)
QV_INPUT_GETTER(GetInputColor, EColorFormat)
#undef QV_INPUT_GETTER

void CStereoPairConverter::SetOutput(EColorFormat color, WORD width, WORD height) {
    // The converters must receive channel formats, not the plain colour, so the colour goes
    // through ApplyPair instead of the loop.
    SetOutputColor(color);
    for (CVideoConverter& c : mConverters) {
        c.SetTargetWidth(width);
        c.SetTargetHeight(height);
    }
}

// Writing each value to both converters keeps their output geometry equal; the header's getters
// rely on this when they ask converter 0 alone.
#define QV_OUTPUT_SETTER(name, type)                                                                         \
    void CStereoPairConverter::name(type v) {                                                                \
        for (CVideoConverter & c : mConverters)                                                              \
            c.name(v);                                                                                       \
    }
QV_OUTPUT_SETTER(SetOutputX, WORD)
QV_OUTPUT_SETTER(SetOutputY, WORD)
QV_OUTPUT_SETTER(SetOutputWidth, WORD)
QV_OUTPUT_SETTER(SetOutputHeight, WORD)
QV_OUTPUT_SETTER(SetOutputImageWidth, WORD)
QV_OUTPUT_SETTER(SetOutputImageHeight, WORD)
QV_OUTPUT_SETTER(SetOutputTopDown, bool)
#undef QV_OUTPUT_SETTER

void CStereoPairConverter::SetOutputColor(EColorFormat color) {
    // Stored even when ApplyPair does not know the layout; GetOutputColor then reports the new
    // colour while the channel formats stay as they were.
    mOutputColor = color;
    ApplyPair();
}

// Modes are presets for the grey and filter pair. Another value, such as 3, keeps the current
// pair.
void CStereoPairConverter::SetMixMode(int mode) {
    switch (mode) {
    case 0:
        mGrey = 0;
        mFilter = 0;
        break;
    case 1:
        mGrey = 1;
        mFilter = 0;
        break;
    case 2:
        mGrey = 1;
        mFilter = 1;
        break;
    default:
        break;
    }
    ApplyPair();
}

// Derived from the pair, not stored: grey 1 with filter 2 also reports mode 2, though
// SetMixMode(2) would set filter 1.
int CStereoPairConverter::GetMixMode() const { return mGrey == 0 ? 0 : mFilter != 0 ? 2 : 1; }

void CStereoPairConverter::SetGreyAnaglyph(int grey) {
    mGrey = grey;
    ApplyPair();
}

void CStereoPairConverter::SetAnaglyphFilter(int filter) {
    mFilter = filter;
    ApplyPair();
}

EColorFormat CStereoPairConverter::GetChannelFormat(int index) const {
    const CVideoConverter* c = At(index);
    return c ? c->GetOutputColor() : kColorUnknown;
}

// Channel formats count from their family's base: ten per RGB layout (RGB32,
// ARGB32, XBGR32, RGB24), then the channel or variant.
void CStereoPairConverter::ApplyPair() {
    // An output colour outside these four returns early and leaves both converters on their
    // previous formats.
    int layout;
    switch (mOutputColor) {
    case kColorRgb32:
        layout = 0;
        break;
    case kColorArgb32:
        layout = 1;
        break;
    case kColorXbgr32:
        layout = 2;
        break;
    case kColorRgb24:
        layout = 3;
        break;
    default:
        return;
    }
    // For XBGR32 (layout 2) in grey with filter 1, left is kColorLumaChannel + 20 and right is +
    // 20 + 3 - 1 = + 22. Filter 0 would give + 23 and filter 2 + 21. With grey 0 the filter plays
    // no part in the choice.
    int left, right;
    if (mGrey == 0) {
        left = kColorChannelMix + 10 * layout + 4;
        right = kColorChannelMix + 10 * layout + 5;
    } else if (mGrey == 1 && mFilter >= 0 && mFilter <= 2) {
        left = kColorLumaChannel + 10 * layout;
        right = kColorLumaChannel + 10 * layout + 3 - mFilter;
    } else {
        return;
    }
    mConverters[0].SetOutputColor(static_cast<EColorFormat>(left));
    mConverters[1].SetOutputColor(static_cast<EColorFormat>(right));
}

bool CStereoPairConverter::Convert(BYTE* left, BYTE* right, BYTE* output, double time) {
    // Filters 1 and 2 leave channels unwritten: they start from black.
    if (mFilter == 1 || mFilter == 2)
        mConverters[0].BlackAll(output);
    // Both results are taken before they are combined, so a failed left side does not keep the
    // right one from being drawn.
    const bool l = mConverters[0].Convert(left, output, time);
    const bool r = mConverters[1].Convert(right, output, time);
    return l && r;
}
