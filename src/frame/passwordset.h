#pragma once

#include "apassword.h"

// Sets a new start-up password: 7 to 30 ASCII letters, stored as a salted hash.
class PasswordSet : public APassword
{
public:
    using APassword::APassword;

    QString prompt() const override;
    // Message 7 for a wrong length, 8 for a character other than an ASCII letter, 9 when
    // the password file cannot be written.
    bool accept(const QString &text) override;
};
