#pragma once

#include "graphengine/admin/CDirectShowAdministrator2.h"
#include "graphengine/app/CTestItemList.h"

class CAudioCodecInfo;
class CCheckCodecsDialog;
class CCodecInfo;
class CFormatType;
class CFormatTypes;
class CIniProfile;
class CVideoCodecInfo;

// Tries compressors in a throw-away graph: a test source, the encoder, and
// each output format's multiplexer. In new-codec mode it takes the codecs
// never tested (after asking the user), in re-test mode the tested ones
// that some format with a multiplexer has no record for. Each codec is
// marked blocked in "codecs.ini" while it is under test.
class CCompressorTestAdministrator2 : public CDirectShowAdministrator2 {
public:
    static const char* const kUntestedText;
    static const char* const kReadyText;
    static const char* const kCrashText;
    static const char* const kSkipText;

    CCompressorTestAdministrator2(bool newCodecs, bool audio);
    ~CCompressorTestAdministrator2() override;

    virtual void LoopCodecs();
    // Selects the codecs; false when there is nothing to test.
    virtual bool PrepareCodecs();
    virtual void TestCodecs();
    virtual bool PromptCodecs();
    virtual void InitializeCodecsPrompter(CCheckCodecsDialog* dialog) = 0;
    virtual void TestEachCodec(CFormatTypes& formats);
    virtual void LoadCodecs(CFormatTypes& formats, CIniProfile* profile) = 0;
    virtual bool IsCandidateFormat(CCodecInfo* codec, CFormatType* format);

    CTestItemList& GetItems() { return mItems; }
    bool IsNewCodecMode() const { return mNewCodecs; }
    bool IsAudio() const { return mAudio; }
    void SetPrompt(bool prompt) { mPrompt = prompt; }
    bool GetPrompt() const { return mPrompt; }
    // Read from another thread than the one testing: the name is copied under a lock.
    CString GetCurrentName();
    int GetTestedCount() const { return mTested; }
    double GetProgress() const;

protected:
    // Whether the selection's common steps let the codec through: activated,
    // to be loaded and not blocked.
    bool PassesCommonChecks(CCodecInfo* codec, CIniProfile* profile);
    bool AnyCandidateFormat(CCodecInfo* codec, CFormatTypes& formats);
    void SetCurrentName(const char* name);

    CTestItemList mItems;
    bool mNewCodecs;
    bool mAudio;
    CString mCurrentName;
    volatile LONG mTested;
    bool mPrompt;

private:
    CCompressorTestAdministrator2(const CCompressorTestAdministrator2&) = delete;
    CCompressorTestAdministrator2& operator=(const CCompressorTestAdministrator2&) = delete;

    CRITICAL_SECTION mNameLock;
};

class CAudioCompressorTestAdministrator2 : public CCompressorTestAdministrator2 {
public:
    explicit CAudioCompressorTestAdministrator2(bool newCodecs);

    void TestCodecs() override;
    void InitializeCodecsPrompter(CCheckCodecsDialog* dialog) override;
    void LoadCodecs(CFormatTypes& formats, CIniProfile* profile) override;
    bool CreateInputFilters() override;
    bool CreateProcessingOutputFilters() override;
    virtual bool NeedTesting(CAudioCodecInfo* codec, CFormatTypes& formats, CIniProfile* profile);
};

class CVideoCompressorTestAdministrator2 : public CCompressorTestAdministrator2 {
public:
    explicit CVideoCompressorTestAdministrator2(bool newCodecs);

    void TestCodecs() override;
    void InitializeCodecsPrompter(CCheckCodecsDialog* dialog) override;
    void LoadCodecs(CFormatTypes& formats, CIniProfile* profile) override;
    bool CreateInputFilters() override;
    bool CreateProcessingOutputFilters() override;
    virtual bool NeedTesting(CVideoCodecInfo* codec, CFormatTypes& formats, CIniProfile* profile);
};
