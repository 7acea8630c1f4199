/*
 * Pairs CoInitialize with CoUninitialize over the object's life and publishes the first object
 * alive in sDirectShow.
 */
#include "mfcutils/app/StDirectShow.h"

#include <objbase.h>

StDirectShow* StDirectShow::sDirectShow = nullptr;

StDirectShow::StDirectShow() {
    ::CoInitialize(nullptr);
    if (!sDirectShow)
        sDirectShow = this;
}

StDirectShow::~StDirectShow() {
    if (sDirectShow == this)
        sDirectShow = nullptr;
    ::CoUninitialize();
}
