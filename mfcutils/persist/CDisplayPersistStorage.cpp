#include "mfcutils/persist/CDisplayPersistStorage.h"

#include "mfcutils/persist/UPersistUtils.h"

#include <afx.h>

#include <cstdio>

void CDisplayPersistStorage::SaveValue(const char* key, ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<LONG>(value)));
    SaveString(key, text);
}

void CDisplayPersistStorage::Save(const char* key, const CHandle& value) {
    Save(key, value.GetBuffer(), value.GetSize());
}

void CDisplayPersistStorage::Save(const char* key, const char* text) { SaveString(key, text ? text : ""); }

void CDisplayPersistStorage::Save(const char* key, float value) { Save(key, static_cast<double>(value)); }

void CDisplayPersistStorage::Save(const char* key, double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    SaveString(key, text);
}

void CDisplayPersistStorage::Save(const char* key, LONG value) { SaveValue(key, static_cast<ULONG>(value)); }
void CDisplayPersistStorage::Save(const char* key, ULONG value) { SaveValue(key, value); }
void CDisplayPersistStorage::Save(const char* key, short value) {
    SaveValue(key, static_cast<ULONG>(LONG(value)));
}
void CDisplayPersistStorage::Save(const char* key, unsigned short value) { SaveValue(key, value); }
void CDisplayPersistStorage::Save(const char* key, bool value) { SaveValue(key, value ? 1 : 0); }
void CDisplayPersistStorage::Save(const char* key, char value) {
    SaveValue(key, static_cast<ULONG>(LONG(static_cast<signed char>(value))));
}
void CDisplayPersistStorage::Save(const char* key, unsigned char value) { SaveValue(key, value); }

void CDisplayPersistStorage::Save(const char* key, const void* bytes, ULONG len) {
    SaveString(key, UPersistUtils::HexText(bytes, len));
}
