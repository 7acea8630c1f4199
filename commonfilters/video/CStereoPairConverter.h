/*
 * Declares the pair of converters behind an anaglyph together with the settings that steer them.
 * Input calls take a side index, output calls act on both sides, and the mode calls choose which
 * channel format each side writes. Set the geometry and mode first, then call Convert once per
 * picture pair.
 */
#pragma once

#include "basicutils/video/CVideoConverter.h"

// Draws a left and a right picture into one anaglyph: each converter writes
// only the colour channels the mode gives its side.
class CStereoPairConverter {
public:
    CStereoPairConverter();
    virtual ~CStereoPairConverter();
    CStereoPairConverter(const CStereoPairConverter&) = delete;
    CStereoPairConverter& operator=(const CStereoPairConverter&) = delete;

    void SetInput(int index, EColorFormat color, WORD width, WORD height);
    // In these setters index 0 is the left side and 1 the right; other values do nothing.
    void SetInputX(int index, WORD v);
    void SetInputY(int index, WORD v);
    void SetInputWidth(int index, WORD v);
    void SetInputHeight(int index, WORD v);
    void SetInputImageWidth(int index, WORD v);
    void SetInputImageHeight(int index, WORD v);
    void SetInputTopDown(int index, bool v);
    // For an index other than 0 or 1 these getters return 0.
    WORD GetOriginalWidth(int index) const;
    WORD GetOriginalHeight(int index) const;
    WORD GetInputX(int index) const;
    WORD GetInputY(int index) const;
    WORD GetInputWidth(int index) const;
    WORD GetInputHeight(int index) const;
    EColorFormat GetInputColor(int index) const;

    void SetOutput(EColorFormat color, WORD width, WORD height);
    void SetOutputX(WORD v);
    void SetOutputY(WORD v);
    void SetOutputWidth(WORD v);
    void SetOutputHeight(WORD v);
    void SetOutputImageWidth(WORD v);
    void SetOutputImageHeight(WORD v);
    void SetOutputTopDown(bool v);
    // Reading converter 0 is enough, because the output setters write the same value to both.
    WORD GetTargetWidth() const { return mConverters[0].GetTargetWidth(); }
    WORD GetTargetHeight() const { return mConverters[0].GetTargetHeight(); }
    WORD GetOutputX() const { return mConverters[0].GetOutputX(); }
    WORD GetOutputY() const { return mConverters[0].GetOutputY(); }
    WORD GetOutputWidth() const { return mConverters[0].GetOutputWidth(); }
    WORD GetOutputHeight() const { return mConverters[0].GetOutputHeight(); }

    void SetOutputColor(EColorFormat color);
    EColorFormat GetOutputColor() const { return mOutputColor; }
    // 0 colour anaglyph, 1 grey, 2 grey through filter 1.
    void SetMixMode(int mode);
    int GetMixMode() const;
    // Takes effect in the channel formats only for 0, or for 1 with a filter from 0 to 2; other
    // values are stored but leave the formats unchanged.
    void SetGreyAnaglyph(int grey);
    int GetGreyAnaglyph() const { return mGrey; }
    void SetAnaglyphFilter(int filter);
    int GetAnaglyphFilter() const { return mFilter; }
    // The channel formats the two sides write, as last applied.
    EColorFormat GetChannelFormat(int index) const;

    // Returns true only if both sides were converted.
    virtual bool Convert(BYTE* left, BYTE* right, BYTE* output, double time);

private:
    void ApplyPair();
    // The one range check for side indexes; callers must test for null.
    CVideoConverter* At(int index) { return index == 0 || index == 1 ? &mConverters[index] : nullptr; }
    const CVideoConverter* At(int index) const {
        return index == 0 || index == 1 ? &mConverters[index] : nullptr;
    }

    CVideoConverter mConverters[2];
    // The colour asked for by the caller, as opposed to the channel formats held by the
    // converters.
    EColorFormat mOutputColor;
    int mGrey;
    int mFilter;
};
