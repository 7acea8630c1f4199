/*
 * Turns every typed Save into text and hands it to SaveString, which a derived class supplies.
 * Integers and bools pass through SaveValue as 32 bits, floats are widened to double, and a handle
 * is saved as its byte block. No value is kept here.
 */
#include "mfcutils/persist/CDisplayPersistStorage.h"

#include "mfcutils/persist/UPersistUtils.h"

#include <afx.h>

void CDisplayPersistStorage::SaveValue(const char* key, ULONG value) {
    SaveString(key, UPersistUtils::IntegerText(value));
}

void CDisplayPersistStorage::Save(const char* key, const CHandle& value) {
    Save(key, value.GetBuffer(), value.GetSize());
}

void CDisplayPersistStorage::Save(const char* key, const char* text) { SaveString(key, text ? text : ""); }

void CDisplayPersistStorage::Save(const char* key, float value) { Save(key, static_cast<double>(value)); }

void CDisplayPersistStorage::Save(const char* key, double value) {
    SaveString(key, UPersistUtils::DoubleText(value));
}

void CDisplayPersistStorage::Save(const char* key, LONG value) { SaveValue(key, static_cast<ULONG>(value)); }
void CDisplayPersistStorage::Save(const char* key, ULONG value) { SaveValue(key, value); }
// Widening through LONG keeps the sign: -1 becomes 0xFFFFFFFF, whereas the unsigned short overload
// makes 65535 of the same bits.
void CDisplayPersistStorage::Save(const char* key, short value) {
    SaveValue(key, static_cast<ULONG>(LONG(value)));
}
void CDisplayPersistStorage::Save(const char* key, unsigned short value) { SaveValue(key, value); }
void CDisplayPersistStorage::Save(const char* key, bool value) { SaveValue(key, value ? 1 : 0); }
// Plain char may be signed or unsigned by compiler setting; the cast makes the byte 0xFF count as
// -1 either way.
void CDisplayPersistStorage::Save(const char* key, char value) {
    SaveValue(key, static_cast<ULONG>(LONG(static_cast<signed char>(value))));
}
void CDisplayPersistStorage::Save(const char* key, unsigned char value) { SaveValue(key, value); }

void CDisplayPersistStorage::Save(const char* key, const void* bytes, ULONG len) {
    SaveString(key, UPersistUtils::HexText(bytes, len));
}
