#pragma once

#include <memory>

class KSAnimation;

// Makes the animation service for the platform factory. The process has one current animation
// factory; until the game installs its own, the current one makes the silent service.
class Win32AnimationFactory {
public:
    Win32AnimationFactory() = default;
    virtual ~Win32AnimationFactory() = default;
    Win32AnimationFactory(const Win32AnimationFactory&) = delete;
    Win32AnimationFactory& operator=(const Win32AnimationFactory&) = delete;

    // The current factory, a silent one made and kept when none was set. Deleted at exit.
    static Win32AnimationFactory& GetCurrent();

    virtual std::unique_ptr<KSAnimation> Create();
};

// Makes the service T.
template <class T>
class Win32AnimationFactoryImp : public Win32AnimationFactory {
public:
    std::unique_ptr<KSAnimation> Create() override { return std::make_unique<T>(); }
};

// Deletes the current factory and makes this one current.
void SetAnimationFactory(std::unique_ptr<Win32AnimationFactory> factory);
