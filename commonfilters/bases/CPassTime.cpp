/*
 * Hands out the stored pass time and refuses a null target.
 */
#include "commonfilters/bases/CPassTime.h"

STDMETHODIMP CPassTime::GetPassTime(double* seconds) {
    if (!seconds)
        return E_POINTER;
    *seconds = mPassTime;
    return S_OK;
}
