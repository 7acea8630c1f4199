/*
 * Plays PCM by gathering written bytes into blocks and queuing these on a wave-out device, with
 * the two buffers of CBufferController. WriteData hands a gathered block to the base,
 * ReallyWriteData prepares a buffer's header and queues it, and DeviceCallback reports each
 * finished block through ReachEnd. The audio format must be set before opening, since OpenSelf
 * reads it only then.
 */
#include "windowsutils/CWaveOutDevice.h"

#include <cstring>
#include <initializer_list>

CWaveBuffer::CWaveBuffer() : mDevice(nullptr), mPrepared(false) { std::memset(&mHeader, 0, sizeof mHeader); }

CWaveBuffer::~CWaveBuffer() {}

void CWaveBuffer::ReleaseData() { CDataBuffer::ReleaseData(); }

void CWaveBuffer::UnprepareHeader() {
    // Needs the device still open, which is why CloseSelf calls this before waveOutClose.
    if (mPrepared && mDevice)
        waveOutUnprepareHeader(mDevice, &mHeader, sizeof mHeader);
    mPrepared = false;
}

bool CWaveBuffer::PrepareHeader() {
    // The header of the last use must be unprepared before the memset wipes the state the device
    // keeps in it.
    UnprepareHeader();
    std::memset(&mHeader, 0, sizeof mHeader);
    mHeader.lpData = reinterpret_cast<LPSTR>(GetBuffer());
    mHeader.dwBufferLength = GetBufferSize();
    mHeader.dwFlags = 0;
    if (!mDevice || waveOutPrepareHeader(mDevice, &mHeader, sizeof mHeader) != MMSYSERR_NOERROR)
        return false;
    mPrepared = true;
    return true;
}

CWaveOutDevice::CWaveOutDevice()
    : mDevice(nullptr), mChannels(2), mBitsPerSample(16), mSamplesPerSecond(44100) {
    SetBothInFlight(true);
}

CWaveOutDevice::~CWaveOutDevice() {
    Close();
    Release();
}

void CWaveOutDevice::SetAudioInfo(WORD channels, WORD bitsPerSample, DWORD samplesPerSecond) {
    mChannels = channels;
    mBitsPerSample = bitsPerSample;
    mSamplesPerSecond = samplesPerSecond;
}

bool CWaveOutDevice::Create() {
    // Both must be CWaveBuffer: CloseSelf and ReallyWriteData cast the base's buffers to that type
    // without a check.
    SetBuffers(new CWaveBuffer, new CWaveBuffer);
    return true;
}

bool CWaveOutDevice::IsOpen() { return mDevice != nullptr; }

WAVEFORMATEX CWaveOutDevice::GetWaveFormat() const {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = mChannels;
    format.nSamplesPerSec = mSamplesPerSecond;
    format.wBitsPerSample = mBitsPerSample;
    // Bytes for one sample of all channels: 2 * 16 / 8 = 4. The next line needs it: 44100 * 4 =
    // 176400 bytes a second.
    format.nBlockAlign = static_cast<WORD>(mChannels * mBitsPerSample / 8);
    format.nAvgBytesPerSec = mSamplesPerSecond * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

bool CWaveOutDevice::OpenSelf() {
    WAVEFORMATEX format = GetWaveFormat();
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(DeviceCallback),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return false;
    mDevice = device;
    return true;
}

void CWaveOutDevice::CloseSelf() {
    if (!mDevice)
        return;
    // Returns every queued block (each one reported done), then the headers
    // can be unprepared outside the notification.
    waveOutReset(mDevice);
    for (CDataBuffer* buffer : {GetFirstBuffer(), GetSecondBuffer()})
        if (buffer)
            static_cast<CWaveBuffer*>(buffer)->UnprepareHeader();
    // Comes after the reset because waveOutClose fails while blocks are still queued.
    waveOutClose(mDevice);
    mDevice = nullptr;
    mGathering.SetSize(0);
}

bool CWaveOutDevice::WriteData(const void* bytes, DWORD len) {
    // Sends what is gathered before the new bytes would bring it to the limit of 131072. With
    // 100000 gathered, a write of 40000 would make 140000, so the 100000 go out and gathering
    // restarts with the 40000. A single write above the limit is kept whole and goes out at the
    // next call.
    if (mGathering.GetSize() + len >= kGatherLimit && mGathering.GetSize() != 0) {
        CBufferController::WriteData(mGathering.GetBuffer(), mGathering.GetSize());
        mGathering.SetSize(0);
    }
    mGathering.Append(bytes, len);
    return true;
}

bool CWaveOutDevice::ReallyWriteData(CDataBuffer* buffer) {
    CWaveBuffer* wave = static_cast<CWaveBuffer*>(buffer);
    wave->SetDevice(mDevice);
    if (!wave->PrepareHeader())
        return false;
    if (waveOutWrite(mDevice, wave->GetHeader(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return false;
    // The base is told only once the device has accepted the block.
    return CBufferController::ReallyWriteData(buffer);
}

void CALLBACK CWaveOutDevice::DeviceCallback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR,
                                             DWORD_PTR) {
    // Opening and closing the device also send messages here, but only WOM_DONE stands for a
    // finished block.
    if (message == WOM_DONE)
        reinterpret_cast<CWaveOutDevice*>(instance)->ReachEnd();
}
