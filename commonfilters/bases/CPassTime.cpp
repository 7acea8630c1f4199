#include "commonfilters/bases/CPassTime.h"

STDMETHODIMP CPassTime::GetPassTime(double *seconds) {
    if (!seconds)
        return E_POINTER;
    *seconds = m_PassTime;
    return S_OK;
}
