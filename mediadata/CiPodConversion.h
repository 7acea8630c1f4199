/*
 * Declares a persisted record of two switches and a name, each with its own change code, storage
 * tag and pair of hooks. Callers change values through the setters, which report by their result
 * whether anything changed. Listeners tell the values apart by the code they receive.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// What happens in the device's media library after a conversion.
class CiPodConversion : public CPersistObject {
public:
    // The three change codes differ from the type code and from one another, so a listener knows
    // which value to read again.
    enum : LONG {
        kiPodConversionType = 'ipod',
        kiPodConversionAddToiTunesChanged = 'ipoe',
        kiPodConversionAddToPlayListChanged = 'ipof',
        kiPodConversionPlayListChanged = 'ipog'
    };
    // Keys in stored documents, blanks included; they must stay as they are for saved choices to
    // be found.
    static constexpr const char* kiPodConversionAddToiTunesTag = "add to itunes";
    static constexpr const char* kiPodConversionAddToPlayListTag = "add to play list";
    static constexpr const char* kiPodConversionPlayListTag = "play list";
    static constexpr const char* kDefaultPlayList = "Quillo Video";

    CiPodConversion();
    CiPodConversion(const CiPodConversion& other);
    CiPodConversion& operator=(const CiPodConversion& other);
    ~CiPodConversion() override;

    LONG GetObjectType() const override { return kiPodConversionType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Gives the value to store. An override that returns the current value turns the setter call
    // into no change.
    virtual bool ValidateAddToiTunes(bool add) { return add; }
    virtual void SideEffectAddToiTunesChanged() {}
    virtual bool ValidateAddToPlayList(bool add) { return add; }
    virtual void SideEffectAddToPlayListChanged() {}
    // An empty name is refused: the current one stays.
    virtual CString ValidatePlayList(const char* name);
    virtual void SideEffectPlayListChanged() {}

    bool SetAddToiTunes(bool add);
    bool SetAddToPlayList(bool add);
    bool SetPlayList(const char* name);
    bool GetAddToiTunes() const { return mAddToiTunes; }
    bool GetAddToPlayList() const { return mAddToPlayList; }
    // Returns a copy, so the caller may keep the name across a later SetPlayList.
    CString GetPlayList() const { return mPlayList; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mAddToiTunes;
    bool mAddToPlayList;
    CString mPlayList;
};
