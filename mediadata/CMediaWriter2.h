#pragma once

#include "datacommon/CFtpInfo2.h"
#include "mediadata/CMediaOutput2.h"
#include "mediadata/CSaveFile2.h"

// Output settings with the file they go to and the FTP target of uploads.
class CMediaWriter2 : public CPersistObject {
public:
    enum : LONG { kMediaWriterType = 'awr2' };
    static constexpr const char* kMediaWriterOutputTag = "output";
    static constexpr const char* kMediaWriterFileTag = "file";
    static constexpr const char* kMediaWriterFtpTag = "ftp";

    CMediaWriter2();
    CMediaWriter2(const CMediaWriter2& other);
    CMediaWriter2& operator=(const CMediaWriter2& other);
    ~CMediaWriter2() override;

    LONG GetObjectType() const override { return kMediaWriterType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    using CPersistObject::Validate;
    // The first problem before a conversion, or null: the FTP target for
    // uploaded images, else the output file. The member that failed
    // notifies it.
    virtual const char* Validate();

    CMediaOutput2& GetMediaOutput() { return mMediaOutput; }
    CSaveFile2& GetFilePath() { return mFilePath; }
    CFtpInfo2& GetFtp() { return mFtp; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CMediaOutput2 mMediaOutput;
    CSaveFile2 mFilePath;
    CFtpInfo2 mFtp;
};

// An output type with the file it goes to.
class CDvWriter2 : public CPersistObject {
public:
    enum : LONG { kDvWriterType = 'dvwr' };
    static constexpr const char* kDvWriterOutputTag = "output";
    static constexpr const char* kDvWriterFileTag = "file";

    CDvWriter2();
    CDvWriter2(const CDvWriter2& other);
    CDvWriter2& operator=(const CDvWriter2& other);
    ~CDvWriter2() override;

    LONG GetObjectType() const override { return kDvWriterType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    using CPersistObject::Validate;
    // The output file's problem, or null.
    virtual const char* Validate();

    COutputType2& GetOutputType() { return mOutputType; }
    CSaveFile2& GetFilePath() { return mFilePath; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    COutputType2 mOutputType;
    CSaveFile2 mFilePath;
};
