#pragma once

#include "apassword.h"

// Asks for the start-up password: the whole typed text must match the stored hash.
class PasswordValidate : public APassword
{
public:
    using APassword::APassword;

    QString prompt() const override;
    // Message 10 when the text does not match (or no valid password file exists).
    bool accept(const QString &text) override;
};
