#pragma once

class IColors;
class IConfiguration;
class IIniFile;

// The application object: owns every shared service.
class IApp
{
public:
    virtual ~IApp() = default;

    // Start-up, the whole life of the windows, and the end of the message loop. False when
    // the program must end at once (another instance runs, or no start-up password).
    virtual bool run() = 0;
    // Shutdown; deletes the object.
    virtual void release() = 0;
    virtual IConfiguration *configuration() const = 0;
    virtual IIniFile *iniFile() const = 0;
    virtual IColors *colors() const = 0;
};
