/*
 * Writes a sequence of blocks to a file with overlapped writes, so the calling thread can fill one
 * buffer while another is being written. Each block records its file offset when it is filled,
 * ReallyWriteData starts the write at that offset, and WriteDone notes the result and reports the
 * end of the block to the base class. WriteDone runs on the thread that started the write, and
 * only inside an alertable wait, so the loops here use SleepEx. A path has to be set before the
 * file is opened.
 */
#include "windowsutils/CAsyncFileWriter.h"

#include <cstring>

CFileWriteBuffer::CFileWriteBuffer(CAsyncFileWriter* writer) : mWriter(writer), mOffset(0) {}

bool CFileWriteBuffer::SetData(const void* bytes, DWORD len) {
    if (!CDataBuffer::SetData(bytes, len))
        return false;
    // WriteData advances the position only after the base call returns, so a block gets the offset
    // of its own first byte: from position 0, blocks of 100 and 50 bytes get offsets 0 and 100.
    mOffset = mWriter->GetPosition();
    return true;
}

CAsyncFileWriter::CAsyncFileWriter()
    : mCreate(true), mFile(INVALID_HANDLE_VALUE), mPosition(0), mPendingLength(0), mFailed(false) {
    mPath[0] = 0;
    std::memset(&mOverlapped, 0, sizeof mOverlapped);
}

CAsyncFileWriter::~CAsyncFileWriter() {
    Close();
    Release();
}

void CAsyncFileWriter::SetFilePath(const char* path, bool create) {
    lstrcpynA(mPath, path ? path : "", kMaxPath);
    mCreate = create;
}

void CAsyncFileWriter::GetFilePath(char* out) const { lstrcpynA(out, mPath, kMaxPath); }

bool CAsyncFileWriter::Create() {
    SetBuffers(new CFileWriteBuffer(this), new CFileWriteBuffer(this));
    return true;
}

bool CAsyncFileWriter::IsOpen() { return mFile != INVALID_HANDLE_VALUE; }

bool CAsyncFileWriter::OpenSelf() {
    HANDLE file = CreateFileA(mPath, GENERIC_WRITE, 0, nullptr, mCreate ? CREATE_ALWAYS : OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    mFile = file;
    // Overlapped writes go to the offset in the OVERLAPPED, not to a file pointer, so appending to
    // a 500-byte file has to start counting at 500.
    mPosition = mCreate ? 0 : GetFileSize(file, nullptr);
    mFailed = false;
    return true;
}

// A buffer that has not been made counts as free, so a writer that never got its buffers is idle.
bool CAsyncFileWriter::IsIdle() const {
    CDataBuffer* first = GetFirstBuffer();
    CDataBuffer* second = GetSecondBuffer();
    return !GetCurrentBuffer() && (!first || first->IsAvailable()) && (!second || second->IsAvailable());
}

void CAsyncFileWriter::CloseSelf() {
    // The block in flight and the one waiting behind it reach the file first.
    while (!IsIdle() && GetCurrentBuffer())
        SleepEx(kWaitStep, TRUE);
    CloseHandle(mFile);
    mFile = INVALID_HANDLE_VALUE;
}

bool CAsyncFileWriter::HasFreeBuffer() const {
    CDataBuffer* current = GetCurrentBuffer();
    // With no block in flight there is nothing to wait for; otherwise only the other buffer can
    // take data.
    if (!current)
        return true;
    CDataBuffer* other = GetOtherBuffer(current);
    return !other || other->IsAvailable();
}

bool CAsyncFileWriter::WriteData(const void* bytes, DWORD len) {
    if (mFailed)
        return false;
    // The base would wait in plain sleeps, which completions never interrupt.
    while (!HasFreeBuffer())
        SleepEx(kWaitStep, TRUE);
    if (!CBufferController::WriteData(bytes, len))
        return false;
    mPosition += len;
    return !mFailed;
}

bool CAsyncFileWriter::ReallyWriteData(CDataBuffer* buffer) {
    CFileWriteBuffer* block = static_cast<CFileWriteBuffer*>(buffer);
    // This one structure serves every write and the system uses it until completion, so a second
    // write must not start before the first has completed. WriteFileEx ignores hEvent, which
    // leaves it free to carry a pointer.
    std::memset(&mOverlapped, 0, sizeof mOverlapped);
    mOverlapped.Offset = block->GetOffset();
    mOverlapped.hEvent = this; // the completion routine's way back to the writer
    mPendingLength = block->GetBufferSize();
    if (!::WriteFileEx(mFile, block->GetBuffer(), block->GetBufferSize(), &mOverlapped, WriteDone)) {
        mFailed = true;
        return false;
    }
    return CBufferController::ReallyWriteData(buffer);
}

void CALLBACK CAsyncFileWriter::WriteDone(DWORD error, DWORD written, LPOVERLAPPED overlapped) {
    CAsyncFileWriter* writer = static_cast<CAsyncFileWriter*>(overlapped->hEvent);
    // A short write is a failure too: 4096 bytes asked and 1000 written sets the flag even with
    // ERROR_SUCCESS.
    if (error != ERROR_SUCCESS || written != writer->mPendingLength)
        writer->mFailed = true;
    writer->ReachEnd();
}
