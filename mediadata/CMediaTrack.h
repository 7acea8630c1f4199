/*
 * Models the streams found in a media file: a common base with the format codes and decoders, an
 * audio kind that adds its audio format, and a subtitle kind that adds no data. Callers can hold
 * any of them as a CMediaTrack, use IsInstanceOf to learn the kind and GetSummary to get a text.
 * The base setters serve all kinds, and each value they set has two virtual hooks, one to adjust
 * it and one to react to it.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"
#include "mediadata/CAudioInfo2.h"

#include <afx.h>
#include <guiddef.h>

// One elementary stream found in a media file: its media subtype, its
// four-character code and the decoders that serve it.
class CMediaTrack : public CPersistObject {
public:
    // After the type id, each of the five settable values has a message code of its own, so that
    // their changes can be told apart.
    enum : LONG {
        kMediaTrackType = 'mtrk',
        kMediaTrackSubtypeChanged = 'mtrl',
        kMediaTrackFourccChanged = 'mtrm',
        kMediaTrackUncompressedChanged = 'mtrn',
        kMediaTrackDecoderChanged = 'mtro',
        kMediaTrackDecoder2Changed = 'mtrp'
    };
    static constexpr const char* kMediaTrackSubtypeTag = "subtype";
    static constexpr const char* kMediaTrackFourccTag = "fourcc";
    static constexpr const char* kMediaTrackUncompressedTag = "uncompressed";
    static constexpr const char* kMediaTrackDecoderTag = "decoder";
    static constexpr const char* kMediaTrackDecoder2Tag = "decoder 2";

    CMediaTrack();
    CMediaTrack(const CMediaTrack& other);
    CMediaTrack& operator=(const CMediaTrack& other);
    ~CMediaTrack() override;

    LONG GetObjectType() const override { return kMediaTrackType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Returns a value and not a reference, so an override can hand back a GUID it made itself.
    virtual GUID ValidateSubtype(const GUID& subtype) { return subtype; }
    virtual void SideEffectSubtypeChanged() {}
    virtual ULONG ValidateFourcc(ULONG fourcc) { return fourcc; }
    virtual void SideEffectFourccChanged() {}
    virtual bool ValidateUncompressed(bool uncompressed) { return uncompressed; }
    virtual void SideEffectUncompressedChanged() {}
    virtual GUID ValidateDecoder(const GUID& decoder) { return decoder; }
    virtual void SideEffectDecoderChanged() {}
    virtual GUID ValidateDecoder2(const GUID& decoder) { return decoder; }
    virtual void SideEffectDecoder2Changed() {}
    // A one-line description of the track.
    virtual CString GetSummary() { return CString(); }

    bool SetSubtype(const GUID& subtype);
    bool SetFourcc(ULONG fourcc);
    bool SetUncompressed(bool uncompressed);
    bool SetDecoder(const GUID& decoder);
    bool SetDecoder2(const GUID& decoder);
    GUID GetSubtype() const { return mSubtype; }
    ULONG GetFourcc() const { return mFourcc; }
    bool GetUncompressed() const { return mUncompressed; }
    GUID GetDecoder() const { return mDecoder; }
    GUID GetDecoder2() const { return mDecoder2; }

    // Whether the engine can decode the stream: it is uncompressed or has a decoder.
    bool IsDecoded() const;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    GUID mSubtype;
    // Four characters of one byte each fill the 32 bits of a ULONG.
    ULONG mFourcc;
    bool mUncompressed;
    // All zero means that none is set; IsDecoded relies on this.
    GUID mDecoder;
    GUID mDecoder2;
};

// An audio stream with its format.
class CAudioTrack : public CMediaTrack {
public:
    enum : LONG { kAudioTrackType = 'atrk' };
    static constexpr const char* kAudioTrackInfoTag = "info";

    CAudioTrack();
    CAudioTrack(const CAudioTrack& other);
    CAudioTrack& operator=(const CAudioTrack& other);
    ~CAudioTrack() override;

    // The exact kind, unlike IsInstanceOf, which also says yes to kMediaTrackType.
    LONG GetObjectType() const override { return kAudioTrackType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;
    // "44100hz, 2ch".
    CString GetSummary() override;

    // Gives write access to the format, so a change made here does not go through a setter of the
    // track.
    CAudioInfo2& GetAudioInfo() { return mAudioInfo; }
    const CAudioInfo2& GetAudioInfo() const { return mAudioInfo; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CAudioInfo2 mAudioInfo;
};

// A subtitle stream.
class CSubtitleTrack : public CMediaTrack {
public:
    // The class has no constructors, copy operations or SaveSelf of its own: without fields, the
    // generated and inherited ones do the whole job.
    enum : LONG { kSubtitleTrackType = 'strk' };

    LONG GetObjectType() const override { return kSubtitleTrackType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    // Gives the same empty text as the base, so callers cannot count on a summary for every kind
    // of track.
    CString GetSummary() override { return CString(); }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();
};
