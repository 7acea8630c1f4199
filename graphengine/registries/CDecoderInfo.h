#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/registries/CDecoderItem.h"
#include "windowsutils/CIniProfile.h"

// An ordered preference list of decoders (index 0 is tried first), kept in
// an ini file together with the use records: per media subtype and decoder,
// whether that decoder may be used (1), is refused (2) or is not decided yet.
class CDecoderInfo : public CPersistObject {
public:
    enum : DWORD { kUseUndecided = 0, kUseAllowed = 1, kUseRefused = 2 };
    static constexpr const char* kIniCodecSection = "Codec";
    static constexpr const char* kIniCountKey = "Count";

    // A built-in decoder.
    struct Default {
        const char* name;
        const char* id;
        bool isDmo;
    };

    CDecoderInfo();
    CDecoderInfo(const CDecoderInfo& other);
    CDecoderInfo& operator=(const CDecoderInfo& other);
    ~CDecoderInfo() override;

    CPersistList& GetCodecs() { return mCodecs; }
    int GetCodecCount() const { return mCodecs.GetItemCount(); }
    // Null outside the list.
    CDecoderItem* GetCodec(int index) const;
    int GetCodecIndex(CDecoderItem* item) const { return mCodecs.GetIndex(item); }
    // The null GUID outside the list.
    GUID GetCodecId(int index) const;
    // The list owns an added item; a removed one is the caller's.
    void AddCodec(CDecoderItem* item) { mCodecs.Add(item); }
    void AddCodec(CDecoderItem* item, int index) { mCodecs.AddAt(item, index); }
    void RemoveCodec(CDecoderItem* item) { mCodecs.Remove(item); }
    CDecoderItem* Find(const GUID& id) const;

    // The list of the bound ini file; nothing happens while none is bound.
    void LoadIni();
    void SaveIni();
    // A decoder already listed keeps its place and gets the built-in name and
    // DMO flag; a missing one is appended.
    void AddDefaultCodec(const GUID& id, const char* name, bool isDmo);

    // Whether the decoder may be tried for the subtype: never when it is not
    // listed; decided tells whether a use record said so.
    bool UseDecoder(const GUID& decoder, const GUID& subtype, bool& isDmo, bool& decided);
    void SetUseDecoder(const GUID& decoder, const GUID& subtype, bool use);

    CIniProfile& GetIniProfile() { return mProfile; }

protected:
    // Binds the list to the file of the common application-data folder, then
    // loads it, merges the built-ins and writes the result back.
    void Start(const char* fileName, const Default* defaults, int count);

private:
    bool IsBound() const { return mProfile.GetPath()[0] != 0; }

    CPersistList mCodecs;
    CIniProfile mProfile;
};

// The preferred video decoders, "Video Decoder.ini".
class CVideoDecoderInfo : public CDecoderInfo {
public:
    static constexpr const char* kVideoDecoderFileName = "Video Decoder.ini";

    // Loads, merges the built-ins and saves.
    CVideoDecoderInfo();
    // A copy holds the same list and file; it loads nothing.
    CVideoDecoderInfo(const CVideoDecoderInfo& other);
    CVideoDecoderInfo& operator=(const CVideoDecoderInfo& other);
    // Saves.
    ~CVideoDecoderInfo() override;

    // The list of the process, made by the engine's start-up (null before).
    static CVideoDecoderInfo* sDecoderInfo;
};

// The preferred audio decoders, "Audio Decoder.ini".
class CAudioDecoderInfo : public CDecoderInfo {
public:
    static constexpr const char* kAudioDecoderFileName = "Audio Decoder.ini";

    CAudioDecoderInfo();
    CAudioDecoderInfo(const CAudioDecoderInfo& other);
    CAudioDecoderInfo& operator=(const CAudioDecoderInfo& other);
    ~CAudioDecoderInfo() override;

    static CAudioDecoderInfo* sDecoderInfo;
};
