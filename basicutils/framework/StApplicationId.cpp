/*
 * Registers the first instance built while the static pointer is empty; destroying that instance
 * clears the pointer, and no surviving instance takes its place.
 */
#include "basicutils/framework/StApplicationId.h"

StApplicationId* StApplicationId::sId = nullptr;

StApplicationId::StApplicationId(DWORD id) : mId(id) {
    if (!sId)
        sId = this;
}

StApplicationId::StApplicationId(const StApplicationId& other) : mId(other.mId) {}

StApplicationId& StApplicationId::operator=(const StApplicationId& other) {
    mId = other.mId;
    return *this;
}

StApplicationId::~StApplicationId() {
    if (sId == this)
        sId = nullptr;
}
