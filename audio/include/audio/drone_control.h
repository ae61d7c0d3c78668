#pragma once
// The drone as a window sounds it: the engine both plays it and tells the analysis to read a
// played note apart from it. AudioEngine is the one implementation. UI thread only.

namespace tonvara {

class DroneControl {
  public:
    // Sounds at hz (fading in, or moving there if it sounds already).
    virtual void SoundDrone(double hz) = 0;
    // Fades out; the analysis forgets it once it has gone.
    virtual void SilenceDrone() = 0;
    // 0..1.
    virtual void SetDroneVolume(double volume) = 0;

  protected:
    ~DroneControl() = default;
};

}  // namespace tonvara
