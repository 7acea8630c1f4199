#pragma once

#include "platform/dshowbase/DShowBase.h"

// Turns DVD linear PCM (16-bit big-endian samples) into PCM by swapping the
// bytes of each sample where it lies. Other sample widths are refused: their
// packing is not pairs of bytes, so a swap would give noise.
class CLpcmDecoderFilter : public CTransInPlaceFilter {
public:
    CLpcmDecoderFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    CBasePin* GetPin(int n) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pin) override;
    HRESULT Transform(IMediaSample* sample) override;

private:
    class CInputPin;
    class COutputPin;

    bool mReconnectInput;
};
