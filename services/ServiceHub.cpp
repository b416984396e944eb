/*
 * The hub is built on the first call and shared by every later one.
 */
#include "services/ServiceHub.h"

ServiceHub& Services() {
    static ServiceHub hub;
    return hub;
}
