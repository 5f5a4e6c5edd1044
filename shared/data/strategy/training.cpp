/*
 * Guards the hourly rate of training before it is used as a divisor, throwing on zero or less.
 */
#include "shared/data/strategy/training.h"

#include "base/failures.h"

namespace scorvex {

std::int32_t TrainingSettings::GetCheckedExperiencePerHour() const {
    if (ExperiencePerHour <= 0) {
        throw InvalidOperationException("TrainingSettings.ExperiencePerHour must be greater than zero.");
    }
    return ExperiencePerHour;
}

}  // namespace scorvex
