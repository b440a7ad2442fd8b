/*
 * Holds the single set of limits for the process, created with its defaults on first use.
 */
#include "app/resources/ResourceLimits.h"

ResourceLimits& ResourceLimits::Current() {
    static ResourceLimits limits;
    return limits;
}
