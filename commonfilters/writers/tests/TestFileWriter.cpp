/*
 * A file sink filter whose single input pin writes to disk in two ways. Samples arrive at Receive
 * and land at the offset given by their start time, while an upstream filter can query the pin for
 * IStream and use Seek and Write. Both ways go through one handle and so share one file position.
 * The file is opened with the pin and closed by Close or by the pin's destructor.
 */
#include "commonfilters/writers/tests/TestFileWriter.h"

#include <uuids.h>

// The rendered-pin base reports completion to the graph at end of stream, which a sink has to do
// for the graph to finish.
class CTestFileWriter::CPin : public CRenderedInputPin, public IStream {
public:
    CPin(CTestFileWriter* owner, CCritSec* lock, const std::string& path, HRESULT* phr)
        : CRenderedInputPin(TEXT("Test file pin"), owner, lock, phr, L"In") {
        // An existing file is emptied, and others may open it for reading while the handle is
        // held.
        mFile = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~CPin() { Close(); }
    void Close() {
        if (mFile != INVALID_HANDLE_VALUE)
            CloseHandle(mFile);
        // Forgetting the handle lets the destructor call Close again after an explicit Close.
        mFile = INVALID_HANDLE_VALUE;
    }

    // IStream brings in a second set of IUnknown methods; this gives both bases one
    // implementation.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IStream || riid == IID_ISequentialStream)
            return GetInterface(static_cast<IStream*>(this), ppv);
        return CRenderedInputPin::NonDelegatingQueryInterface(riid, ppv);
    }
    HRESULT CheckMediaType(const CMediaType* type) override {
        return type->majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
    }
    STDMETHODIMP Receive(IMediaSample* sample) override {
        // The base decides whether the sample may be processed; during a flush, for instance, it
        // returns something other than S_OK and nothing is written.
        HRESULT hr = CRenderedInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        // The start time is a byte offset here: a start of 4096 puts the data at byte 4096. A
        // sample without a time has no place in the file and fails.
        REFERENCE_TIME start = 0, stop = 0;
        if (FAILED(sample->GetTime(&start, &stop)))
            return E_FAIL;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        LARGE_INTEGER at;
        at.QuadPart = start;
        SetFilePointerEx(mFile, at, nullptr, FILE_BEGIN);
        DWORD written = 0;
        return WriteFile(mFile, data, sample->GetActualDataLength(), &written, nullptr)
                   ? S_OK
                   : HRESULT_FROM_WIN32(GetLastError());
    }

    STDMETHODIMP Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    // Writes at the current position, wherever the last Seek, Write or Receive left it.
    STDMETHODIMP Write(const void* data, ULONG size, ULONG* written) override {
        DWORD n = 0;
        const BOOL ok = WriteFile(mFile, data, size, &n, nullptr);
        if (written)
            *written = n;
        return ok ? S_OK : HRESULT_FROM_WIN32(GetLastError());
    }
    // The origin passes straight through because the stream constants for start, current and end
    // have the same values, 0 to 2, as those of SetFilePointerEx.
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        LARGE_INTEGER now;
        if (!SetFilePointerEx(mFile, move, &now, origin))
            return STG_E_INVALIDFUNCTION;
        if (position)
            position->QuadPart = now.QuadPart;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    // Write holds nothing back in a buffer of its own, so there is nothing left to commit.
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    HANDLE mFile;
};

CTestFileWriter::CTestFileWriter(const std::string& path)
    : CBaseFilter(TEXT("Test file writer"), nullptr, &mLock, GUID_NULL), mPin(nullptr) {
    HRESULT hr = S_OK;
    // Made in the body because mLock is constructed only after the base class, which was given
    // just its address.
    mPin = new CPin(this, &mLock, path, &hr);
}

// The base class doesn't delete pins, so the filter has to.
CTestFileWriter::~CTestFileWriter() { delete mPin; }

STDMETHODIMP CTestFileWriter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CTestFileWriter::GetPin(int n) { return n == 0 ? mPin : nullptr; }

// Lets a test finish the file while the filter still exists. Later samples and stream writes fail,
// so call it after the graph has stopped.
void CTestFileWriter::Close() { mPin->Close(); }
