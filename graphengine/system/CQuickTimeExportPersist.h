#pragma once

#include "basicutils/framework/CPersistList.h"
#include "contracts/ESplitterType.h"
#include "graphengine/system/CQtExportSettings.h"

// The export presets of one output format, in list order.
class CQuickTimeExportTypePersist : public CPersistObject {
public:
    enum : LONG { kQuickTimeExportTypeType = 'qxtp', kQuickTimeExportTypeSplitterChanged = 'qxtp' };
    static constexpr const char* kQuickTimeExportTypeSplitterTag = "type";
    static constexpr const char* kQuickTimeExportTypeExportTag = "export";

    CQuickTimeExportTypePersist();
    CQuickTimeExportTypePersist(const CQuickTimeExportTypePersist& other);
    CQuickTimeExportTypePersist& operator=(const CQuickTimeExportTypePersist& other);
    ~CQuickTimeExportTypePersist() override;

    LONG GetObjectType() const override { return kQuickTimeExportTypeType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    bool SetSplitterType(ESplitterType type);
    ESplitterType GetSplitterType() const { return mSplitterType; }
    virtual ESplitterType ValidateSplitterType(ESplitterType type) { return type; }
    virtual void SideEffectSplitterTypeChanged() {}

    int GetExportSettingCount() const { return mSettings.GetItemCount(); }
    CQtExportSettings* GetExportSetting(int index) const;
    // The entry owns an added preset; a removed one is the caller's.
    void AddExportSetting(CQtExportSettings* settings) { mSettings.Add(settings); }
    void RemoveExportSetting(CQtExportSettings* settings) { mSettings.Remove(settings); }

    // The first preset of that TV type whose names match where they are not
    // empty (null counts as empty); an audio name also compares the audio
    // parameters given. Null when none matches.
    CQtExportSettings* Find(LONG tvType, const char* videoName, const char* audioName) const;
    CQtExportSettings* Find(LONG tvType, const char* videoName, const char* audioName,
                            ULONG sampleRate) const;
    CQtExportSettings* Find(LONG tvType, const char* videoName, const char* audioName, ULONG sampleRate,
                            unsigned short channels) const;
    CQtExportSettings* Find(LONG tvType, const char* videoName, const char* audioName, ULONG sampleRate,
                            unsigned short channels, unsigned short bits) const;
    CQtExportSettings* Find(LONG tvType, const char* videoName, const char* audioName, ULONG sampleRate,
                            unsigned short channels, unsigned short bits, ULONG bitrate) const;
    // The closest preset: every argument, then any video codec, then fewer
    // audio parameters, last the TV type and names alone.
    CQtExportSettings* RoughFind(LONG tvType, const char* videoName, const char* audioName, ULONG sampleRate,
                                 unsigned short channels, unsigned short bits, ULONG bitrate) const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // count: how many of the audio parameters take part.
    CQtExportSettings* FindFirst(LONG tvType, const char* videoName, const char* audioName, int count,
                                 ULONG sampleRate, unsigned short channels, unsigned short bits,
                                 ULONG bitrate) const;

    ESplitterType mSplitterType;
    CPersistList mSettings;
};

// The export presets by output format. The first instance is sData until it
// is destroyed.
class CQuickTimeExportPersist : public CPersistObject {
public:
    static constexpr const char* kQuickTimeExportPersistExportTag = "export";

    CQuickTimeExportPersist();
    CQuickTimeExportPersist(const CQuickTimeExportPersist& other);
    CQuickTimeExportPersist& operator=(const CQuickTimeExportPersist& other);
    ~CQuickTimeExportPersist() override;

    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    int GetTypeCount() const { return mTypes.GetItemCount(); }
    CQuickTimeExportTypePersist* GetType(int index) const;
    CQuickTimeExportTypePersist* Find(ESplitterType type) const;
    // The entry of that format, else a new one appended.
    CQuickTimeExportTypePersist* Add(ESplitterType type);
    CQtExportSettings* Find(ESplitterType type, LONG tvType, const char* videoName, const char* audioName,
                            ULONG sampleRate, unsigned short channels, unsigned short bits, ULONG bitrate);
    CQtExportSettings* RoughFind(ESplitterType type, LONG tvType, const char* videoName,
                                 const char* audioName, ULONG sampleRate, unsigned short channels,
                                 unsigned short bits, ULONG bitrate);

    static CQuickTimeExportPersist* sData;

private:
    CPersistList mTypes;
};
