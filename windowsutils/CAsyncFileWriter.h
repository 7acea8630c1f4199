#pragma once

#include "basicutils/framework/CBufferController.h"

class CAsyncFileWriter;

// A block with the file offset it goes to.
class CFileWriteBuffer : public CDataBuffer {
public:
    explicit CFileWriteBuffer(CAsyncFileWriter* writer);

    // Takes the writer's position as the block's offset.
    bool SetData(const void* bytes, DWORD len) override;
    DWORD GetOffset() const { return mOffset; }

private:
    CAsyncFileWriter* mWriter;
    DWORD mOffset;
};

// Writes blocks one after the other with overlapped writes. Completions
// arrive only while the writing thread waits alertably, so every wait of the
// writer for a free buffer, and the close, wait that way.
class CAsyncFileWriter : public CBufferController {
public:
    enum { kMaxPath = 260 };

    CAsyncFileWriter();
    ~CAsyncFileWriter() override;

    // create: truncate or create; otherwise append, creating when missing.
    void SetFilePath(const char* path, bool create);
    // out holds at least 260 characters.
    void GetFilePath(char* out) const;
    DWORD GetPosition() const { return mPosition; }
    // A write that failed or came up short; later writes report false.
    bool HasFailed() const { return mFailed; }

    bool Create() override;
    bool IsOpen() override;
    bool OpenSelf() override;
    // Waits until every block is on disk, then closes the file.
    void CloseSelf() override;
    bool WriteData(const void* bytes, DWORD len) override;
    bool ReallyWriteData(CDataBuffer* buffer) override;

private:
    static void CALLBACK WriteDone(DWORD error, DWORD written, LPOVERLAPPED overlapped);
    bool HasFreeBuffer() const;
    bool IsIdle() const;

    char mPath[kMaxPath];
    bool mCreate;
    HANDLE mFile;
    DWORD mPosition;
    OVERLAPPED mOverlapped;
    DWORD mPendingLength;
    bool mFailed;
};
