#pragma once

#include "basicutils/framework/CPersistList.h"
#include "mediadata/CMediaFile2.h"
#include "mediadata/CSlideInfo2.h"

enum ESlideDuration : LONG { kSlideDurationAuto = 0, kSlideDurationSame = 1, kSlideDurationSpecifyEach = 2 };

// Pictures turned into a video: the slides in show order, how long each is
// shown and the sound that goes with them. The show owns the slides it holds;
// a slide taken out with RemoveSlide belongs to the caller again, who deletes it.
class CSlideShow2 : public CPersistObject {
public:
    enum : LONG {
        kSlideShowType = 'slsh',
        kSlideShowDurationTypeChanged = 'slsh',
        kSlideShowSlideDurationChanged = 'slsi'
    };
    static constexpr const char* kSlideShowDurationTypeTag = "duration option";
    static constexpr const char* kSlideShowSlideDurationTag = "duration";
    static constexpr const char* kSlideShowSlidesTag = "slides";
    static constexpr const char* kSlideShowAudioFileTag = "audio file";
    static constexpr double kDefaultSlideDuration = 3.0;
    // The shortest slide is longer than one frame at 30 frames a second.
    static constexpr double kMinSlideDuration = 1.0 / 30.0;

    CSlideShow2();
    // Copies hold clones of the slides and a copy of the audio file.
    CSlideShow2(const CSlideShow2& other);
    CSlideShow2& operator=(const CSlideShow2& other);
    ~CSlideShow2() override;

    LONG GetObjectType() const override { return kSlideShowType; }
    bool IsInstanceOf(LONG type) const override;
    bool GetEnumText(const char* property, CEnumMap& map) override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Slides share one duration unless there is sound to time them by.
    virtual ESlideDuration ValidateDurationType(ESlideDuration type);
    virtual void SideEffectDurationTypeChanged() {}
    virtual double ValidateSlideDuration(double seconds);
    // Every slide takes the new duration.
    virtual void SideEffectSlideDurationChanged();

    bool SetDurationType(ESlideDuration type);
    ESlideDuration GetDurationType() const { return mDurationType; }
    bool SetSlideDuration(double seconds);
    double GetSlideDuration() const { return mSlideDuration; }

    // The slide keeps its own duration.
    void AddSlide(CSlideInfo2* slide);
    // The slide takes the show's duration first; a null slide is ignored.
    void AddSlideAt(CSlideInfo2* slide, int index);
    void RemoveSlide(CSlideInfo2* slide);
    int GetSlideCount() const { return mSlides.GetItemCount(); }
    // Null outside the list and for an entry that is not a slide.
    CSlideInfo2* GetSlide(int index) const;
    int GetSlideIndex(CSlideInfo2* slide) const { return mSlides.GetIndex(slide); }
    CPersistList& GetSlides() { return mSlides; }
    // The sound that goes with the slides.
    CMediaFile2& GetAudioFile() { return mAudioFile; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // Whether the sound that goes with the slides has a path.
    bool HasAudioFile() const;

    ESlideDuration mDurationType;
    double mSlideDuration;
    CPersistList mSlides;
    CMediaFile2 mAudioFile;
};
