/*
 * Builds a zone's cell generator on first request and returns the stored one afterwards.
 */
#include "shared/data/battle/effects.h"

namespace scorvex {

const ZoneGenerator& EffectZone::GetCachedZoneGenerator() const {
    if (!generator_ && ZoneGenerator) {
        generator_ = ZoneGenerator.Invoke(ZoneConstructor::Default);
    }
    return generator_;
}

}  // namespace scorvex
