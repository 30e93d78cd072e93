#pragma once

// An engine object stepped by the fixed-step scheduler (the physics world, movement animations).
class ISchedulable {
public:
    virtual ~ISchedulable() = default;

    // Advances the object by stepSeconds of simulated time. Called on the main thread from
    // LumoScheduler::update, never re-entrantly.
    virtual void step(double stepSeconds) = 0;
};
