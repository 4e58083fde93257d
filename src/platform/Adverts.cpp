/*
 * Keeps a plain pointer that it does not own, so a service must outlive its time as the current
 * one.
 */
#include "platform/Adverts.h"

#include "platform/HouseAdverts.h"

namespace platform {

namespace {
AdvertService* current = nullptr;
}  // namespace

AdvertService& advertService() { return current ? *current : houseAdverts(); }
void setAdvertService(AdvertService* service) { current = service; }

}  // namespace platform
