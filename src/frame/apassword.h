#pragma once

#include "ipassword.h"

class ILogging;

// What setting and asking for the start-up password share: the password file and the
// window's caption, length limit and masking.
class APassword : public IPassword
{
public:
    APassword(const QString &passwordFilePath, ILogging *logging);

    void release() override;
    QString caption() const override;
    int maxLength() const override { return 30; }
    bool isMasked() const override { return true; }
    bool isSet() const override;
    bool clear() override;

    QString passwordFilePath() const { return m_passwordFilePath; }

protected:
    ILogging *logging() const { return m_logging; }

private:
    QString m_passwordFilePath;
    ILogging *m_logging;
};
