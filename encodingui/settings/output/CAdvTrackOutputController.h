/*
 * Declares a controller base that ties one track of a media output to its remux check box, with an
 * audio and a video form. The base holds the codec list, the bound track and the check box, and
 * each form overrides SetObjectSelf. The video form adds a second check box for grey scale and
 * also overrides Respond, Refresh and ShowRemux.
 */
#pragma once

#include "basicutils/framework/CObjectController.h"

#include <afxwin.h>

// The fixed underlying type lets GetSplitterType return the enum by value with only this forward
// declaration.
enum ESplitterType : LONG;
class CCodecInfo;
class CCodecsInfo;
class CFormatType;
class CMediaOutput2;
class CTrackOutput;
class CTvCodecOption;

// The expert "do not re-encode" switch of one track of an output, offered
// only where the writer can take the stream unchanged and no TV option
// applies.
class CAdvTrackOutputController : public CObjectController2 {
public:
    CAdvTrackOutputController();
    ~CAdvTrackOutputController() override;

    bool ListenToMessage(LONG message, void* p, void* q) override;
    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetDefault() override;
    void Refresh() override;

    virtual void SetOutput(CTrackOutput* track);
    virtual void ReflectOutputType();
    virtual void ReflectRemux();
    virtual void EnterRemux();
    virtual bool ShowRemux();
    virtual void SetDefaultRemux();

    void SetControls(CButton* remuxCheck);
    // The bound output: the controller takes only media outputs.
    CMediaOutput2* GetMediaOutput() const;
    ESplitterType GetSplitterType();
    CFormatType* GetFormat();
    CTvCodecOption* GetTvOption();
    CCodecInfo* GetCodec();

    CTrackOutput* GetTrack() const { return mTrack; }

protected:
    CCodecsInfo* mCodecs;
    CTrackOutput* mTrack;
    CButton* mRemuxCheck;
};

class CAdvAudioOutputController : public CAdvTrackOutputController {
public:
    CAdvAudioOutputController();
    ~CAdvAudioOutputController() override;

    void SetObjectSelf(CPersistObject* object) override;
};

class CAdvVideoOutputController : public CAdvTrackOutputController {
public:
    CAdvVideoOutputController();
    ~CAdvVideoOutputController() override;

    bool Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) override;
    void SetObjectSelf(CPersistObject* object) override;
    void Refresh() override;
    bool ShowRemux() override;

    virtual void ReflectGreyScale();
    virtual void EnterGreyScale();

    // Takes only the grey scale box. The remux box goes in through the inherited SetControls, so a
    // video page with both boxes needs both calls.
    void SetMoreControls(CButton* greyScaleCheck);

private:
    CButton* mGreyScaleCheck;
};
