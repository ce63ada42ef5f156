#pragma once

#include "itextbox.h"

// The start-up password, as the text box that sets it or asks for it.
class IPassword : public ITextBox
{
public:
    // True while the password file exists.
    virtual bool isSet() const = 0;
    // Removes the password; false (message 11 shown) when the file stays.
    virtual bool clear() = 0;
};
