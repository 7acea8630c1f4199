/*
 * Runs the worker of an output pin whose data arrives through the filter's inputs. It keeps asking
 * for a buffer, has FillBuffer fill it and delivers it, looking for a new command between samples.
 * An empty turn just goes round again unless the inputs have ended.
 */
#include "commonfilters/bases/CFedSourceStream.h"

#include <evcode.h>

HRESULT CFedSourceStream::DoBufferProcessingLoop() {
    OnThreadStartPlay();
    Command com;
    do {
        while (!CheckRequest(&com)) {
            IMediaSample* sample = nullptr;
            if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) {
                // Decommitted for a stop: the command follows at once.
                Sleep(1);
                continue;
            }
            HRESULT hr = FillBuffer(sample);
            if (hr == S_OK) {
                hr = Deliver(sample);
                sample->Release();
                // Downstream flushing or stopped: wait for the next command.
                if (hr != S_OK)
                    return S_OK;
            } else if (hr == S_FALSE) {
                sample->Release();
                if (HasEnded()) {
                    DeliverEndOfStream();
                    return S_OK;
                }
            } else {
                sample->Release();
                DeliverEndOfStream();
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
                return hr;
            }
        }
        // Run and pause are acknowledged and the loop carries on; a stop gets no reply here and
        // leaves the loop.
        if (com == CMD_RUN || com == CMD_PAUSE)
            Reply(S_OK);
        else if (com != CMD_STOP)
            Reply(static_cast<DWORD>(E_UNEXPECTED));
    } while (com != CMD_STOP);
    // Reached only through a stop command; the returns inside the loop skip it.
    OnStopped();
    return S_FALSE;
}
