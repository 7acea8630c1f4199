/*
 * Describes what a device captures as a small tree: a size holds frame rates, and a rate holds
 * colour numbers. The rates are objects in a CPersistList, the colours plain LONG values in a
 * CPersistValueList, so only the rates have a class of their own. AddSetting walks down the tree
 * and searches at both levels before adding; AddFrameRate and AddColor add without a search of
 * their own. The number setters use virtual validators and side effects that a subclass can
 * override.
 */
#pragma once

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"

// One frame rate of a capture size with the colour formats (EColorFormat
// numbers) it is delivered in.
class CVideoCaptureFrameRate2 : public CPersistObject {
public:
    // Type and change codes go to different calls. These two differ, while the size class below
    // uses one number for its type and its width change.
    enum : LONG { kVideoCaptureFrameRateType = 'vcf2', kVideoCaptureFrameRateChanged = 'vcf4' };
    static constexpr const char* kVideoCaptureFrameRateTag = "frame rate";
    static constexpr const char* kVideoCaptureColorsTag = "colors";

    CVideoCaptureFrameRate2();
    CVideoCaptureFrameRate2(const CVideoCaptureFrameRate2& other);
    CVideoCaptureFrameRate2& operator=(const CVideoCaptureFrameRate2& other);
    ~CVideoCaptureFrameRate2() override;

    LONG GetObjectType() const override { return kVideoCaptureFrameRateType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A rate of 0 or below keeps the current one.
    virtual double ValidateFrameRate(double rate) { return rate > 0 ? rate : mFrameRate; }
    virtual void SideEffectFrameRateChanged() {}

    // With 25 held, passing 0 leaves 25; a new object holds 0, so there it stays 0.
    bool SetFrameRate(double rate);
    double GetFrameRate() const { return mFrameRate; }

    int GetColorCount() const { return mColors.GetItemCount(); }
    LONG GetColor(int index) const { return mColors.GetAt(index); }
    // Does not check whether the colour is listed; Add is the way to keep colours unique.
    void AddColor(LONG color) { mColors.Add(color); }
    void RemoveColor(LONG color) { mColors.Remove(color); }
    // Appends the colour unless it is listed.
    void Add(LONG color);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    double mFrameRate;
    CPersistValueList mColors;
};

// One frame size of a capture device with its frame rates, ascending.
class CVideoCaptureSize2 : public CPersistObject {
public:
    enum : LONG {
        kVideoCaptureSizeType = 'vcs2',
        kVideoCaptureSizeWidthChanged = 'vcs2',
        kVideoCaptureSizeHeightChanged = 'vcs3'
    };
    // SaveSelf and LoadSelf share these names, so renaming one cuts off data already stored under
    // it.
    static constexpr const char* kVideoCaptureSizeWidthTag = "width";
    static constexpr const char* kVideoCaptureSizeHeightTag = "height";
    static constexpr const char* kVideoCaptureFrameRatesTag = "frame rates";

    CVideoCaptureSize2();
    CVideoCaptureSize2(const CVideoCaptureSize2& other);
    CVideoCaptureSize2& operator=(const CVideoCaptureSize2& other);
    ~CVideoCaptureSize2() override;

    LONG GetObjectType() const override { return kVideoCaptureSizeType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The defaults take the full unsigned short range, so a size of 0 by 0 is possible.
    virtual unsigned short ValidateWidth(unsigned short width) { return width; }
    virtual void SideEffectWidthChanged() {}
    virtual unsigned short ValidateHeight(unsigned short height) { return height; }
    virtual void SideEffectHeightChanged() {}

    bool SetWidth(unsigned short width);
    unsigned short GetWidth() const { return mWidth; }
    bool SetHeight(unsigned short height);
    unsigned short GetHeight() const { return mHeight; }

    int GetFrameRateCount() const { return mFrameRates.GetItemCount(); }
    CVideoCaptureFrameRate2* GetFrameRate(int index) const;
    // The rate must have its value before it is added, since its place in the order is chosen from
    // that value.
    void AddFrameRate(CVideoCaptureFrameRate2* rate);
    void RemoveFrameRate(CVideoCaptureFrameRate2* rate) { mFrameRates.Remove(rate); }
    // Matches the double exactly; null when no entry is equal.
    CVideoCaptureFrameRate2* Find(double rate) const;
    CVideoCaptureFrameRate2* Add(double rate);
    void AddSetting(double rate, LONG color);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mWidth;
    unsigned short mHeight;
    // Holds CVideoCaptureFrameRate2 objects. AddFrameRate picks their sorted place, so an entry
    // put in by another route could break the ascending order.
    CPersistList mFrameRates;
};
