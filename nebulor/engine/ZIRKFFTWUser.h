#pragma once

// Held by everything in the module that plans FFTW transforms, declared before the transform so
// that it outlives it. When the last one goes, FFTW's planner memory goes too, so a module
// unloaded by its host leaves nothing of FFTW behind.
class ZIRKFFTWUser
{
public:
    ZIRKFFTWUser();
    ~ZIRKFFTWUser();
    ZIRKFFTWUser (const ZIRKFFTWUser&) : ZIRKFFTWUser() {}
    ZIRKFFTWUser& operator= (const ZIRKFFTWUser&) { return *this; }

    static int liveUsers();
};
