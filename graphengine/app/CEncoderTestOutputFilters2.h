#pragma once

#include "graphengine/outputs/COutputFilters2.h"

#include <windows.h>

// The DirectShow headers need the COM interfaces first.
#include <strmif.h>

class CCodecInfo;
class CFormatType;
class CFormatTypes;
class CIniProfile;
class CInOutFilter;
class CMuxFilter;
class CScalerFilter;
class CUntimedRenderer;
class CVideoTestSource;

// The processing stage of a compressor test: the encoder under test between
// the test source and, for each output format, that format's multiplexer,
// whose output ends in an untimed renderer. What connects is recorded in the
// codec's descriptor.
class CEncoderTestOutputFilters2 : public COutputFilters2 {
public:
    CEncoderTestOutputFilters2(CDirectShowGraph* graph, bool audio);
    ~CEncoderTestOutputFilters2() override;

    // Puts the renderer into the graph; the encoders come one by one.
    bool Connect(CInputFilters2* input) override;
    void Disconnect() override;
    void Release() override;

    // One codec's test, under its "blocked" mark.
    void TestCodec(CInputFilters2* input, CCodecInfo* codec, CIniProfile* profile, CFormatTypes& formats);

    // A format with a multiplexer, open to the codec's kind, that the codec
    // has no record for yet.
    static bool IsCandidate(CCodecInfo* codec, CFormatType* format, bool audio);

    bool IsAudio() const { return mAudio; }
    CUntimedRenderer* GetRenderer() const { return mRenderer; }

protected:
    enum { kNoMultiplexer = -1, kUnsupported = 0, kSupported = 1 };

    virtual void TestFormats(CFilterPin* testPin, CCodecInfo* codec, CFormatTypes& formats) = 0;
    // Records, for every candidate format, whether the format's multiplexer
    // takes the encoder's output.
    void TestMultiplexers(CCodecInfo* codec, CFormatTypes& formats);
    int TestMultiplexer(CFormatType* format);
    // A video format that aliases another is supported when the codec's name
    // holds the alias filter text, as the aliased format is.
    void DecideAliases(CCodecInfo* codec, CFormatTypes& formats);

    bool mAudio;
    CUntimedRenderer* mRenderer;
    CInOutFilter* mEncoder;
    CMuxFilter* mMultiplexer;
    CInputFilters2* mInput;

private:
    CEncoderTestOutputFilters2(const CEncoderTestOutputFilters2&) = delete;
    CEncoderTestOutputFilters2& operator=(const CEncoderTestOutputFilters2&) = delete;
};

class CAudioEncoderTestOutputFilters2 : public CEncoderTestOutputFilters2 {
public:
    explicit CAudioEncoderTestOutputFilters2(CDirectShowGraph* graph);

    // The settings of one of the encoder's output types: false for a type
    // that tells none.
    static bool GetSetting(const AM_MEDIA_TYPE& type, ULONG& rate, unsigned short& channels,
                           unsigned short& bits, ULONG& bitrate);

protected:
    void TestFormats(CFilterPin* testPin, CCodecInfo* codec, CFormatTypes& formats) override;

private:
    void RecordSettings(CCodecInfo* codec);
};

class CVideoEncoderTestOutputFilters2 : public CEncoderTestOutputFilters2 {
public:
    explicit CVideoEncoderTestOutputFilters2(CDirectShowGraph* graph);
    ~CVideoEncoderTestOutputFilters2() override;

    void Release() override;

protected:
    void TestFormats(CFilterPin* testPin, CCodecInfo* codec, CFormatTypes& formats) override;

private:
    // The encoder takes the test pin with that type, directly or behind the
    // colour converter.
    bool ConnectEncoder(CFilterPin* testPin, const AM_MEDIA_TYPE* type);
    // Undoes every link between the test pin, the converter and the encoder.
    void Unhook(CFilterPin* testPin);
    CVideoTestSource* GetTestSource() const;

    CScalerFilter* mColorConverter;
};
